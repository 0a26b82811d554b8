#pragma once

#include <QString>

namespace lumora {

// The title of the main window and of every message box Lumora shows.
inline QString WindowTitle() {
  return QStringLiteral("Lumora");
}

}  // namespace lumora
