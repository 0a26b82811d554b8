/*
 * Builds the fixed-size main window, its two tab pages and the beat timer, then relays between the
 * widgets and the model: each widget event lands in a handler that forwards it to model_, and the
 * model's answers come back through the Show… functions, which only update controls. The
 * constructor's order matters: every control is built before BuildFileOpening, which looks its
 * buttons up by object name, and before model_.Start(), which may paint them; the beat starts
 * last. Mouse buttons other than left, right and middle are dropped before they reach the model.
 */
#include "app/widgets/main_window.h"

#include <optional>

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "app/widgets/compact_tab_style.h"
#include "app/widgets/controls.h"
#include "app/widgets/panel.h"
#include "app/widgets/programming_window.h"
#include "app/widgets/tube_grid.h"
#include "app/widgets/up_down.h"
#include "app/widgets/window_icon.h"
#include "app/widgets/window_title.h"
#include "main_window/effect_modes.h"
#include "main_window/preview_beat.h"

namespace lumora {

namespace {

// Maps Qt's button to the model's; any other button (back, forward, none) yields nullopt, and
// every caller then skips the event.
std::optional<MouseButton> ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// The squares' colour values stand for the face colour with ButtonFace.
void ShowSquareColour(Panel* square, CellColour colour) {
  if (colour == slot_colour::ButtonFace) {
    square->SetFaceColour();
  } else {
    square->SetColour(colour);
  }
}

// Prints the value as its unsigned 32-bit pattern, so -1 shows as 4294967295 and not with a minus
// sign.
QString UnsignedText(int value) {
  return QString::number(static_cast<std::uint32_t>(value));
}

}  // namespace

// The flags leave out the maximise button, in keeping with setFixedSize below; model_ gets this
// window while every control pointer is still null, so Show… calls before the builders have run
// would dereference null, which is why Start comes after them.
MainWindow::MainWindow(FileDialogs& dialogs, MessageBoxes& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      model_(*this, dialogs, messages) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(WindowTitle());
  setWindowIcon(WindowIcon());
  // Every control below is placed at absolute coordinates, so the window's size is fixed and
  // nothing reflows.
  setFixedSize(576, 546);
  move(221, 119);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(kFontPixels);
  setFont(font);

  MakeLabel(this, QStringLiteral("Label1"), {128, 0}, QStringLiteral("V" LUMORA_VERSION), 21);
  BuildTubes();
  BuildTools();

  tabs_ = new QTabWidget(this);
  Place(tabs_, QStringLiteral("PageControl1"), {328, 40, 241, 497}, tr("Zakładki"));
  // Both tab captions fit side by side only with narrow padding and a size below the
  // window's font.
  QFont tabFont = font;
  tabFont.setPixelSize(kFontPixels - 1);
  tabs_->tabBar()->setFont(tabFont);
  auto* tabStyle = new CompactTabStyle;
  // QWidget::setStyle does not take ownership, so the style is parented to tabs_ and is deleted
  // with it.
  tabStyle->setParent(tabs_);
  tabs_->tabBar()->setStyle(tabStyle);
  auto* tabSheet1 = new QWidget;
  tabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  tabs_->addTab(tabSheet1, tr("Tworzenie sekwencji"));
  auto* tabSheet2 = new QWidget;
  tabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  tabs_->addTab(tabSheet2, tr("Konfiguracja sterownika"));
  BuildSequenceTab(tabSheet1);
  BuildConfigTab(tabSheet2);
  // The configuration tab is shown first; this runs before currentChanged is connected, so neither
  // the start-up switch nor the addTab calls reach the model's TabChanged.
  tabs_->setCurrentIndex(1);
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { TabChanged(); });

  beat_.setObjectName(QStringLiteral("Timer2"));
  // The interval is set here, but the timer only starts at the end of the constructor, after
  // model_.Start().
  beat_.setInterval(kBeatMs);
  connect(&beat_, &QTimer::timeout, this, [this] { BeatTick(); });

