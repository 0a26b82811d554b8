// The main window's file, program-square and send commands, pressed with real mouse events and
// answered through the file-dialog double.
#include <QAbstractButton>
#include <QDialog>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/widgets/main_window.h"
#include "app/widgets/panel.h"
#include "app/widgets/programming_window.h"
#include "app/widgets/tube_grid.h"
#include "files/sequence_file.h"
#include "main_window_places.h"
#include "programming/virtual/virtual_adapter.h"
#include "support/fake_dialogs.h"
#include "support/manual_ticker.h"

using namespace lumora;
using namespace lumora::testing;

namespace {

// GroupBox2 "Sekwencje": "Otwórz", "Zapisz", "Export".
const QPoint kOpenButton = kSequencesGroup + QPoint(6 + 36, 16 + 11);
// Button centres: the button's place inside its group box plus half its width and height, e.g.
// Save at x 84 + 36 in GroupBox2.
const QPoint kSaveButton = kSequencesGroup + QPoint(84 + 36, 16 + 11);
const QPoint kExportButton = kSequencesGroup + QPoint(162 + 32, 16 + 11);
const QPoint kAddButton = kScenesGroup + QPoint(32 + 32, 107 + 12);
const QPoint kDeleteButton = kScenesGroup + QPoint(108 + 32, 107 + 12);
const QPoint kSendButton = kProgramsGroup + QPoint(37 + 65, 382 + 13);
// The project buttons are placed on the configuration tab's page, not inside a group box.
const QPoint kSaveProjectButton(120 + 52, 8 + 12);
const QPoint kOpenProjectButton(4 + 52, 8 + 12);
const QPoint kSaveAllButton(228 + 2, 425 + 12);  // only its left edge lies on the page

// The whole file as bytes, to compare exactly with what the window wrote.
std::string ReadAll(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll().toStdString();
}

}  // namespace

class MainWindowCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void saveAndOpenSequenceThroughTheDialogs();
  void refusedSequenceFileShowsTheMessageAndKeepsTheEditor();
  void programSquaresAssignAndPlay();
  void projectAndListingButtonsWriteTheirFiles();
  void refusedTableFileKeepsTheProgrammingWindowClosed();

 private:
  QString Path(const char* name) { return folder_->filePath(QString::fromLatin1(name)); }
  // Queues a path for the file-dialog double to answer with.
  void Answer(const QString& path) { dialogs_.answers.push_back(path.toStdString()); }
  std::optional<CellColour> SquareColour(int k) {
    // Program squares are the panels named from Panel164 up, so square 5 is Panel168.
    return form_->findChild<Panel*>(QStringLiteral("Panel%1").arg(163 + k))->Colour();
  }

  // The same double serves both of the window's dialog roles; it is declared first so it outlives
  // the windows that hold it.
  FakeDialogs dialogs_;
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<MainWindow> form_;
  std::unique_ptr<ProgrammingWindow> programmingWindow_;
};

