/*
 * Builds the programming dialog at fixed places: three group boxes of radio buttons, five number
 * panels each paired with an UpDown spinner, a program button, and a status bar holding a progress
 * bar. Each control's event goes to a handler that forwards it to model_. The model answers
 * through the ProgrammingView overrides, which set enabled states, the address step and progress,
 * or queue tasks on postedTasks_. Each real showing queues Activate, which opens the model once,
 * and each real hiding closes it; minimising does neither.
 */
#include "app/widgets/programming_window.h"

#include <stdexcept>
#include <string>

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>

#include "app/widgets/button_images.h"
#include "app/widgets/controls.h"
#include "app/widgets/panel.h"
#include "app/widgets/up_down.h"
#include "app/widgets/window_icon.h"

namespace lumora {

namespace {

// FitCaption stops at 8 pixels, and text that still does not fit is left at that size.
constexpr int kSmallestFontPixels = 8;
constexpr QSize kPanelSize(33, 21);
constexpr QSize kUpDownSize(18, 25);
constexpr int kStatusBarHeight = 20;
// Number panels of enabled and disabled spinners.
constexpr CellColour kEnabledPanel = colour::White;
constexpr CellColour kDisabledPanel = 0x00D8D8D8;

// What each spinner sets, in Spinner order: its name, and with the position its panel's.
constexpr std::array<const char*, kSpinnerCount> kSpinnerDescriptions = {
    QT_TRANSLATE_NOOP("lumora::ProgrammingWindow", "Adres DMX"),
    QT_TRANSLATE_NOOP("lumora::ProgrammingWindow", "Numer programu"),
    QT_TRANSLATE_NOOP("lumora::ProgrammingWindow", "Prędkość"),
    QT_TRANSLATE_NOOP("lumora::ProgrammingWindow", "Liczba tub"),
    QT_TRANSLATE_NOOP("lumora::ProgrammingWindow", "Numer programu automatycznego")};

template <typename Part>
Part& Required(const std::unique_ptr<Part>& part, const char* what) {
  // Members are initialised in declaration order, so adapter_ and ticker_ have already been moved
  // in when they are checked here. A missing part throws before model_ is built on it.
  if (!part) throw std::invalid_argument(std::string("programming window without ") + what);
  return *part;
}

// The captions are long for their places: a narrow face is taken where there is one, and a
// caption that still does not fit is set smaller rather than cut.
void FitCaption(QWidget* control, int width) {
  QFont font = control->font();
  // Each pass shrinks the font by one pixel and measures sizeHint again. pixelSize() is -1 for a
  // font given in points, which ends the loop at once; the window sets a pixel size at
  // construction so its children inherit one.
  while (control->sizeHint().width() > width && font.pixelSize() > kSmallestFontPixels) {
    font.setPixelSize(font.pixelSize() - 1);
    control->setFont(font);
  }
}

QRadioButton* MakeFittedRadioButton(QWidget* parent, const QString& name, QRect place,
                                    const QString& caption) {
  QRadioButton* button = MakeRadioButton(parent, name, place, caption);
  FitCaption(button, place.width());
  return button;
}

// Labels are read out by their text; room is the width up to the next control.
void MakeFittedLabel(QWidget* parent, const QString& name, QPoint place, int room,
                     const QString& text) {
  QLabel* label = MakeLabel(parent, name, place, text);
  label->setAccessibleName(text);
  // Room is the distance to the next control minus a 2-pixel gap. For example, Label3 at x 22 with
  // its panel at x 78 gets 56, so its caption is fitted to 54. adjustSize then shrinks the label
  // to the fitted text.
  constexpr int kGap = 2;
  FitCaption(label, room - kGap);
  label->adjustSize();
}

// A Spinner's value indexes kSpinnerDescriptions, kSpinnerRanges, panels_ and upDowns_, so all
// four must keep Spinner order.
int Index(Spinner spinner) {
  return static_cast<int>(spinner);
}

QString Description(Spinner spinner) {
  // The text was only marked where it is declared; translation happens here, in the same context
  // it was marked under.
  return ProgrammingWindow::tr(kSpinnerDescriptions[Index(spinner)]);
}

}  // namespace

ProgrammingWindow::ProgrammingWindow(std::unique_ptr<ProgrammerLine> adapter,
                                     std::unique_ptr<Ticker> ticker, MessageBoxes& messages,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint),
      adapter_(std::move(adapter)),
      ticker_(std::move(ticker)),
      model_(Required(adapter_, "an adapter"), Required(ticker_, "a ticker"), *this, messages) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(tr("Programowanie sterownika"));
  setWindowIcon(WindowIcon());
  setFixedSize(476, 224);
  move(293, 213);
  // Only the main window keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // Families are tried in turn, with the system font's own family as the last fallback.
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"), font.family()});
  // A pixel size rather than a point size, so that FitCaption can shrink the captions.
  font.setPixelSize(kFontPixels);
  setFont(font);