  BuildShortcuts();
  // Must follow BuildSequenceTab and BuildConfigTab: it finds SpeedButton19 and SpeedButton9 by
  // name and uses them without a null check.
  BuildFileOpening();
  model_.Start();
  beat_.start();
}

MainWindow::~MainWindow() {
  // Removing the pages while the controls are torn down reports a tab change; the model it
  // would reach is gone by then.
  tabs_->disconnect(this);
}

void MainWindow::ShowCell(int cell, CellColour colour) {
  // Out-of-range cell numbers are ignored here and never reach the grid.
  if (cell >= 0 && cell < kCellsPerScene) tubes_->SetCellColour(cell, colour);
}

void MainWindow::ShowScene(const Scene& scene) {
  tubes_->SetCellColours(scene);
}

void MainWindow::ShowSceneCounters(int sceneCount, int currentScene) {
  // adjustSize lets the label widen for more digits, as from 9 to 10 scenes; it runs only when
  // SetLabelText returns true.
  if (SetLabelText(sceneCountLabel_, QString::number(sceneCount))) sceneCountLabel_->adjustSize();
  if (SetLabelText(currentSceneLabel_, QString::number(currentScene)))
    currentSceneLabel_->adjustSize();
}

void MainWindow::ShowEffectMode(int effectMode) {
  if (IsEffectMode(effectMode)) {
    // The button index is the mode minus EffectNormal, so EffectNormal checks the first radio
    // button; an invalid mode leaves the current check in place.
    effectButtons_[effectMode - EffectNormal]->setChecked(true);
  }
}

// playGroup_ is exclusive, so checking one button unchecks the other; setChecked emits no clicked
// signal, so Play or Stop is not called again.
void MainWindow::ShowPreviewRunning(bool running) {
  (running ? playButton_ : stopButton_)->setChecked(true);
}

void MainWindow::ShowProgramSlots(const std::array<CellColour, kPrograms>& colours) {
  for (int k = 0; k < kPrograms; ++k) ShowSquareColour(programSquares_[k], colours[k]);
}

void MainWindow::ShowAutoPanels(const std::array<CellColour, kAutoPrograms>& colours) {
  for (int k = 0; k < kAutoPrograms; ++k) ShowSquareColour(autoSquares_[k], colours[k]);
}

// These labels fill their fixed white boxes and are centred, so unlike the counters no adjustSize
// follows.
void MainWindow::ShowAutoValues(int start, int end, int loop) {
  SetLabelText(autoStartLabel_, UnsignedText(start));
  SetLabelText(autoEndLabel_, UnsignedText(end));
  SetLabelText(autoLoopLabel_, UnsignedText(loop));
}

void MainWindow::SetAutoSpinners(int start, int end, int loop) {
  autoStartSpinner_->SetPosition(start);
  autoEndSpinner_->SetPosition(end);
  autoLoopSpinner_->SetPosition(loop);
}

void MainWindow::ShowMemoryUse(int usedScenes) {
  if (SetLabelText(usedScenesLabel_, QString::number(usedScenes))) usedScenesLabel_->adjustSize();
  // The gauge's range is 0..StoreCapacity, set in BuildConfigTab; QProgressBar leaves its value
  // unchanged when given one outside that range.
  memoryGauge_->setValue(usedScenes);
}

void MainWindow::CellMouseDown(int cell, Qt::MouseButton button) {
  if (const auto modelButton = ToMouseButton(button)) {
    model_.CellMouseDown(cell, *modelButton);
  }
}

// Moves carry no button, so unlike down and up this always forwards.
void MainWindow::CellMouseMove(int cell) {
  model_.CellMouseMove(cell);
}

void MainWindow::CellMouseUp(Qt::MouseButton button) {
  if (const auto modelButton = ToMouseButton(button)) model_.CellMouseUp(*modelButton);
}

void MainWindow::TubeFrameClick(int tube) {
  // The frame is recoloured only when the model returns a colour; an empty optional leaves it as
  // it is.
  if (const auto frame = model_.TubeFrameColour(tube)) tubes_->SetTubeColour(tube, *frame);
}

