#pragma once

#include <array>
#include <string_view>

#include "common/translation_mark.h"

namespace lumora {

// The preview's effect modes, as sequence files and the program table store them. A file may
// hold any other number: the preview then has no step for it and the window checks no mode.
inline constexpr int EffectNormal = 1;
inline constexpr int EffectWave1 = 2;  // "fala1": cells enter one by one along the chain
inline constexpr int EffectWave2 = 3;  // "fala2": tubes scroll in from tube 16
inline constexpr int kEffectModes = EffectWave2 - EffectNormal + 1;

constexpr bool IsEffectMode(int mode) {
  return mode >= EffectNormal && mode <= EffectWave2;
}

// The modes' names, at mode - EffectNormal: the command line shows them as they are, the
// window's radio buttons translated under the context "effect mode".
inline constexpr std::array<std::string_view, kEffectModes> kEffectModeNames = {
    LUMORA_TR_NOOP("effect mode", "normal"), LUMORA_TR_NOOP("effect mode", "fala1"),
    LUMORA_TR_NOOP("effect mode", "fala2")};

// The name of a mode for which IsEffectMode holds.
constexpr std::string_view EffectModeName(int mode) {
  return kEffectModeNames[mode - EffectNormal];
}

}  // namespace lumora
