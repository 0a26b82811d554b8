// The main window's keys, pressed with real key events, and undo and redo of what the mouse did.
#include <QAbstractButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/widgets/main_window.h"
#include "app/widgets/panel.h"
#include "app/widgets/tube_grid.h"
#include "app/widgets/up_down.h"
#include "files/sequence_file.h"
#include "main_window_places.h"
#include "support/fake_dialogs.h"

using namespace lumora;
using namespace lumora::testing;

// Drives a shown, active MainWindow with key events and mouse events. Each slot gets a new window,
// a new FakeDialogs and a new temporary folder from init, so no state passes from one slot to the
// next.
class MainWindowKeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void eachKeyRunsItsControl();
  void focusedControlsDoNotTakeTheKeys();
  void undoAndRedoAPaintingStroke();
  void undoAndRedoEditingCommandsAndProgramSquares();

 private:
  // Sends one key press and release to the window itself. The key is cast to Qt::Key so that the
  // case table can hold plain ints.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form_.get(), static_cast<Qt::Key>(key), modifiers);
  }
  MainWindowModel& Model() { return form_->Model(); }
  // The scene store behind the editor. Scene count, current scene, effect mode and working scene
  // are all read from here.
  const SceneStore& Store() { return Model().Editor().Store(); }
  QAbstractButton* Button(const char* name) {
    return form_->findChild<QAbstractButton*>(QString::fromLatin1(name));
  }
  TubeGrid* Grid() { return form_->findChild<TubeGrid*>(); }
  // When the grid reports no colour for the cell, the fixed value 0xDEAD is returned in its place,
  // so the result compares directly with a CellColour.
  CellColour Cell(int cell) { return Grid()->Colour(cell).value_or(0xDEAD); }
  // Program square k is the panel named Panel(163 + k). For example, square 12 is Panel175, which
  // main_window_test expects to be named "Program 12".
  std::optional<CellColour> SquareColour(int k) {
    return form_->findChild<Panel*>(QStringLiteral("Panel%1").arg(163 + k))->Colour();
  }
  // Writes a sequence of the given number of scenes, every cell in one colour, into the temporary
  // folder as s<scenes>.sqx. It returns the path so the dialog double can hand it out.
  std::string SequenceFile(int scenes, CellColour colour) {
    const QString path = folder_->filePath(QStringLiteral("s%1.sqx").arg(scenes));
    SaveSequenceFile(path.toStdString(), scenes, 1,
                     std::vector<CellColour>(scenes * kCellsPerScene, colour));
    return path.toStdString();
  }

  // Stands in for both dialog services of the window. Tests queue answers in it and read back
  // which file kinds were asked for and which errors were shown.
  FakeDialogs dialogs_;
  // Replaced by each init; the folder it held before goes with the old pointer.
  std::unique_ptr<QTemporaryDir> folder_;
  // Declared after dialogs_, so as a member it is destroyed before the dialogs it was given.
  std::unique_ptr<MainWindow> form_;
};

