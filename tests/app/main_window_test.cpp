// The main window driven with real mouse events at the places of its layout.
#include <memory>

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "app/widgets/main_window.h"
#include "app/widgets/panel.h"
#include "app/widgets/programming_window.h"
#include "app/widgets/tube_grid.h"
#include "app/widgets/up_down.h"
#include "main_window/tube_layout.h"
#include "main_window_places.h"
#include "programming/virtual/virtual_adapter.h"
#include "support/fake_dialogs.h"
#include "support/manual_ticker.h"

using namespace lumora;

using namespace lumora::testing;

// Each slot gets a freshly built, exposed window from init. It acts only with mouse events at the
// layout places from main_window_places.h, and checks results both in the model's working scene
// and in what the grid draws.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup() { form_.reset(); }

  void opensFixedOnConfigurationTabWithCountersOne();
  void programmingWindowStaysHiddenAndClosingTheMainWindowEndsTheProgram();
  void pencilPaintsOnlyTheClickedCell();
  void brushRecoloursEveryCellOfTheClickedColour();
  void rightClickStartsHoverPaintingUntilLeftClick();
  void tubeFrameClickColoursOnlyTheFrame();
  void draggingATubeMovesItsCells();
  void addShowsTheNewCounters();
  void playThenStopShowsSceneOne();
  void configurationTabForwardsToTheModel();
  void everyControlHasAnAccessibleName();

 private:
  // Presses and releases at a window point through the shared helper, with the left button unless
  // another is given.
  void Click(QPoint windowPoint, Qt::MouseButton button = Qt::LeftButton) {
    testing::Click(*form_, windowPoint, button);
  }
  TubeGrid* Grid() { return form_->findChild<TubeGrid*>(); }
  // The cell index at a point of the window, if a cell lies there.
  std::optional<int> CellAt(QPoint windowPoint) {
    // The window point is first mapped into the grid's own coordinates for PlaceAt. A negative
    // column is taken to mean no cell lies there.
    const TubePlace place = Grid()->PlaceAt(Grid()->mapFrom(form_.get(), windowPoint));
    if (place.column < 0) return std::nullopt;
    return CellIndexAt(place.tube, place.column);
  }
  std::optional<int> CellAt(int tube, int column) { return CellAt(CellCentre(tube, column)); }
  std::optional<CellColour> CellColourAt(QPoint windowPoint) {
    const auto cell = CellAt(windowPoint);
    // Empty when no cell lies at the point or the grid has no colour for it.
    return cell ? Grid()->Colour(*cell) : std::nullopt;
  }
  // The colours on screen, read at the places of the picture, in cell-index order.
  Scene ScreenCells();
  // The model's copy of the current scene, compared against what ScreenCells reads from the grid.
  const Scene& WorkingScene() { return form_->Model().Editor().Store().WorkingScene; }
  QString LabelText(const char* name) { return testing::LabelText(*form_, name); }
  QPoint OnScenesGroup(QPoint inGroup) { return testing::OnScenesGroup(*form_, inGroup); }
  // Where a point of the second tab lies in the window (the tab open at start).
  QPoint OnConfigurationTab(QPoint inPage) { return testing::OnConfigurationTab(*form_, inPage); }
  // Automatic squares lie in one row, 24 px apart, inside kAutoGroup at (20, 285) of the page.
  // Square 3 is therefore at (20 + 8 + 48 + 12, 285 + 16 + 12) = (88, 313).
  QPoint AutoSquare(int k) {
    return OnConfigurationTab(kAutoGroup + QPoint(8 + 24 * (k - 1) + 12, 16 + 12));
  }
  std::optional<CellColour> AutoSquareColour(int k) {
    // Automatic square k is Panel(219 + k), so square 3 is Panel222, which is expected below to be
    // named "Program automatyczny 3".
    return form_->findChild<Panel*>(QStringLiteral("Panel%1").arg(219 + k))->Colour();
  }

  testing::FakeDialogs dialogs_;
  std::unique_ptr<MainWindow> form_;
};

