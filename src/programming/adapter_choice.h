#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/ui_language.h"
#include "programming/adapters/programmer_line.h"

namespace lumora {

// What a value of LUMORA_ADAPTER chooses.
enum class AdapterKind { Usb, Virtual, VirtualInto, Serial };

// One form of the values of LUMORA_ADAPTER (lumora-cli's --adapter takes the same), with its
// help: the parser and the help texts of both programs read these.
struct AdapterForm {
  AdapterKind Kind;
  // The whole value; with an Argument, the prefix that comes before it.
  std::string_view Keyword;
  // What the help calls the rest of the value after the prefix; empty for a whole value.
  std::string_view Argument;
  // The one system whose build takes the form ("Linux", "Windows"); empty for every system.
  std::string_view System;
  // What the form chooses, in lines of the help.
  std::string_view Help;
};

// The forms, in the order the help lists them. An unset variable chooses as "usb" does.
inline constexpr AdapterForm kAdapterForms[] = {
    {AdapterKind::Usb, "usb", "", "",
     "an FTDI USB chip, driven through libftdi1 (on Windows\n"
     "through the chip maker's D2XX driver)"},
    {AdapterKind::Virtual, "virtual", "", "",
     "a virtual programmer and controller, in memory only"},
    {AdapterKind::VirtualInto, "virtual:", "DIR", "",
     "the same, writing its report, image and wire log into DIR"},
    {AdapterKind::Serial, "tty:", "PATH", "Linux",
     "the serial device PATH through the kernel's driver,\n"
     "for any USB-serial adapter that does 250,000 baud"},
    {AdapterKind::Serial, "com:", "PORT", "Windows",
     "the COM port PORT (COM3) through the adapter\n"
     "maker's serial driver"},
};

// The form as the help writes it: "virtual:DIR".
inline std::string AdapterFormName(const AdapterForm& form) {
  return std::string(form.Keyword) + std::string(form.Argument);
}

// Makes the real USB backend; the application supplies it, so the logic here never
// links the USB library.
using UsbLineFactory = std::function<std::unique_ptr<ProgrammerLine>()>;

// Why a value of LUMORA_ADAPTER gives no adapter.
enum class AdapterProblem {
  None,
  NoDirectory,           // "virtual:" with nothing after it
  DirectoryNotMade,      // the folder Value could not be made
  DirectoryNotWritable,  // the folder Value cannot be written
  NoUsbDriver,           // the USB backend is not there
  NoSerialDevice,        // the serial prefix with nothing after it
  UnknownValue,          // Value is none of the adapters
};

// The adapter to use, or, when Adapter is null, a message saying why there is none.
struct AdapterChoice {
  std::unique_ptr<ProgrammerLine> Adapter;
  AdapterProblem Problem = AdapterProblem::None;
  // The message: Reason with %1 standing for Value.
  std::string Error = {};
  // The message as marked for translation (context "message"), and the value it names.
  std::string_view Reason = {};
  std::string Value = {};
};

// Chooses the adapter from the value of LUMORA_ADAPTER (the caller reads the variable;
// unset is passed as empty), by kAdapterForms: usb -> makeUsbLine(); virtual -> a
// VirtualAdapter without files; virtual:DIR -> a VirtualAdapter writing into DIR, created if
// missing; the serial form of this system -> a TtyAdapter on the serial device. A virtual
// controller writes its report in reportLanguage.
AdapterChoice ChooseAdapter(std::string_view value, const UsbLineFactory& makeUsbLine,
                            UiLanguage reportLanguage = UiLanguage::Polish);

}  // namespace lumora
