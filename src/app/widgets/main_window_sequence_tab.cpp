/*
 * Builds the sequence page: the file buttons, one radio button for each effect mode, scene
 * navigation with its counter labels, scene add, delete, copy and paste, and the play and stop
 * pair, each wired to a MainWindow handler. The first effect mode and the stop button start
 * checked. The play and stop buttons share the exclusive playGroup_, which ShowPreviewRunning and
 * PlayOrStop work through.
 */
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/widgets/button_images.h"
#include "app/widgets/controls.h"
#include "app/widgets/main_window.h"
#include "main_window/effect_modes.h"

namespace lumora {

namespace {
// Font size for the current-scene label, the scene-count label and the colon between them.
constexpr int kCounterFontPixels = 16;
}  // namespace

void MainWindow::BuildSequenceTab(QWidget* page) {
  QGroupBox* groupBox2 =
      MakeGroupBox(page, QStringLiteral("GroupBox2"), {0, 8, 233, 49}, tr("Sekwencje"));
  // BuildFileOpening finds this button by the name SpeedButton19 and attaches the recent-files
  // menu to it.
  QToolButton* open = MakeSpeedButton(groupBox2, QStringLiteral("SpeedButton19"), {6, 16, 73, 22},
                                      {}, tr("Otwórz"));
  connect(open, &QToolButton::clicked, this, [this] { OpenSequence(); });
  QToolButton* save = MakeSpeedButton(groupBox2, QStringLiteral("SpeedButton20"), {84, 16, 73, 22},
                                      {}, tr("Zapisz"));
  connect(save, &QToolButton::clicked, this, [this] { SaveSequence(); });
  QToolButton* exportLine = MakeSpeedButton(groupBox2, QStringLiteral("SpeedButton21"),
                                            {162, 16, 65, 22}, {}, tr("Export"));
  connect(exportLine, &QToolButton::clicked, this, [this] { Export(); });

  QGroupBox* groupBox1 =
      MakeGroupBox(page, QStringLiteral("GroupBox1"), {16, 72, 209, 225}, tr("Sceny"));
  for (int i = 0; i < kEffectModes; ++i) {
    // Buttons are 64 px apart and named from RadioButton1 onward; their captions are
    // kEffectModeNames translated in the "effect mode" context.
    effectButtons_[i] = MakeRadioButton(
        groupBox1, QStringLiteral("RadioButton%1").arg(i + 1), {8 + 64 * i, 16, 57, 17},
        QCoreApplication::translate("effect mode", kEffectModeNames[i].data()));
  }
  effectButtons_[0]->setChecked(true);
  for (int i = 0; i < 3; ++i) {
    // Button i selects mode EffectNormal + i, the inverse of the index ShowEffectMode uses.
    connect(effectButtons_[i], &QRadioButton::clicked, this,
            [this, i] { EffectModeClick(EffectNormal + i); });
  }

  QToolButton* previous =
      MakeSpeedButton(groupBox1, QStringLiteral("SpeedButton15"), {41, 67, 26, 26},
                      LeftArrowImage(), {}, tr("Poprzednia scena"));
  connect(previous, &QToolButton::clicked, this, [this] { PreviousSceneClick(); });
  // Label20 holds the current scene and Label22 the count, read as "current : count";
  // ShowSceneCounters resizes both as their digits grow.
  currentSceneLabel_ = MakeLabel(groupBox1, QStringLiteral("Label20"), {78, 70},
                                 QStringLiteral("1"), kCounterFontPixels);
  MakeLabel(groupBox1, QStringLiteral("Label21"), {100, 69}, QStringLiteral(":"),
            kCounterFontPixels);
  sceneCountLabel_ = MakeLabel(groupBox1, QStringLiteral("Label22"), {110, 69}, QStringLiteral("1"),
                               kCounterFontPixels);
  QToolButton* next = MakeSpeedButton(groupBox1, QStringLiteral("SpeedButton16"), {135, 66, 26, 26},
                                      RightArrowImage(), {}, tr("Następna scena"));
  connect(next, &QToolButton::clicked, this, [this] { NextSceneClick(); });

  QToolButton* add = MakeSpeedButton(groupBox1, QStringLiteral("SpeedButton17"), {32, 107, 65, 25},
                                     PlusImage(), tr("Dodaj"));
  connect(add, &QToolButton::clicked, this, [this] { AddSceneClick(); });
  QToolButton* remove = MakeSpeedButton(groupBox1, QStringLiteral("SpeedButton18"),
                                        {108, 107, 65, 25}, BinImage(), tr("Usuń"));
  connect(remove, &QToolButton::clicked, this, [this] { DeleteSceneClick(); });
  QPushButton* copy =
      MakeButton(groupBox1, QStringLiteral("Button16"), {57, 136, 41, 25}, tr("kopiuj"));
  connect(copy, &QPushButton::clicked, this, [this] { CopyClick(); });
  QPushButton* paste =
      MakeButton(groupBox1, QStringLiteral("Button15"), {108, 136, 41, 25}, tr("wklej"));
  connect(paste, &QPushButton::clicked, this, [this] { PasteClick(); });

  playButton_ = MakeSpeedButton(groupBox1, QStringLiteral("SpeedButton22"), {72, 184, 28, 28},
                                PlayImage(), {}, tr("Odtwórz"));
  stopButton_ = MakeSpeedButton(groupBox1, QStringLiteral("SpeedButton23"), {104, 184, 28, 28},
                                StopImage(), {}, tr("Stop"));
  // Both buttons are checkable and share the exclusive playGroup_, so once stop is checked exactly
  // one of them shows as checked.
  for (QToolButton* button : {playButton_, stopButton_}) {
    button->setAutoRaise(true);
    button->setCheckable(true);
    playGroup_.addButton(button);
  }
  stopButton_->setChecked(true);
  // clicked fires on a mouse click or click() but not on setChecked, so ShowPreviewRunning does
  // not loop back into the model.
  connect(playButton_, &QToolButton::clicked, this, [this] { PlayClick(); });
  connect(stopButton_, &QToolButton::clicked, this, [this] { StopClick(); });
}

}  // namespace lumora