void MainWindowTest::init() {
  // Only exposure is awaited here; the mouse-only tests do not wait for activation.
  form_ = std::make_unique<MainWindow>(dialogs_, dialogs_);
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

Scene MainWindowTest::ScreenCells() {
  // Starts all zero. A place where no colour can be read is set to 0xFFFFFFFF, so it cannot match
  // the zero of Scene{}.
  Scene screen{};
  for (int tube = 1; tube <= kTubes; ++tube) {
    for (int column = 0; column < kCellsPerTube; ++column) {
      const auto colour = CellColourAt(CellCentre(tube, column));
      // Stored by CellIndexAt, so the result is in index order whatever the drawing order.
      screen[CellIndexAt(tube, column)] = colour ? *colour : 0xFFFFFFFFu;
    }
  }
  return screen;
}

void MainWindowTest::opensFixedOnConfigurationTabWithCountersOne() {
  QCOMPARE(form_->windowTitle(), QStringLiteral("Lumora"));
  // The size is fixed: minimum and maximum are equal and there is no maximise button.
  QCOMPARE(form_->size(), QSize(576, 546));
  QCOMPARE(form_->minimumSize(), form_->maximumSize());
  QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(!form_->windowIcon().isNull());

  auto* tabs = form_->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  QCOMPARE(tabs->count(), 2);
  QCOMPARE(tabs->tabText(0), QStringLiteral("Tworzenie sekwencji"));
  QCOMPARE(tabs->tabText(1), QStringLiteral("Konfiguracja sterownika"));
  // Index 1, the configuration tab, is open at start.
  QCOMPARE(tabs->currentIndex(), 1);
  // Label20 shows the current scene and Label22 the scene count; both start at 1.
  QCOMPARE(LabelText("Label20"), QStringLiteral("1"));
  QCOMPARE(LabelText("Label22"), QStringLiteral("1"));

  // Every cell is black, in its place, with its panel name, Tag and caption.
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid());
  for (int tube = 1; tube <= kTubes; ++tube) {
    for (int column = 0; column < kCellsPerTube; ++column) {
      const auto cell = CellAt(tube, column);
      QVERIFY(cell);
      QCOMPARE(grid->child(tube - 1)->child(column)->text(QAccessible::DebugDescription),
               QStringLiteral("Panel%1").arg(CellPanelNumber(tube, column)));
      QCOMPARE(*cell, CellIndexAt(tube, column));
      QCOMPARE(Grid()->Caption(tube, column), QString::fromLatin1(CellCaption(tube, column)));
    }
  }
  // Every place reads zero, and none fails to read.
  QCOMPARE(ScreenCells(), Scene{});

  // Each listed control must exist and be hidden; a null pointer fails the check as well.
  for (const char* hidden :
       {"Label8", "Label9", "SpeedButton13", "Button6", "Button7", "Button2"}) {
    auto* control = form_->findChild<QWidget*>(QString::fromLatin1(hidden));
    QVERIFY2(control && control->isHidden(), hidden);
  }
}