void MainWindowKeyboardTest::init() {
  // A fresh double per slot, so queued answers and kindsAsked cannot carry over. The Ctrl+O case
  // relies on kindsAsked starting empty.
  dialogs_ = FakeDialogs();
  folder_ = std::make_unique<QTemporaryDir>();
  form_ = std::make_unique<MainWindow>(dialogs_, dialogs_);
  form_->show();
  // Key events need the window to be active, not only exposed. If activation never comes, the
  // QVERIFY fails the slot before any key is sent.
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void MainWindowKeyboardTest::cleanup() {
  // Only the window is destroyed here; folder_ lives on until the next init replaces it.
  form_.reset();
}

// The cases run in order on one window, and each checks the state the earlier ones left. Two
// Inserts from one scene give 3 scenes with scene 3 current. Left gives 2, Right gives 3, and
// Right again wraps to 1. Delete leaves 2, Ctrl+C keeps 2 and starts no preview, and Ctrl+V makes
// 3.
void MainWindowKeyboardTest::eachKeyRunsItsControl() {
  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Checked right after the key with no waiting, so the key's effect must already be visible
    // when keyClick returns.
    std::function<bool()> done;
  };
  const std::vector<Case> cases = {
      {"Insert: Dodaj", Qt::Key_Insert, {}, [&] { return Store().SceneCount == 2; }},
      {"Insert: Dodaj", Qt::Key_Insert, {}, [&] { return Store().SceneCount == 3; }},
      {"Left: previous scene", Qt::Key_Left, {}, [&] { return Store().CurrentScene == 2; }},
      {"Right: next scene", Qt::Key_Right, {}, [&] { return Store().CurrentScene == 3; }},
      {"Right wraps", Qt::Key_Right, {}, [&] { return Store().CurrentScene == 1; }},
      {"Delete: Usuń", Qt::Key_Delete, {}, [&] { return Store().SceneCount == 2; }},
      {"Ctrl+C: kopiuj", Qt::Key_C, Qt::ControlModifier,
       [&] { return Store().SceneCount == 2 && !Model().PreviewRunning(); }},
      {"Ctrl+V: wklej", Qt::Key_V, Qt::ControlModifier, [&] { return Store().SceneCount == 3; }},
      {"3: green",
       Qt::Key_3,
       {},
       [&] {
         // A digit key n picks palette entry n - 1 and checks the speed button of the same number:
         // key 3 gives kPalette[2] and SpeedButton3.
         return Model().Editor().Paint().PaintColor == kPalette[2] &&
                Button("SpeedButton3")->isChecked();
       }},
      {"8: white",
       Qt::Key_8,
       {},
       [&] {
         return Model().Editor().Paint().PaintColor == kPalette[7] &&
                Button("SpeedButton8")->isChecked();
       }},
      {"1: black",
       Qt::Key_1,
       {},
       [&] { return Model().Editor().Paint().PaintColor == kPalette[0]; }},
      {"B: brush",
       Qt::Key_B,
       {},
       [&] {
         // B turns ReplaceMode on and P turns it off, with SpeedButton10 and SpeedButton11 as the
         // matching tool buttons.
         return Model().Editor().Paint().ReplaceMode && Button("SpeedButton10")->isChecked();
       }},
      {"P: pencil",
       Qt::Key_P,
       {},
       [&] {
         return !Model().Editor().Paint().ReplaceMode && Button("SpeedButton11")->isChecked();
       }},
      {"Space: play",
       Qt::Key_Space,
       {},
       [&] { return Model().PreviewRunning() && Button("SpeedButton22")->isChecked(); }},
      {"Space: stop",
       Qt::Key_Space,
       {},
       [&] { return !Model().PreviewRunning() && Button("SpeedButton23")->isChecked(); }},
      {"Ctrl+O: Otwórz", Qt::Key_O, Qt::ControlModifier,
       [&] { return dialogs_.kindsAsked == std::deque{FileKind::Sequence}; }},
      {"Ctrl+S: Zapisz", Qt::Key_S, Qt::ControlModifier,
       [&] { return dialogs_.kindsAsked.back() == FileKind::Sequence; }},
      {"Ctrl+Shift+O: Otwórz projekt", Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier,
       [&] { return dialogs_.kindsAsked.back() == FileKind::Project; }},
      {"Ctrl+Shift+S: Zapisz projekt", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
       [&] {
         // Four file requests in all by now, one each for Ctrl+O, Ctrl+S, Ctrl+Shift+O and
         // Ctrl+Shift+S; the last was for a project.
         return dialogs_.kindsAsked.size() == 4 && dialogs_.kindsAsked.back() == FileKind::Project;
       }},
  };
  // A failing case names itself through QVERIFY2 and ends the slot, so later cases never run on a
  // wrong state.
  for (const Case& c : cases) {
    Key(c.key, c.modifiers);
    QVERIFY2(c.done(), c.name);
  }
  // The scene count label after Ctrl+V made the third scene.
  QCOMPARE(LabelText(*form_, "Label22"), QStringLiteral("3"));
}

