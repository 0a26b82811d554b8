#pragma once

#include <QColor>

#include "common/scene.h"

namespace lumora {

// Only the widgets see a QColor.
inline QColor ToQColor(CellColour colour) {
  const Rgb rgb = RgbOf(colour);
  return QColor(rgb.Red, rgb.Green, rgb.Blue);
}

}  // namespace lumora