// Builds a hidden ProgrammingWindow with a virtual adapter and a manual ticker, parented to the
// main window, then closes the main window inside a running event loop.
void MainWindowTest::programmingWindowStaysHiddenAndClosingTheMainWindowEndsTheProgram() {
  ProgrammingWindow programmingWindow(std::make_unique<VirtualAdapter>(),
                                      std::make_unique<ManualTicker>(), dialogs_, form_.get());
  QCOMPARE(programmingWindow.windowTitle(), QStringLiteral("Programowanie sterownika"));
  QCOMPARE(programmingWindow.size(), QSize(476, 224));
  QCOMPARE(programmingWindow.minimumSize(), programmingWindow.maximumSize());
  QVERIFY(!(programmingWindow.windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(!programmingWindow.isVisible());

  bool lastWindowClosed = false;
  connect(qApp, &QGuiApplication::lastWindowClosed, this, [&] { lastWindowClosed = true; });
  // Posted with zero delay, so the close happens only after exec has started the loop.
  QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
  QTimer::singleShot(5000, qApp, &QCoreApplication::quit);  // only if closing did not end it
  // Returns once the application quits, either from closing the last window or from the 5-second
  // guard; lastWindowClosed tells the two apart.
  QApplication::exec();
  QVERIFY(lastWindowClosed);
}

void MainWindowTest::pencilPaintsOnlyTheClickedCell() {
  Click(PaletteButton(1));  // red
  // The cell is reached a second way: the grid's CellArea of tube 2, column 3, plus (12, 12),
  // mapped into window coordinates.
  Click(Grid()->mapTo(form_.get(), Grid()->CellArea(2, 3).topLeft() + QPoint(12, 12)));
  Scene expected{};
  expected[CellIndexAt(2, 3)] = colour::Red;
  // Model and screen are checked separately, so painting that reached only one of them fails.
  QCOMPARE(WorkingScene(), expected);
  QCOMPARE(ScreenCells(), expected);

  // Still the pencil after choosing another colour: a cell of the same colour elsewhere stays.
  Click(PaletteButton(2));  // green
  Click(CellCentre(1, 0));
  expected[CellIndexAt(1, 0)] = colour::Green;
  QCOMPARE(ScreenCells(), expected);
  QCOMPARE(WorkingScene(), expected);
}

// A brush click gives every cell of the clicked cell's colour the current colour.
void MainWindowTest::brushRecoloursEveryCellOfTheClickedColour() {
  Click(PaletteButton(1));  // red, pencil
  Click(CellCentre(4, 6));
  Click(BrushButton());
  Click(PaletteButton(2));  // green
  Click(CellCentre(9, 2));  // a black cell: every black cell turns green
  Scene expected;
  expected.fill(colour::Green);
  // The red cell was not black, so the brush left it alone.
  expected[CellIndexAt(4, 6)] = colour::Red;
  QCOMPARE(WorkingScene(), expected);
  QCOMPARE(ScreenCells(), expected);

  // Back to the pencil, so only tube 16, column 7 changes.
  Click(PencilButton());
  Click(PaletteButton(3));  // blue, pencil again: one cell only
  Click(CellCentre(16, 7));
  expected[CellIndexAt(16, 7)] = colour::Blue;
  QCOMPARE(ScreenCells(), expected);
}

// A right click arms hover painting. From then on, each cell the pointer enters takes the current
// colour until a left click.
void MainWindowTest::rightClickStartsHoverPaintingUntilLeftClick() {
  Click(PaletteButton(4));  // yellow
  Click(CellCentre(5, 0), Qt::RightButton);
  Scene expected{};
  QCOMPARE(ScreenCells(), expected);  // the right click itself paints nothing

  // Columns 1 to 4 of tube 5 are painted as the pointer enters them; column 0, under the right
  // click, stays black.
  for (int column = 1; column <= 4; ++column) {
    QTest::mouseMove(form_.get(), CellCentre(5, column));
    expected[CellIndexAt(5, column)] = colour::Yellow;
  }
  QCOMPARE(ScreenCells(), expected);
  QCOMPARE(WorkingScene(), expected);

  Click(CellCentre(6, 0));  // paints the clicked cell and ends hover painting
  expected[CellIndexAt(6, 0)] = colour::Yellow;
  // These moves after the left click must paint nothing.
  QTest::mouseMove(form_.get(), CellCentre(6, 1));
  QTest::mouseMove(form_.get(), CellCentre(6, 2));
  QCOMPARE(ScreenCells(), expected);
  QCOMPARE(WorkingScene(), expected);
}

// Frame clicks colour only frames: every cell stays black, both on screen and in the model.
void MainWindowTest::tubeFrameClickColoursOnlyTheFrame() {
  Click(PaletteButton(2));  // green
  Click(TubeFrame(1));
  Click(TubeFrame(2));
  Click(TubeFrame(11));  // tubes 11..16 take no click
  QCOMPARE(Grid()->TubeColour(1), std::optional<CellColour>(colour::Red));
  QCOMPARE(Grid()->TubeColour(2), std::optional<CellColour>(colour::Green));
  QCOMPARE(Grid()->TubeColour(11), std::nullopt);
  QCOMPARE(ScreenCells(), Scene{});
  QCOMPARE(WorkingScene(), Scene{});
}

// Dragging a tube moves its drawn cells only. Indices and colours follow the tube, and the working
// scene does not change.
void MainWindowTest::draggingATubeMovesItsCells() {
  Click(PaletteButton(1));  // red
  Click(CellCentre(13, 2));
  const Scene before = WorkingScene();

  // Tube 13 is dragged with the right button: it moves, its frame keeps its colour.
  const QPoint grab = TubeFrame(13);
  const QPoint moved(30, 5);
  QTest::mousePress(form_.get(), Qt::RightButton, {}, grab);
  QTest::mouseMove(form_.get(), grab + QPoint(10, 2));
  QTest::mouseMove(form_.get(), grab + moved);
  QTest::mouseRelease(form_.get(), Qt::RightButton, {}, grab + moved);
  // The final position is the layout position plus the drag of (30, 5).
  QCOMPARE(Grid()->TubePosition(13), QPoint(TubeRect(13).left, TubeRect(13).top) + moved);
  for (int column = 0; column < kCellsPerTube; ++column) {
    // Each shifted cell centre must still hit a cell of tube 13 with the same index and colour.
    const auto cell = CellAt(CellCentre(13, column) + moved);
    QVERIFY(cell);
    QCOMPARE(*cell, CellIndexAt(13, column));
    QCOMPARE(Grid()->Colour(*cell), std::optional<CellColour>(before[CellIndexAt(13, column)]));
  }
  QCOMPARE(WorkingScene(), before);

  // A left drag of tube 3 is also a click on its frame.
  Click(PaletteButton(3));  // blue
  QTest::mousePress(form_.get(), Qt::LeftButton, {}, TubeFrame(3));
  QTest::mouseMove(form_.get(), TubeFrame(3) + QPoint(0, 4));
  QTest::mouseRelease(form_.get(), Qt::LeftButton, {}, TubeFrame(3) + QPoint(0, 4));
  // Tube 3 moved by (0, 4), and the left press on its frame also coloured the frame blue.
  QCOMPARE(Grid()->TubePosition(3), QPoint(TubeRect(3).left, TubeRect(3).top + 4));
  QCOMPARE(Grid()->TubeColour(3), std::optional<CellColour>(colour::Blue));

  // Tube 12 does not move.
  QTest::mousePress(form_.get(), Qt::LeftButton, {}, TubeFrame(12));
  QTest::mouseMove(form_.get(), TubeFrame(12) + QPoint(20, 0));
  QTest::mouseRelease(form_.get(), Qt::LeftButton, {}, TubeFrame(12) + QPoint(20, 0));
  // A 20 px left drag leaves tube 12 at its layout place.
  QCOMPARE(Grid()->TubePosition(12), QPoint(TubeRect(12).left, TubeRect(12).top));
}

void MainWindowTest::addShowsTheNewCounters() {
  // Point (64, 119) of the scenes group is "Dodaj", which lies at (80, 191) of the page because
  // kScenesGroup is at (16, 72).
  const QPoint add = OnScenesGroup({32 + 32, 107 + 12});
  Click(add);
  Click(add);
  // QTRY allows the labels to change after the click returns. Two adds from one scene make both
  // the current scene and the count 3.
  QTRY_COMPARE(LabelText("Label20"), QStringLiteral("3"));
  QCOMPARE(LabelText("Label22"), QStringLiteral("3"));

  // The previous-scene button: the current scene drops to 2 while the count stays 3.
  Click(OnScenesGroup({41 + 13, 67 + 13}));  // previous
  QTRY_COMPARE(LabelText("Label20"), QStringLiteral("2"));
  QCOMPARE(LabelText("Label22"), QStringLiteral("3"));
}

// Builds two scenes, scene 2 holding scene 1's red cell plus a green one, then plays them and
// stops.
void MainWindowTest::playThenStopShowsSceneOne() {
  Click(PaletteButton(1));  // scene 1: one red cell
  Click(CellCentre(1, 0));
  Click(OnScenesGroup({32 + 32, 107 + 12}));  // "Dodaj"
  Click(PaletteButton(2));                    // scene 2: and a green one
  Click(CellCentre(1, 1));
  Scene scene1{};
  scene1[0] = colour::Red;
  Scene scene2 = scene1;
  scene2[1] = colour::Green;

  auto* play = form_->findChild<QAbstractButton*>(QStringLiteral("SpeedButton22"));
  auto* stop = form_->findChild<QAbstractButton*>(QStringLiteral("SpeedButton23"));
  QVERIFY(stop->isChecked());
  // The play button is at (86, 198) of the scenes group; stop is 32 px to its right.
  Click(OnScenesGroup({72 + 14, 184 + 14}));
  QTRY_VERIFY(play->isChecked());
  // "normal" shows the two scenes in turn.
  QTRY_COMPARE(ScreenCells(), scene1);
  QTRY_COMPARE(ScreenCells(), scene2);

  Click(OnScenesGroup({104 + 14, 184 + 14}));
  QTRY_VERIFY(stop->isChecked());
  // Stopping returns the display and the working scene to scene 1, with the count still 2.
  QCOMPARE(ScreenCells(), scene1);
  QCOMPARE(WorkingScene(), scene1);
  QCOMPARE(LabelText("Label20"), QStringLiteral("1"));
  QCOMPARE(LabelText("Label22"), QStringLiteral("2"));
}

// Checks that controls on the configuration tab read from and write to the automatic table, the
// program table and the error reporting.
void MainWindowTest::configurationTabForwardsToTheModel() {
  QCOMPARE(form_->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"))->maximum(), 880);
  // Automatic square 1 starts red, as the selected one, and square 2 sky blue. Program square 1
  // (Panel164) has no colour.
  QTRY_COMPARE(AutoSquareColour(1), std::optional<CellColour>(slot_colour::Red));
  QCOMPARE(AutoSquareColour(2), std::optional<CellColour>(slot_colour::SkyBlue));
  QCOMPARE(form_->findChild<Panel*>(QStringLiteral("Panel164"))->Colour(), std::nullopt);

  Click(AutoSquare(3), Qt::RightButton);  // any button selects
  QTRY_COMPARE(AutoSquareColour(3), std::optional<CellColour>(slot_colour::Red));
  QCOMPARE(AutoSquareColour(1), std::optional<CellColour>(slot_colour::SkyBlue));

  // "Prg Start" up twice drags "Prg End" along; both boxes show it and entry 3 holds it.
  const QPoint startUp = OnConfigurationTab(kAutoValuesGroup + QPoint(6 + 33 + 9, 24 + 5));
  Click(startUp);
  Click(startUp);
  QTRY_COMPARE(LabelText("Label2"), QStringLiteral("3"));
  QCOMPARE(LabelText("Label4"), QStringLiteral("3"));
  QCOMPARE(form_->findChild<UpDown*>(QStringLiteral("UpDown2"))->Position(), 3);
  // Entry 3's two values sit at table indices 6 and 7.
  QCOMPARE(form_->Model().Config().Autos().AutoTable[6], 3);
  QCOMPARE(form_->Model().Config().Autos().AutoTable[7], 3);

  // x = 8 + 24 * 3 + 12 and y = 16 + 32 + 12, the same point as ProgramSquare(12): (12 - 1) % 8 =
  // 3 squares across and (12 - 1) / 8 = 1 row down.
  Click(OnConfigurationTab(kProgramsGroup + QPoint(8 + 24 * 3 + 12, 16 + 32 + 12)),
        Qt::RightButton);  // program 12: the open dialog, cancelled
  // Exactly one request, for a sequence, and nothing was assigned.
  QCOMPARE(dialogs_.kindsAsked, std::deque<FileKind>{FileKind::Sequence});
  QCOMPARE(form_->Model().Config().Programs().UsedScenes(), 0);

  // Without "str.tab" the send stops at the message; the programming window stays hidden.
  QTemporaryDir emptyDir;
  // The working directory is saved and restored before any check, so a failing check cannot leave
  // later slots running in the temporary folder.
  const QString workingDir = QDir::currentPath();
  QDir::setCurrent(emptyDir.path());
  Click(OnConfigurationTab(kProgramsGroup + QPoint(37 + 65, 382 + 13)));
  QDir::setCurrent(workingDir);
  // Exactly one error was shown, and it is the missing-table message.
  QCOMPARE(dialogs_.errors, std::vector<std::string>{std::string(message::TableFileMissing)});

  OnScenesGroup({});  // a change of tab ends the automatic chain
  QTRY_COMPARE(AutoSquareColour(3), std::optional<CellColour>(slot_colour::SkyBlue));
}

// Accessible names are checked by hit-testing at screen places, by walking the whole tube and cell
// tree, against a list of named controls, and by a final sweep over every widget.
void MainWindowTest::everyControlHasAnAccessibleName() {
  struct Expected {
    const char* control;
    const char* name;
  };
  // The tubes and cells, as accessible children of the picture found at their places.
  const struct {
    int tube, column;
    const char* name;
  } places[] = {
      {3, 0, "Tuba 3, komórka 1"},  // Panel49
      {4, 0, "Tuba 4, komórka 8"},  // Panel105
      {3, -1, "Tuba 3"},            // Panel3
  };
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid());
  for (const auto& p : places) {
    // Positions are global, as childAt expects; a column of -1 stands for a point on the tube's
    // frame.
    const QPoint onScreen =
        form_->mapToGlobal(p.column < 0 ? TubeFrame(p.tube) : CellCentre(p.tube, p.column));
    QAccessibleInterface* item = grid->childAt(onScreen.x(), onScreen.y());
    // A cell lies two levels down: childAt on the grid gives the tube, and childAt on the tube
    // gives the cell.
    if (p.column >= 0) item = item->childAt(onScreen.x(), onScreen.y());
    QVERIFY2(item, p.name);
    QCOMPARE(item->text(QAccessible::Name), QString::fromUtf8(p.name));
  }
  // Every tube and cell has its name, its place on the screen and its parent.
  QCOMPARE(grid->childCount(), kTubes);
  for (int tube = 1; tube <= kTubes; ++tube) {
    QAccessibleInterface* tubeItem = grid->child(tube - 1);
    QCOMPARE(tubeItem->text(QAccessible::Name), QStringLiteral("Tuba %1").arg(tube));
    QCOMPARE(tubeItem->parent(), grid);
    QCOMPARE(grid->indexOfChild(tubeItem), tube - 1);
    QCOMPARE(tubeItem->childCount(), kCellsPerTube);
    for (int column = 0; column < kCellsPerTube; ++column) {
      QAccessibleInterface* cellItem = tubeItem->child(column);
      // The cell number in the name is the index within the tube plus one. Tube 4, column 0 is
      // "komórka 8" above, so CellIndexAt(4, 0) % kCellsPerTube is 7.
      QCOMPARE(cellItem->text(QAccessible::Name),
               QStringLiteral("Tuba %1, komórka %2")
                   .arg(tube)
                   .arg(CellIndexAt(tube, column) % kCellsPerTube + 1));
      QCOMPARE(cellItem->parent(), tubeItem);
      QCOMPARE(tubeItem->indexOfChild(cellItem), column);
      QCOMPARE(cellItem->rect().center(), form_->mapToGlobal(CellCentre(tube, column)));
    }
  }

  const Expected expected[] = {
      {"SpeedButton15", "Poprzednia scena"},
      {"SpeedButton16", "Następna scena"},
      {"SpeedButton22", "Odtwórz"},
      {"SpeedButton23", "Stop"},
      {"SpeedButton10", "Pędzel"},
      {"SpeedButton11", "Ołówek"},
      {"SpeedButton5", "Kolor żółty"},
      {"SpeedButton17", "Dodaj"},
      {"Panel175", "Program 12"},
      {"Panel222", "Program automatyczny 3"},
  };
  for (const Expected& e : expected) {
    auto* control = form_->findChild<QWidget*>(QString::fromLatin1(e.control));
    QVERIFY2(control, e.control);
    QCOMPARE(control->accessibleName(), QString::fromUtf8(e.name));
  }

  // Every Panel, button, UpDown, group box and progress bar that has an object name must also have
  // an accessible name; widgets without an object name are skipped.
  for (QWidget* control : form_->findChildren<QWidget*>()) {
    const bool named = qobject_cast<Panel*>(control) || qobject_cast<QAbstractButton*>(control) ||
                       qobject_cast<UpDown*>(control) || qobject_cast<QGroupBox*>(control) ||
                       qobject_cast<QProgressBar*>(control);
    if (named && !control->objectName().isEmpty()) {
      QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
  }
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