  // The groups fill panels_ and upDowns_ through BuildSpinner, and the ShowPosition loop at the
  // end of the constructor reads them.
  BuildTargetGroup();
  BuildSoloGroup();
  BuildProgrammerGroup();

  programButton_ = MakeSpeedButton(this, QStringLiteral("SpeedButton1"), {157, 140, 137, 33},
                                   ProgrammingImage(), tr("Programuj sterownik"));
  // Only an activation that opened the adapter enables it.
  programButton_->setEnabled(false);
  connect(programButton_, &QToolButton::clicked, this, [this] { ProgramControllerClick(); });

  statusBar_ = new QStatusBar(this);
  Place(statusBar_, QStringLiteral("StatusBar1"), {0, 204, width(), kStatusBarHeight},
        tr("Pasek stanu"));
  statusBar_->setSizeGripEnabled(false);
  progressBar_ = new QProgressBar(statusBar_);
  Place(progressBar_, QStringLiteral("ProgressBar1"), {2, 2, 150, kStatusBarHeight - 2},
        tr("Postęp programowania"));
  // The bar counts transfer packets, so SetProgressPosition takes a packet count directly.
  progressBar_->setRange(0, kTransferPackets);
  progressBar_->setTextVisible(false);

  // The captions are read from the model's settings after Start, so each panel shows what the
  // model holds rather than its spinner's initial position.
  model_.Start();
  for (int i = 0; i < kSpinnerCount; ++i) ShowPosition(static_cast<Spinner>(i));
}

void ProgrammingWindow::BuildTargetGroup() {
  QGroupBox* group =
      MakeGroupBox(this, QStringLiteral("GroupBox1"), {8, 9, 185, 121}, tr("Wybierz sterownik"));
  QRadioButton* all = MakeFittedRadioButton(group, QStringLiteral("RadioButton1"), {8, 24, 137, 17},
                                            tr("Wszystkie sterowniki"));
  QRadioButton* one = MakeFittedRadioButton(group, QStringLiteral("RadioButton2"), {8, 56, 161, 17},
                                            tr("Sterownik o adresie równym:"));
  all->setChecked(true);
  connect(all, &QRadioButton::clicked, this, [this] { AllControllersClick(); });
  connect(one, &QRadioButton::clicked, this, [this] { OneAddressClick(); });
  MakeFittedLabel(group, QStringLiteral("Label3"), {22, 87}, 78 - 22, tr("DMX adres"));
  BuildSpinner(group, Spinner::Address, {78, 83}, {112, 80});
  // A release of the address spinner reaches the model apart from its clicks.
  connect(UpDownOf(Spinner::Address), &UpDown::MouseReleased, this,
          [this] { AddressSpinnerReleased(); });
}

void ProgrammingWindow::BuildSoloGroup() {
  QGroupBox* group = MakeGroupBox(this, QStringLiteral("GroupBox2"), {200, 8, 265, 81},
                                  tr("Ustawienia trybu solo"));
  QRadioButton* program =
      MakeFittedRadioButton(group, QStringLiteral("RadioButton3"), {4, 20, 57, 17}, tr("Program"));
  QRadioButton* automatic =
      MakeFittedRadioButton(group, QStringLiteral("RadioButton4"), {70, 21, 51, 17}, tr("Auto"));
  program->setChecked(true);
  connect(program, &QRadioButton::clicked, this, [this] { SoloProgramClick(); });
  connect(automatic, &QRadioButton::clicked, this, [this] { SoloAutoClick(); });
  BuildSpinner(group, Spinner::Program, {6, 43}, {40, 40});
  BuildSpinner(group, Spinner::Auto, {72, 43}, {106, 40});
  MakeFittedLabel(group, QStringLiteral("Label4"), {136, 24}, 204 - 136, tr("Prędkość"));
  BuildSpinner(group, Spinner::Speed, {137, 43}, {172, 40});
  MakeFittedLabel(group, QStringLiteral("Label5"), {204, 25}, 265 - 204, tr("Liczba tub"));
  BuildSpinner(group, Spinner::Tubes, {206, 43}, {240, 40});
}

void ProgrammingWindow::BuildProgrammerGroup() {
  QGroupBox* group = MakeGroupBox(this, QStringLiteral("GroupBox3"), {200, 88, 265, 41},
                                  tr("Wybierz programator"));
  usbProgrammerButton_ = MakeFittedRadioButton(group, QStringLiteral("RadioButton5"),
                                               {8, 16, 113, 17}, tr("Brightwave USB"));
  QRadioButton* standard = MakeFittedRadioButton(group, QStringLiteral("RadioButton6"),
                                                 {128, 16, 129, 17}, tr("Standard programator"));
  usbProgrammerButton_->setChecked(true);
  connect(usbProgrammerButton_, &QRadioButton::clicked, this, [this] { UsbProgrammerClick(); });
  connect(standard, &QRadioButton::clicked, this, [this] { StandardProgrammerClick(); });
}