void MainWindowCommandsTest::init() {
  dialogs_ = FakeDialogs();
  folder_ = std::make_unique<QTemporaryDir>();
  form_ = std::make_unique<MainWindow>(dialogs_, dialogs_);
  programmingWindow_ = std::make_unique<ProgrammingWindow>(
      std::make_unique<VirtualAdapter>(), std::make_unique<ManualTicker>(), dialogs_, form_.get());
  // The window reaches the programming window only through this callback, which hands back the one
  // the test owns.
  form_->SetProgrammingWindow([this]() -> ProgrammingWindow& { return *programmingWindow_; });
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void MainWindowCommandsTest::cleanup() {
  // The programming window is released before the form it was built with.
  programmingWindow_.reset();
  form_.reset();
  folder_.reset();
}

void MainWindowCommandsTest::saveAndOpenSequenceThroughTheDialogs() {
  MainWindow& form = *form_;
  Click(form, PaletteButton(1));
  Click(form, CellCentre(1, 0));
  Click(form, OnScenesGroup(form, kAddButton - kScenesGroup));
  Answer(Path("two.sqx"));
  Click(form, OnTab(form, 0, kSaveButton));
  QVERIFY(dialogs_.errors.empty());
  // Two scenes (the second a copy of the first), each a red cell and 127 black ones.
  std::string scene = "255 ";
  for (int i = 1; i < kCellsPerScene; ++i) scene += "0 ";
  QVERIFY(ReadAll(Path("two.sqx")) == "2 128 1 128 " + scene + scene);

  // Deleting a scene drops the count label to 1; opening the saved file brings it back to 2.
  Click(form, OnScenesGroup(form, kDeleteButton - kScenesGroup));
  QTRY_COMPARE(LabelText(form, "Label22"), QStringLiteral("1"));
  Answer(Path("two.sqx"));
  Click(form, OnTab(form, 0, kOpenButton));
  QTRY_COMPARE(LabelText(form, "Label22"), QStringLiteral("2"));
  auto* play = form.findChild<QAbstractButton*>(QStringLiteral("SpeedButton22"));
  QTRY_VERIFY(play->isChecked());  // an opened sequence plays at once
  QCOMPARE(form.Model().Editor().Store().Slot(1)[0], colour::Red);

  Answer(Path("export.sqx"));
  Click(form, OnTab(form, 0, kExportButton));
  // Only the start of the comma-separated export is compared.
  QCOMPARE(ReadAll(Path("export.sqx")).substr(0, 10), std::string("2, 64, 0, "));
}

void MainWindowCommandsTest::refusedSequenceFileShowsTheMessageAndKeepsTheEditor() {
  MainWindow& form = *form_;
  Click(form, OnScenesGroup(form, kAddButton - kScenesGroup));
  QFile bad(Path("bad.sqx"));
  QVERIFY(bad.open(QIODevice::WriteOnly));
  // A header that differs from the form written above, with no cells after it, which the open must
  // refuse.
  bad.write("2 128 1 127 ");
  bad.close();
  Answer(Path("bad.sqx"));
  Click(form, OnTab(form, 0, kOpenButton));
  QCOMPARE(dialogs_.errors, std::vector<std::string>{"ERROR PLIK"});
  // After the refusal the editor keeps its two scenes, and both labels still read 2.
  QTRY_COMPARE(LabelText(form, "Label22"), QStringLiteral("2"));
  QCOMPARE(LabelText(form, "Label20"), QStringLiteral("2"));
}

void MainWindowCommandsTest::programSquaresAssignAndPlay() {
  MainWindow& form = *form_;
  const std::vector<CellColour> three(3 * kCellsPerScene, colour::Blue);
  QVERIFY(SaveSequenceFile(Path("three.sqx").toStdString(), 3, 1, three));
  const std::vector<CellColour> two(2 * kCellsPerScene, colour::Cyan);
  QVERIFY(SaveSequenceFile(Path("two.sqx").toStdString(), 2, 2, two));

  Answer(Path("three.sqx"));
  // A right click on a square assigns to it the file the dialog answers with: three scenes to
  // square 5, two to square 1.
  Click(form, OnConfigurationTab(form, ProgramSquare(5)), Qt::RightButton);
  Answer(Path("two.sqx"));
  Click(form, OnConfigurationTab(form, ProgramSquare(1)), Qt::RightButton);
  auto* gauge = form.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
  // The gauge reads 5 once both files are stored, the three scenes and the two.
  QTRY_COMPARE(gauge->value(), 5);
  // Green marks the square playing, sky blue a square holding a program, and no colour an empty
  // one.
  QTRY_COMPARE(SquareColour(1), std::optional<CellColour>(slot_colour::Green));
  QCOMPARE(SquareColour(5), std::optional<CellColour>(slot_colour::SkyBlue));
  QCOMPARE(SquareColour(2), std::nullopt);  // the window's face colour

  // The first preview tick after start-up plays the armed automatic program 1 once; a user's
  // click comes later than that.
  QTRY_VERIFY(!form.Model().Config().Autos().AutoPending);
  // A left click plays square 5: its three blue scenes fill the editor and the preview runs.
  Click(form, OnConfigurationTab(form, ProgramSquare(5)));
  QTRY_COMPARE(SquareColour(5), std::optional<CellColour>(slot_colour::Green));
  QCOMPARE(SquareColour(1), std::optional<CellColour>(slot_colour::SkyBlue));
  QCOMPARE(form.Model().Editor().Store().SceneCount, 3);
  QVERIFY(form.Model().PreviewRunning());
  QTRY_COMPARE(form.findChild<TubeGrid*>()->Colour(0), std::optional<CellColour>(colour::Blue));
}

void MainWindowCommandsTest::projectAndListingButtonsWriteTheirFiles() {
  MainWindow& form = *form_;
  Answer(Path("fresh.prj"));
  Click(form, OnConfigurationTab(form, kSaveProjectButton));
  // A project with nothing stored: two header numbers, then 112 + 112640 zeros, then 21 ones.
  std::string fresh = "112640 112640 ";
  for (int i = 0; i < 112 + 112640; ++i) fresh += "0 ";
  for (int i = 0; i < 21; ++i) fresh += "1 ";
  QVERIFY(ReadAll(Path("fresh.prj")) == fresh);
  QCOMPARE(dialogs_.kindsAsked.back(), FileKind::Project);

  Answer(Path("fresh.prj"));
  Click(form, OnConfigurationTab(form, kOpenProjectButton));
  QVERIFY(dialogs_.errors.empty());

  // The listing has 882 lines, the first starting with ".db".
  Answer(Path("all"));
  Click(form, OnConfigurationTab(form, kSaveAllButton));
  const std::string listing = ReadAll(Path("all"));
  QCOMPARE(std::count(listing.begin(), listing.end(), '\n'), 882);
  QVERIFY(listing.starts_with(".db 0, 0, "));
}

void MainWindowCommandsTest::refusedTableFileKeepsTheProgrammingWindowClosed() {
  const QString workingDir = QDir::currentPath();
  // The send command reads str.tab from the working folder, so the test moves into the temporary
  // folder and goes back afterwards.
  QDir::setCurrent(folder_->path());
  const struct {
    const char* bytes;
    const char* message;
  } cases[] = {{"1 2 3", "BŁĘDNY PLIK: STR.TAB"}, {"1 2 x 4", "BŁĘDNY PLIK: STR.TAB"}};
  for (const auto& c : cases) {
    QFile table(QStringLiteral("str.tab"));
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write(c.bytes);
    table.close();
    // Each round presses send again; each refusal adds its message, and the programming window
    // stays hidden.
    Click(*form_, OnConfigurationTab(*form_, kSendButton));
    QCOMPARE(dialogs_.errors.back(), std::string(c.message));
    QVERIFY(!programmingWindow_->isVisible());
  }
  QDir::setCurrent(workingDir);
}

QTEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
