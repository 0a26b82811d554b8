#pragma once

namespace lumora {

// The main window's beat: every 100 ms the preview steps one frame and the display is
// refreshed, so the preview runs at 10 frames a second wherever it is shown.
inline constexpr int kBeatMs = 100;

}  // namespace lumora
