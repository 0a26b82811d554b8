/*
 * Builds the main window's two tool panels: one holding pencil and brush as checkable buttons in
 * toolGroup_, and one holding a checkable swatch for each kPalette entry in paletteGroup_. Every
 * button gets a "SpeedButtonN" object name, and BuildShortcuts finds the buttons by those names,
 * so these buttons must exist before the shortcuts are built. The pencil and the first swatch
 * start checked.
 */
#include <QToolButton>

#include "app/widgets/button_images.h"
#include "app/widgets/controls.h"
#include "app/widgets/main_window.h"
#include "app/widgets/panel.h"

namespace lumora {

namespace {

constexpr int kToolLeft = 4;
constexpr int kToolWidth = 35;
constexpr int kToolHeight = 34;
constexpr int kPaletteTop = 5;
constexpr int kPaletteStep = 32;

const char* const kPaletteNames[] = {
    QT_TRANSLATE_NOOP("lumora::MainWindow", "Kolor czarny"),
    QT_TRANSLATE_NOOP("lumora::MainWindow", "Kolor czerwony"),
    QT_TRANSLATE_NOOP("lumora::MainWindow", "Kolor zielony"),
    QT_TRANSLATE_NOOP("lumora::MainWindow", "Kolor niebieski"),
    QT_TRANSLATE_NOOP("lumora::MainWindow", "Kolor żółty"),
    QT_TRANSLATE_NOOP("lumora::MainWindow", "Kolor purpurowy"),
    QT_TRANSLATE_NOOP("lumora::MainWindow", "Kolor błękitny"),
    QT_TRANSLATE_NOOP("lumora::MainWindow", "Kolor biały"),
};
// Keeps one name per palette colour, in the same order, so adding a colour without a name fails to
// compile.
static_assert(std::size(kPaletteNames) == kPalette.size());

}  // namespace

void MainWindow::BuildTools() {
  Panel* panel17 = MakePanel(this, QStringLiteral("Panel17"), {0, 32, 43, 73}, {}, tr("Narzędzia"));
  QToolButton* pencil =
      MakeSpeedButton(panel17, QStringLiteral("SpeedButton11"),
                      {kToolLeft, 3, kToolWidth, kToolHeight}, PencilImage(), {}, tr("Ołówek"));
  QToolButton* brush =
      MakeSpeedButton(panel17, QStringLiteral("SpeedButton10"),
                      {kToolLeft, 36, kToolWidth, kToolHeight}, BrushImage(), {}, tr("Pędzel"));
  // QButtonGroup is exclusive by default, so checking one tool unchecks the other.
  for (QToolButton* tool : {pencil, brush}) {
    tool->setCheckable(true);
    toolGroup_.addButton(tool);
  }
  pencil->setChecked(true);
  connect(pencil, &QToolButton::clicked, this, [this] { PencilClick(); });
  connect(brush, &QToolButton::clicked, this, [this] { BrushClick(); });

  Panel* panel227 =
      MakePanel(this, QStringLiteral("Panel227"), {0, 112, 43, 273}, {}, tr("Paleta kolorów"));
  // Swatch i sits at top 5 + 32 * i and is named SpeedButton(i + 1). For example, i = 7 gives y
  // 229 and SpeedButton8, which the key 8 clicks.
  for (int i = 0; i < static_cast<int>(kPalette.size()); ++i) {
    QToolButton* swatch =
        MakeSpeedButton(panel227, QStringLiteral("SpeedButton%1").arg(i + 1),
                        {kToolLeft, kPaletteTop + kPaletteStep * i, kToolWidth, kToolHeight},
                        SwatchImage(kPalette[i]), {}, tr(kPaletteNames[i]));
    swatch->setIconSize({20, 20});
    swatch->setCheckable(true);
    // The id is the palette index, so idClicked hands PaletteClick the index into kPalette.
    paletteGroup_.addButton(swatch, i);
  }
  paletteGroup_.button(0)->setChecked(true);
  connect(&paletteGroup_, &QButtonGroup::idClicked, this,
          [this](int paletteIndex) { PaletteClick(paletteIndex); });
}

}  // namespace lumora