// Each check gives a focused widget a key it could handle itself, and asserts that the window's
// own key handling acts instead, and only once.
void MainWindowKeyboardTest::focusedControlsDoNotTakeTheKeys() {
  // The window opens on the configuration tab, so the scenes tab is opened first for its button to
  // take focus.
  OnScenesGroup(*form_, {});
  // Space on a focused "Dodaj" plays; it does not add a scene as well.
  Button("SpeedButton17")->setFocus();
  Key(Qt::Key_Space);
  QVERIFY(Model().PreviewRunning());
  // Space did not also press the focused button, which would have made a second scene.
  QCOMPARE(Store().SceneCount, 1);
  // The second Space stops the preview before Insert adds a scene.
  Key(Qt::Key_Space);
  Key(Qt::Key_Insert);
  QCOMPARE(Store().SceneCount, 2);
  // An arrow on a focused radio button changes the scene, not the effect mode.
  form_->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->setFocus();
  Key(Qt::Key_Left);
  // Insert made scene 2 current, and Left brings it back to 1.
  QCOMPARE(Store().CurrentScene, 1);
  QCOMPARE(Store().EffectMode, EffectNormal);
  // An arrow on a focused spinner changes the scene once and leaves the spinner.
  OnConfigurationTab(*form_, {});
  auto* upDown = form_->findChild<UpDown*>(QStringLiteral("UpDown1"));
  upDown->setFocus();
  // Kept to show afterwards that the arrow key did not step the spinner.
  const int position = upDown->Position();
  Key(Qt::Key_Right);
  QCOMPARE(Store().CurrentScene, 2);
  QCOMPARE(upDown->Position(), position);
}

// Undo history keeps one step per hover run and one per stroke. Undo goes back one step at a time,
// and both Ctrl+Shift+Z and Ctrl+Y redo.
void MainWindowKeyboardTest::undoAndRedoAPaintingStroke() {
  Key(Qt::Key_2);  // red
  Scene before{};
  // A snapshot of every cell before painting, compared again after both undos.
  for (int cell = 0; cell < kCellsPerScene; ++cell) before[cell] = Cell(cell);
  // A right click starts a hover run; the pointer passes over three cells; a left press and
  // release on a fourth is a stroke of its own.
  QTest::mouseClick(form_.get(), Qt::RightButton, {}, CellCentre(3, 0));
  for (int column = 1; column < 4; ++column) QTest::mouseMove(form_.get(), CellCentre(3, column));
  // A left click ends hover painting; the pointer reached its cell first, so it paints
  // nothing new and is no step. Then a green stroke: press, move and release.
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, CellCentre(3, 3));
  Key(Qt::Key_3);
  QTest::mousePress(form_.get(), Qt::LeftButton, {}, CellCentre(4, 0));
  QTest::mouseMove(form_.get(), CellCentre(4, 1));
  QTest::mouseRelease(form_.get(), Qt::LeftButton, {}, CellCentre(4, 0));
  // Tube 3 column 2 was passed over by the hover run, and tube 4 column 0 is where the green press
  // began.
  const int hover = CellIndexAt(3, 2);
  const int stroke = CellIndexAt(4, 0);
  QCOMPARE(Cell(hover), colour::Red);
  QCOMPARE(Cell(stroke), colour::Green);
  // Two steps: the hover run and the green stroke. The left click that ended hover added none.
  QCOMPARE(Model().History().UndoSteps(), 2);

  // The latest step, the stroke, is undone first; the hover cell stays red.
  Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Cell(stroke), before[stroke]);
  QCOMPARE(Cell(hover), colour::Red);
  Key(Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Cell(hover), before[hover]);
  // After both undos, every cell equals the snapshot.
  for (int cell = 0; cell < kCellsPerScene; ++cell) QCOMPARE(Cell(cell), before[cell]);
  // The pointer moving on paints nothing: undo ended hover painting.
  QTest::mouseMove(form_.get(), CellCentre(3, 5));
  QCOMPARE(Cell(CellIndexAt(3, 5)), before[CellIndexAt(3, 5)]);

  // Redo replays in the original order, so hover comes back first while the stroke is still
  // undone.
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Cell(hover), colour::Red);
  QCOMPARE(Cell(stroke), before[stroke]);
  Key(Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(Cell(stroke), colour::Green);
  // The redone stroke reaches the store's working scene as well as the grid.
  QCOMPARE(Store().WorkingScene[stroke], colour::Green);
  // Both steps are redone, so one more redo finds nothing and returns false.
  QVERIFY(!Model().Redo());
  QVERIFY(Button("SpeedButton3")->isChecked());  // the tools stay as chosen
  QCOMPARE(Model().Editor().Paint().PaintColor, colour::Green);
}

