#include <QDir>
#include <QStandardPaths>

#include "app/system/state_folder.h"

namespace lumora {

// The XDG base directories' state home; Qt names it only from 6.7 on. A relative value is
// ignored, as the XDG base directory rules have it.
std::string UserStateFolder() {
  QString home = qEnvironmentVariable("XDG_STATE_HOME");
  if (!QDir::isAbsolutePath(home)) {
    home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) +
           QStringLiteral("/.local/state");
  }
  return (home + QStringLiteral("/lumora")).toStdString();
}

}  // namespace lumora
