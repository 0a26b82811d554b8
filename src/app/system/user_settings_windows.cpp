/*
 * Opens Lumora's per-user native settings, with fallbacks off so system-wide or organisation-wide
 * values are never read.
 */
#include "app/system/user_settings.h"

namespace lumora {

std::unique_ptr<QSettings> OpenUserSettings() {
  auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              QStringLiteral("Lumora"), QStringLiteral("Lumora"));
  settings->setFallbacksEnabled(false);
  return settings;
}

}  // namespace lumora
