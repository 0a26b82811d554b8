/*
 * Overrides one metric, the horizontal space around a tab's text, with 8 pixels; every other
 * metric comes from the wrapped style.
 */
#include "app/widgets/compact_tab_style.h"

namespace lumora {

namespace {
constexpr int kTabPadding = 8;  // both sides together
}  // namespace

int CompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (metric == PM_TabBarTabHSpace) return kTabPadding;
  return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace lumora
