// The real programming window, offscreen, under a long random use with the mouse: settings,
// programmer choice, closing and reopening the window and repeated transfers, against the
// virtual programmer and controller with the real timer. Every transfer the controller
// completes must arrive whole with good checksums. LUMORA_SOAK_SECONDS sets a longer run
// than the 30 s of the normal test run.
#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "app/widgets/main_window.h"
#include "app/widgets/programming_window.h"
#include "app/widgets/up_down.h"
#include "files/table_file.h"
#include "programming/virtual/virtual_adapter.h"
#include "support/fake_dialogs.h"
#include "timer/periodic_timer.h"

using namespace lumora;
using namespace lumora::testing;

class ProgrammingWindowSoakTest : public QObject {
  Q_OBJECT

 private slots:
  void randomUseNeverDamagesATransfer();

 private:
  QWidget* Control(const QString& name) { return programmingWindow_->findChild<QWidget*>(name); }
  // Clicks at a point given in the control's own coordinates, mapped into the window, and skips
  // the click while the control is hidden, so a step that lands on the closed window does nothing.
  void ClickIn(const QString& control, QPoint inControl) {
    QWidget* widget = Control(control);
    if (widget->isVisible()) {
      QTest::mouseClick(programmingWindow_.get(), Qt::LeftButton, {},
                        widget->mapTo(programmingWindow_.get(), inControl));
    }
  }
  void CheckReceived();

  FakeDialogs dialogs_;
  std::unique_ptr<MainWindow> mainWindow_;
  // Valid only while programmingWindow_ exists, so every use comes before the reset at the end.
  VirtualAdapter* controller_ = nullptr;  // owned by programmingWindow_
  std::unique_ptr<ProgrammingWindow> programmingWindow_;
};

void ProgrammingWindowSoakTest::CheckReceived() {
  const ReceivedTransfer received = controller_->Received();
  // Header, page and image checksum failures must stay at zero after every step, even while a
  // transfer is still running.
  QCOMPARE(received.BadHeaders + received.BadPages + received.BadImages, 0u);
  // Only a completed transfer is compared byte by byte, because one in progress holds only part of
  // the image.
  if (received.Outcome == TransferOutcome::Complete) {
    const ControllerImageArray& image = mainWindow_->Model().Output().Image();
    for (int i = 0; i < kTransferBytes; ++i) {
      // The controller keeps the low byte of each image entry, so the model's entry is masked the
      // same way before comparing.
      QCOMPARE(received.Image[i], static_cast<std::uint8_t>(image[i] & 0xFF));
    }
  }
}

