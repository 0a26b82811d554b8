/*
 * Builds the controller configuration page: project open and save buttons, a grid of program
 * squares, the automatic-program squares with the settings box that two buttons show and hide, the
 * memory gauge and the listing buttons, each wired to a MainWindow handler. Each square carries
 * its 1-based number as a tag, which the mouse handlers pass to the model. The automatic settings'
 * spinners and value labels are made in a loop from a table, stored into the named members
 * afterwards, then connected.
 */
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "app/widgets/controls.h"
#include "app/widgets/main_window.h"
#include "app/widgets/panel.h"
#include "app/widgets/up_down.h"

namespace lumora {

namespace {

// Squares are 25 px wide but stepped 24 px apart, so neighbours overlap by one pixel.
constexpr int kSquare = 25;
constexpr int kProgramColumns = 8;
// Program squares are named from Panel164 onward and automatic squares from Panel220 onward.
constexpr int kFirstProgramPanel = 164;
constexpr int kFirstAutoPanel = 220;

// One of the three value columns of the automatic programs: title, display box, spinner.
struct AutoValueColumn {
  // title is a translation key passed to tr when the page is built; the other strings are object
  // names.
  const char* title;
  const char* titleLabel;
  const char* box;
  const char* valueLabel;
  const char* upDown;
  AutoValue value;
};

// QT_TRANSLATE_NOOP only marks the titles under the lumora::MainWindow context; tr(column.title)
// in BuildAutoPrograms looks them up in that same context.
constexpr AutoValueColumn kAutoColumns[] = {
    {QT_TRANSLATE_NOOP("lumora::MainWindow", "Prg Start"), "Label3", "Panel161", "Label2",
     "UpDown1", AutoValue::Start},
    {QT_TRANSLATE_NOOP("lumora::MainWindow", "Prg End"), "Label6", "Panel162", "Label4", "UpDown2",
     AutoValue::End},
    {QT_TRANSLATE_NOOP("lumora::MainWindow", "Prg Loop"), "Label7", "Panel163", "Label5", "UpDown3",
     AutoValue::Loop},
};

}  // namespace

void MainWindow::BuildConfigTab(QWidget* page) {
  // BuildFileOpening finds this button by the name SpeedButton9, so renaming it breaks the
  // recent-files menu.
  QToolButton* openProject = MakeSpeedButton(page, QStringLiteral("SpeedButton9"), {4, 8, 105, 25},
                                             {}, tr("Otwórz projekt"));
  connect(openProject, &QToolButton::clicked, this, [this] { OpenProject(); });
  QToolButton* saveProject = MakeSpeedButton(page, QStringLiteral("SpeedButton12"),
                                             {120, 8, 105, 25}, {}, tr("Zapisz projekt"));
  connect(saveProject, &QToolButton::clicked, this, [this] { SaveProject(); });
  // Label8 and Label9 exist only hidden; ShowMemoryUse still writes usedScenesLabel_.
  MakeLabel(page, QStringLiteral("Label8"), {128, 32}, tr("Liczba Scen"))->hide();
  usedScenesLabel_ = MakeLabel(page, QStringLiteral("Label9"), {192, 32}, QStringLiteral("Label9"));
  usedScenesLabel_->hide();
  MakeSpeedButton(page, QStringLiteral("SpeedButton13"), {216, 192, 49, 22}, {},
                  tr("Wyślij do sterownika"))
      ->hide();

  QGroupBox* groupBox3 =
      MakeGroupBox(page, QStringLiteral("GroupBox3"), {12, 45, 209, 420}, tr("Programy DMX"));
  for (int k = 1; k <= kPrograms; ++k) {
    // With 8 columns, k = 10 gives column 1 and row 1, so the square lands at (32, 48) and is
    // named Panel173.
    const int column = (k - 1) % kProgramColumns;
    const int row = (k - 1) / kProgramColumns;
    Panel* square = MakePanel(groupBox3, QStringLiteral("Panel%1").arg(kFirstProgramPanel + k - 1),
                              {8 + 24 * column, 16 + 32 * row, kSquare, kSquare},
                              QString::number(k), tr("Program %1").arg(k));
    // The tag keeps the 1-based number the model receives, while programSquares_ is indexed from
    // 0.
    square->SetTag(k);
    programSquares_[k - 1] = square;
    connect(square, &Panel::MouseDown, this,
            [this, square](Qt::MouseButton button) { ProgramSquareMouseDown(square, button); });
  }
  BuildAutoPrograms(groupBox3);

  memoryGauge_ = new QProgressBar(groupBox3);
  Place(memoryGauge_, QStringLiteral("ProgressBar1"), {8, 352, 193, 16},
        tr("Zajętość pamięci sterownika"));
  // ShowMemoryUse fills this gauge with the used-scene count, in the same unit as StoreCapacity.
  memoryGauge_->setRange(0, StoreCapacity);
  memoryGauge_->setValue(0);
  memoryGauge_->setTextVisible(false);
  QToolButton* send = MakeSpeedButton(groupBox3, QStringLiteral("SpeedButton14"),
                                      {37, 382, 131, 27}, {}, tr("Wyślij do sterownika"));
  connect(send, &QToolButton::clicked, this, [this] { SendToController(); });

  QPushButton* saveTablePrograms =
      MakeButton(page, QStringLiteral("Button6"), {216, 72, 75, 25}, tr("save tab prg"));
  connect(saveTablePrograms, &QPushButton::clicked, this, [this] { SaveProgramListing(); });
  // The three listing buttons are connected but hidden; only Button19 (save all) stays visible.
  saveTablePrograms->hide();
  QPushButton* saveTableScenes =
      MakeButton(page, QStringLiteral("Button7"), {224, 104, 75, 25}, tr("save tab sc_prg"));
  connect(saveTableScenes, &QPushButton::clicked, this, [this] { SaveSceneListing(); });
  saveTableScenes->hide();
  QPushButton* saveTableAuto =
      MakeButton(page, QStringLiteral("Button2"), {216, 224, 75, 25}, tr("save tab auto"));
  connect(saveTableAuto, &QPushButton::clicked, this, [this] { SaveAutoListing(); });
  saveTableAuto->hide();
  QPushButton* saveAll =
      MakeButton(page, QStringLiteral("Button19"), {228, 425, 75, 25}, tr("save all"));
  connect(saveAll, &QPushButton::clicked, this, [this] { SaveFullListing(); });
}

void MainWindow::BuildAutoPrograms(QWidget* groupBox3) {
  QGroupBox* groupBox4 = MakeGroupBox(groupBox3, QStringLiteral("GroupBox4"), {8, 240, 189, 105},
                                      tr("Programy DMX Auto"));
  // The two buttons lie under the squares and the settings' group, so they are created first.
  QPushButton* show = MakeButton(groupBox4, QStringLiteral("Button80"), {8, 32, kSquare, kSquare},
                                 QStringLiteral("1"));
  connect(show, &QPushButton::clicked, this, [this] { ShowAutoSettings(); });
  QPushButton* hide = MakeButton(groupBox4, QStringLiteral("Button81"), {32, 32, kSquare, kSquare},
                                 QStringLiteral("2"));
  connect(hide, &QPushButton::clicked, this, [this] { HideAutoSettings(); });

  for (int k = 1; k <= kAutoPrograms; ++k) {
    // The automatic squares sit in one row; k = 3 gives x = 56 and the name Panel222.
    Panel* square = MakePanel(groupBox4, QStringLiteral("Panel%1").arg(kFirstAutoPanel + k - 1),
                              {8 + 24 * (k - 1), 16, kSquare, kSquare}, QString::number(k),
                              tr("Program automatyczny %1").arg(k));
    square->SetTag(k);
    autoSquares_[k - 1] = square;
    connect(square, &Panel::MouseDown, this, [this, square] { AutoSquareMouseDown(square); });
  }

  // GroupBox5 starts at y 40, inside the buttons' 32..57 band; it is the box ShowAutoSettings and
  // HideAutoSettings show and hide.
  autoSettings_ = MakeGroupBox(groupBox4, QStringLiteral("GroupBox5"), {8, 40, 169, 57}, {});
  autoSettings_->setAccessibleName(tr("Ustawienia programu automatycznego"));
  autoSettings_->setAutoFillBackground(true);  // covers the two buttons beneath
  UpDown* upDowns[3] = {};
  QLabel* values[3] = {};
  for (int i = 0; i < 3; ++i) {
    const AutoValueColumn& column = kAutoColumns[i];
    // Columns step 54 px, so left is 6, 60 and 114; each box is 33 px wide and its spinner sits
    // just right of it, at left + 33.
    const int left = 6 + 54 * i;
    const QString title = tr(column.title);
    MakeLabel(autoSettings_, QString::fromLatin1(column.titleLabel), {left, 8}, title);
    Panel* box = MakePanel(autoSettings_, QString::fromLatin1(column.box), {left, 26, 33, 21}, {},
                           tr("Wartość %1").arg(title));
    box->SetColour(colour::White);
    // The value label is a child of the white box, sized to it and centred; it reads "1" until
    // ShowAutoValues writes to it.
    values[i] = new QLabel(QStringLiteral("1"), box);
    values[i]->setObjectName(QString::fromLatin1(column.valueLabel));
    values[i]->setGeometry(box->rect());
    values[i]->setAlignment(Qt::AlignCenter);
    // Each spinner's bounds come from RangeOf for that column's value.
    const AutoValueRange range = RangeOf(column.value);
    upDowns[i] = MakeUpDown(autoSettings_, QString::fromLatin1(column.upDown),
                            {left + 33, 24, 18, 25}, range.Min, range.Max, title);
  }
  // Members are taken from the arrays in the table's order Start, End, Loop, so reordering
  // kAutoColumns would swap them.
  autoStartLabel_ = values[0];
  autoEndLabel_ = values[1];
  autoLoopLabel_ = values[2];
  autoStartSpinner_ = upDowns[0];
  autoEndSpinner_ = upDowns[1];
  autoLoopSpinner_ = upDowns[2];
  // Each Clicked reaches a handler that reads that spinner's Position and passes it to the model.
  connect(autoStartSpinner_, &UpDown::Clicked, this, [this] { AutoStartChanged(); });
  connect(autoEndSpinner_, &UpDown::Clicked, this, [this] { AutoEndChanged(); });
  connect(autoLoopSpinner_, &UpDown::Clicked, this, [this] { AutoLoopChanged(); });
}

}  // namespace lumora
