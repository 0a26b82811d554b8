/*
 * Copies argv after the program name; with argc of 0 the copy is empty.
 */
#include "app/command_line/program_arguments.h"

#include <algorithm>

namespace lumora {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return {argv + std::min(argc, 1), argv + argc};
}

}  // namespace lumora