void MainWindow::TubeDragStart(QPoint position) {
  tubeDrag_.Press(position.x(), position.y());
}

void MainWindow::TubeDragMove(int tube, QPoint position) {
  int dx = 0;
  int dy = 0;
  // TubeDrag keeps the press point; the tube moves by dx and dy only when Move returns true.
  if (tubeDrag_.Move(position.x(), position.y(), dx, dy)) tubes_->MoveTube(tube, QPoint(dx, dy));
}

void MainWindow::TubeDragEnd() {
  tubeDrag_.Release();
}

void MainWindow::PaletteClick(int paletteIndex) {
  model_.SelectPaintColour(paletteIndex);
}
void MainWindow::BrushClick() {
  model_.SelectBrush();
}
void MainWindow::PencilClick() {
  model_.SelectPencil();
}

void MainWindow::PreviousSceneClick() {
  model_.PreviousScene();
}
void MainWindow::NextSceneClick() {
  model_.NextScene();
}
void MainWindow::AddSceneClick() {
  model_.AddScene();
}
void MainWindow::DeleteSceneClick() {
  model_.DeleteScene();
}
void MainWindow::CopyClick() {
  model_.CopyScene();
}
void MainWindow::PasteClick() {
  model_.PasteScene();
}
void MainWindow::EffectModeClick(int effectMode) {
  model_.SelectEffectMode(effectMode);
}
void MainWindow::PlayClick() {
  model_.Play();
}
void MainWindow::StopClick() {
  model_.Stop();
}

void MainWindow::OpenSequence() {
  model_.OpenSequence();
}
void MainWindow::SaveSequence() {
  model_.SaveSequence();
}
void MainWindow::Export() {
  model_.ExportSequence();
}

void MainWindow::OpenProject() {
  model_.OpenProject();
}
void MainWindow::SaveProject() {
  model_.SaveProject();
}

void MainWindow::SendToController() {
  // The source is called only after a successful send and only if SetProgrammingWindow set one;
  // without it the send still happens but no window opens.
  if (model_.SendToController() && programmingWindow_)
    programmingWindow_().OpenWith(model_.Output().Image());
}

void MainWindow::SaveProgramListing() {
  model_.SaveProgramListing();
}
void MainWindow::SaveSceneListing() {
  model_.SaveSceneListing();
}
void MainWindow::SaveAutoListing() {
  model_.SaveAutoListing();
}
void MainWindow::SaveFullListing() {
  model_.SaveFullListing();
}

void MainWindow::ProgramSquareMouseDown(Panel* sender, Qt::MouseButton button) {
  if (const auto modelButton = ToMouseButton(button)) {
    // The tag is the 1-based program number set in BuildConfigTab, so the model receives
    // 1..kPrograms.
    model_.ProgramSlotMouseDown(sender->Tag(), *modelButton);
  }
}

void MainWindow::AutoSquareMouseDown(Panel* sender) {
  // The tag is the 1-based automatic-program number.
  model_.AutoPanelMouseDown(sender->Tag());
}

void MainWindow::AutoStartChanged() {
  // Reads the spinner's position once its Clicked signal has fired, so the model receives the new
  // value.
  model_.AutoStartClick(autoStartSpinner_->Position());
}
void MainWindow::AutoEndChanged() {
  model_.AutoEndClick(autoEndSpinner_->Position());
}
void MainWindow::AutoLoopChanged() {
  model_.AutoLoopClick(autoLoopSpinner_->Position());
}
void MainWindow::TabChanged() {
  model_.TabChanged();
}

void MainWindow::ShowAutoSettings() {
  autoSettings_->show();
}
void MainWindow::HideAutoSettings() {
  autoSettings_->hide();
}

void MainWindow::Undo() {
  model_.Undo();
}
void MainWindow::Redo() {
  model_.Redo();
}
void MainWindow::PlayOrStop() {
  (model_.PreviewRunning() ? stopButton_ : playButton_)->click();
}

void MainWindow::BeatTick() {
  // Fires on every timeout, each kBeatMs; what a beat does is up to the model.
  model_.Beat();
}

}  // namespace lumora
