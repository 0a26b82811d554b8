#pragma once

#include <array>
#include <optional>
#include <string>

#include "common/dialogs.h"
#include "main_window/main_window_view.h"

namespace lumora {

// The main window's widgets where no window is shown, for running its logic on the command
// line and in the benchmarks: the view shows nothing, and a file dialog answers the path it
// was given (as a cancel when it was given none).
class SilentWindow : public MainWindowView {
 public:
  void ShowCell(int, CellColour) override {}
  void ShowSceneCounters(int, int) override {}
  void ShowEffectMode(int) override {}
  void ShowPreviewRunning(bool) override {}
  void ShowProgramSlots(const std::array<CellColour, kPrograms>&) override {}
  void ShowAutoPanels(const std::array<CellColour, kAutoPrograms>&) override {}
  void ShowAutoValues(int, int, int) override {}
  void SetAutoSpinners(int, int, int) override {}
  void ShowMemoryUse(int) override {}
};

class AnsweringDialogs : public FileDialogs {
 public:
  std::optional<std::string> GetOpenFileName(FileKind) override { return answer; }
  std::optional<std::string> GetSaveFileName(FileKind) override { return answer; }
  std::optional<std::string> answer;
};

}  // namespace lumora