// Mouse actions on both tabs are undone and redone from the keyboard, last-done first.
void MainWindowKeyboardTest::undoAndRedoEditingCommandsAndProgramSquares() {
  // Point (64, 119) of the scenes group is the "Dodaj" button, the same point main_window_test
  // clicks to add a scene.
  const QPoint add = OnScenesGroup(*form_, QPoint(32 + 32, 107 + 12));
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, add);
  QCOMPARE(Store().SceneCount, 2);
  auto* wave = form_->findChild<QRadioButton*>(QStringLiteral("RadioButton2"));
  QTest::mouseClick(wave, Qt::LeftButton);
  QCOMPARE(Store().EffectMode, EffectWave1);

  // Undo runs in reverse, so the radio-button change is undone before the added scene.
  Key(Qt::Key_Z, Qt::ControlModifier);  // the effect mode
  QCOMPARE(Store().EffectMode, EffectNormal);
  QVERIFY(form_->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->isChecked());
  Key(Qt::Key_Z, Qt::ControlModifier);  // "Dodaj"
  QCOMPARE(Store().SceneCount, 1);
  QCOMPARE(LabelText(*form_, "Label22"), QStringLiteral("1"));
  // The two redos replay the add and then the effect mode.
  Key(Qt::Key_Y, Qt::ControlModifier);
  Key(Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(Store().SceneCount, 2);
  QVERIFY(wave->isChecked());

  // A program assignment through the dialog double, taken back and given again.
  dialogs_.answers.push_back(SequenceFile(4, colour::Blue));
  // A right click on program square 3 on the configuration tab asks for a sequence file and
  // assigns it to program 3.
  QTest::mouseClick(form_.get(), Qt::RightButton, {}, OnConfigurationTab(*form_, ProgramSquare(3)));
  QCOMPARE(Model().Config().Programs().SceneCountOf(3), 4);
  // QTRY because the square's colour may change only on a later pass of the event loop.
  QTRY_COMPARE(SquareColour(3), slot_colour::Green);
  // Assigning the program also starts the preview.
  QVERIFY(Model().PreviewRunning());
  // One undo takes back the whole assignment: the preview stops, no program scenes are used, the
  // square is empty and the editor is back to its 2 scenes.
  Key(Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(!Model().PreviewRunning());
  QCOMPARE(Model().Config().Programs().UsedScenes(), 0);
  QCOMPARE(SquareColour(3), std::nullopt);
  QCOMPARE(Store().SceneCount, 2);
  // Redo restores program 3 and loads its 4 blue scenes into the editor, so cell 0 now shows blue.
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(Model().Config().Programs().SceneCountOf(3), 4);
  QCOMPARE(SquareColour(3), slot_colour::Green);
  QCOMPARE(Store().SceneCount, 4);
  QCOMPARE(Cell(0), colour::Blue);
  QCOMPARE(form_->windowTitle(), QStringLiteral("Lumora"));
}

QTEST_MAIN(MainWindowKeyboardTest)
#include "main_window_keyboard_test.moc"