void ProgrammingWindow::BuildSpinner(QWidget* group, Spinner spinner, QPoint panelPlace,
                                     QPoint upDownPlace) {
  // Numbers run from one: the first Spinner gets Panel1 and UpDown1.
  const int number = Index(spinner) + 1;
  const SpinnerRange& range = kSpinnerRanges[Index(spinner)];
  const QString description = Description(spinner);
  // ShowPosition adds the position to the panel's name.
  Panel* panel = MakePanel(group, QStringLiteral("Panel%1").arg(number), {panelPlace, kPanelSize},
                           {}, description);
  panel->SetColour(kEnabledPanel);
  UpDown* upDown = MakeUpDown(group, QStringLiteral("UpDown%1").arg(number),
                              {upDownPlace, kUpDownSize}, range.Min, range.Max, description);
  upDown->SetPosition(range.Initial);
  connect(upDown, &UpDown::Clicked, this, [this, spinner] { SpinnerChanged(spinner); });
  // PanelOf and UpDownOf return references into the arrays, so these assignments store the
  // pointers.
  PanelOf(spinner) = panel;
  UpDownOf(spinner) = upDown;
}

void ProgrammingWindow::SpinnerChanged(Spinner spinner) {
  // The model gets the spinner's raw position; the panel then shows what the model's settings hold
  // afterwards.
  const int position = UpDownOf(spinner)->Position();
  switch (spinner) {
    case Spinner::Address:
      model_.SetAddress(position);
      break;
    case Spinner::Program:
      model_.SetProgram(position);
      break;
    case Spinner::Speed:
      model_.SetSpeed(position);
      break;
    case Spinner::Tubes:
      model_.SetTubeCount(position);
      break;
    case Spinner::Auto:
      model_.SetAutoProgram(position);
      break;
  }
  ShowPosition(spinner);
}

// The panel paints its caption itself, so a screen reader gets the number through the name.
void ProgrammingWindow::ShowPosition(Spinner spinner) {
  const QString position = QString::number(model_.Settings().Position(spinner));
  PanelOf(spinner)->SetCaption(position);
  // For example, position 12 gives the accessible name "<description>: 12".
  PanelOf(spinner)->setAccessibleName(Description(spinner) + QStringLiteral(": ") + position);
}

void ProgrammingWindow::OpenWith(const ControllerImageArray& image) {
  // The image is handed over before showing, so the activation that follows the show sees it. exec
  // blocks until the dialog closes.
  HandOver(image);
  exec();
}

void ProgrammingWindow::SetSpinnerEnabled(Spinner spinner, bool enabled) {
  UpDownOf(spinner)->setEnabled(enabled);
  // A disabled spinner's panel takes the grey face. SetColour repaints only when the colour
  // actually changes.
  PanelOf(spinner)->SetColour(enabled ? kEnabledPanel : kDisabledPanel);
}

void ProgrammingWindow::SetAddressSpinnerStep(int step) {
  UpDownOf(Spinner::Address)->SetIncrement(step);
}

void ProgrammingWindow::SetProgramButtonEnabled(bool enabled) {
  programButton_->setEnabled(enabled);
}

void ProgrammingWindow::CheckUsbProgrammerButton() {
  // setChecked emits no clicked signal, so UsbProgrammerClick does not run and the model is not
  // told a second time.
  usbProgrammerButton_->setChecked(true);  // emits no click
}

void ProgrammingWindow::SetProgressPosition(int position) {
  progressBar_->setValue(position);
}

void ProgrammingWindow::PostToUiThread(std::function<void()> task) {
  // Queued, so it never runs inline; tasks still queued when the window goes are dropped.
  postedTasks_.Post(std::move(task));
}

void ProgrammingWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window restored after minimising gets only a spontaneous show: no new showing.
  if (event->spontaneous()) return;
  activationPending_ = true;
  // Activation waits until the window is on screen, so its message box comes over it.
  QMetaObject::invokeMethod(
      this, [this] { Activate(); }, Qt::QueuedConnection);
}

void ProgrammingWindow::Activate() {
  // A queued Activate does nothing once the window has hidden again or another Activate has
  // already consumed the showing.
  if (!activationPending_ || !isVisible()) return;
  activationPending_ = false;
  model_.Open();
}

void ProgrammingWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (event->spontaneous()) return;  // minimised
  // Closing by any road (close box, Escape, done) hides the window.
  activationPending_ = false;
  // Every non-spontaneous hide closes the model. hideEvent clears the pending flag first, so a
  // queued Activate cannot reopen the model afterwards.
  model_.Close();
}

}  // namespace lumora