void ProgrammingWindowSoakTest::randomUseNeverDamagesATransfer() {
  const char* env = std::getenv("LUMORA_SOAK_SECONDS");
  // A missing, zero, negative or unreadable value falls back to 30 s, since atoi gives 0 for text
  // such as "abc"; "120" gives a two-minute run.
  const int seconds = env && std::atoi(env) > 0 ? std::atoi(env) : 30;
  QTemporaryDir folder;
  const QString workingDir = QDir::currentPath();
  // The table file's name is relative, so it is written into the temporary folder; the old
  // directory is restored at the very end.
  QDir::setCurrent(folder.path());
  {
    QFile table(QString::fromLatin1(kTableFileName.data(), kTableFileName.size()));
    QVERIFY(table.open(QIODevice::WriteOnly));
    // Writes the values 0, 11, 22 and so on, each followed by a space; the closing brace closes
    // the file before the main window is made.
    for (int i = 0; i < kTableFileValues; ++i) table.write(QByteArray::number(i * 11) + ' ');
  }
  mainWindow_ = std::make_unique<MainWindow>(dialogs_, dialogs_);
  MainWindowModel& model = mainWindow_->Model();
  ConfigSnapshot state = model.Config().Snapshot();
  // The last argument cycles through 2, 3 and 1 as k rises, so k=1 gives 2 and k=3 gives 1.
  for (int k = 1; k <= 8; ++k) state.programs.SetProgram(k, 90, 1 + k % 3);
  std::vector<CellColour> memory(kProgramStoreCells);
  for (std::size_t i = 0; i < memory.size(); ++i) {
    // The index is (i*7 + i/128) modulo the palette size; for example, i=1 gives 7 and i=128 gives
    // 897 before the modulo.
    memory[i] = kPalette[(i * 7 + i / 128) % kPalette.size()];
  }
  state.programs.StoreProgram(1, memory);  // program 1 begins the memory: all of it
  model.Config().Restore(state);
  QVERIFY(model.SendToController());
  auto adapter = std::make_unique<VirtualAdapter>();
  controller_ = adapter.get();
  programmingWindow_ = std::make_unique<ProgrammingWindow>(
      std::move(adapter), std::make_unique<PeriodicTimer>(), dialogs_);
  programmingWindow_->HandOver(model.Output().Image());
  programmingWindow_->show();
  QVERIFY(QTest::qWaitForWindowExposed(programmingWindow_.get()));

  // A fixed seed repeats the same order of choices, although the timing of each run still varies.
  std::mt19937 random(20261210);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* spinners[] = {"UpDown1", "UpDown2", "UpDown3", "UpDown4", "UpDown5"};
  QElapsedTimer clock;
  clock.start();
  int presses = 0, reopenings = 0;
  while (clock.elapsed() < seconds * 1000LL) {
    // Of ten equal cases, two pick an address or solo button, one picks a programmer, two hit a
    // spinner arrow, two press Programuj, one closes and reopens the window, and two only wait.
    switch (pick(10)) {
      case 0:
      case 1:
        ClickIn(QStringLiteral("RadioButton%1").arg(1 + pick(4)), {6, 8});
        break;
      case 2:
        ClickIn(QStringLiteral("RadioButton%1").arg(5 + pick(2)), {6, 8});
        break;
      case 3:
      case 4:
        // y=6 hits the upper arrow and y=19 hits the lower one.
        ClickIn(QString::fromLatin1(spinners[pick(5)]), {9, pick(2) ? 6 : 19});
        break;
      case 5:
      case 6:
        ++presses;
        ClickIn(QStringLiteral("SpeedButton1"), {68, 16});
        break;
      case 7:
        ++reopenings;
        programmingWindow_->close();
        QTest::qWait(pick(300));
        programmingWindow_->show();
        break;
      default:
        QTest::qWait(pick(400));
        break;
    }
    QTest::qWait(pick(60));
    CheckReceived();
    // QCOMPARE inside CheckReceived returns only from that helper, so the loop has to stop here at
    // the first failure.
    if (QTest::currentTestFailed()) return;
  }

  // Whatever the run left behind, one more transfer with the USB programmer completes.
  ClickIn(QStringLiteral("RadioButton5"), {6, 8});
  // Lets any running transfer end first, so it cannot raise the count read on the next line.
  QTRY_VERIFY_WITH_TIMEOUT(programmingWindow_->Model().State() != TransferState::Running, 30000);
  const unsigned completedBefore = controller_->Received().CompletedTransfers;
  QTRY_VERIFY(qobject_cast<QAbstractButton*>(Control(QStringLiteral("SpeedButton1")))->isEnabled());
  ClickIn(QStringLiteral("SpeedButton1"), {68, 16});
  QTRY_VERIFY_WITH_TIMEOUT(controller_->Received().CompletedTransfers > completedBefore, 30000);
  CheckReceived();
  QCOMPARE(controller_->Received().Outcome, TransferOutcome::Complete);
  qInfo("%d presses, %d reopenings, %u transfers completed", presses, reopenings,
        controller_->Received().CompletedTransfers);
  // No error dialog may appear during the run, for example a missing programmer.
  QVERIFY(dialogs_.errors.empty());

  programmingWindow_.reset();
  mainWindow_.reset();
  QDir::setCurrent(workingDir);
}

QTEST_MAIN(ProgrammingWindowSoakTest)
#include "programming_window_soak_test.moc"
