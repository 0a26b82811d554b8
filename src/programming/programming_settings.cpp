/*
 * Turns the programming window's control events into the values a packet needs: each spinner
 * position is clamped and stored, then the derived atomic fields are updated. SoloProgram depends
 * on which radio button is chosen, so both radio choices and both program spinners recompute it.
 */
#include "programming/programming_settings.h"

#include <algorithm>

namespace lumora {

PacketSettings ProgrammingSettings::ForPacket() const {
  const std::int32_t address = targetAddress_;
  // One load of targetAddress_ feeds both bytes; address 300 gives high byte 1 and low byte 44.
  return {soloProgram_, soloSpeed_, tubeCount_, HighByte(address), LowByte(address)};
}

int ProgrammingSettings::Store(Spinner spinner, int position) {
  const SpinnerRange& range = kSpinnerRanges[Index(spinner)];
  // Positions are clamped to the spinner's bounds; an address of 600 is stored as 504.
  return positions_[Index(spinner)] = std::clamp(position, range.Min, range.Max);
}

void ProgrammingSettings::UpdateSoloProgram() {
  // DMX program k gives k - 1; auto program k gives kPrograms + k - 1, after all the DMX programs.
  soloProgram_ = static_cast<std::uint8_t>(autoChosen_ ? kPrograms + Position(Spinner::Auto) - 1
                                                       : Position(Spinner::Program) - 1);
}

void ProgrammingSettings::ChooseAllControllers() {
  addressChosen_ = false;
  targetAddress_ = 0;
}

void ProgrammingSettings::ChooseAddress() {
  addressChosen_ = true;
  targetAddress_ = Position(Spinner::Address);
}

int ProgrammingSettings::StepAddress(int position) {
  const int address = Store(Spinner::Address, position);
  // A disabled spinner cannot step; should one arrive anyway, "all controllers" stays.
  if (addressChosen_) targetAddress_ = address;
  // Auto-repeat steps 1, 1, then 10 until the mouse is released.
  const int step = fastStep_ ? kAddressFastStep : kAddressStep;
  fastStep_ = true;
  return step;
}

int ProgrammingSettings::ReleaseAddressSpinner() {
  fastStep_ = false;
  return kAddressStep;
}

void ProgrammingSettings::ChooseProgram() {
  autoChosen_ = false;
  UpdateSoloProgram();
}

void ProgrammingSettings::ChooseAuto() {
  autoChosen_ = true;
  UpdateSoloProgram();
}

// Only the spinner of the chosen radio button decides SoloProgram.
void ProgrammingSettings::StepProgram(int position) {
  Store(Spinner::Program, position);
  UpdateSoloProgram();
}

void ProgrammingSettings::StepAuto(int position) {
  Store(Spinner::Auto, position);
  UpdateSoloProgram();
}

void ProgrammingSettings::StepSpeed(int position) {
  // Speed positions 1..32 are sent as 0..31; the initial position 20 matches soloSpeed_'s starting
  // 19.
  soloSpeed_ = static_cast<std::uint8_t>(Store(Spinner::Speed, position) - 1);
}

void ProgrammingSettings::StepTubes(int position) {
  tubeCount_ = static_cast<std::uint8_t>(Store(Spinner::Tubes, position));
}

}  // namespace lumora
