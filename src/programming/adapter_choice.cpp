/*
 * Matches a value of LUMORA_ADAPTER against kAdapterForms with FormOf, then builds the adapter for
 * the matched kind: an in-memory virtual adapter, a virtual adapter writing into a directory that
 * is created and checked first, a TtyAdapter on a serial device, or a USB line from the caller's
 * factory. Every refusal comes back through Failure as an AdapterChoice with a null Adapter, a
 * problem code, the message with %1 filled in, and the marked reason and value kept apart so they
 * can be translated later.
 */
#include "programming/adapter_choice.h"

#include <filesystem>
#include <system_error>

#include "common/translation_mark.h"
#include "files/utf8_path.h"
#include "programming/adapters/serial_device.h"
#include "programming/adapters/tty_adapter.h"
#include "programming/virtual/virtual_adapter.h"

namespace lumora {

namespace {

constexpr std::string_view kNoDirectory =
    LUMORA_TR_NOOP("message", "LUMORA_ADAPTER: brak katalogu po \"virtual:\"");
constexpr std::string_view kDirectoryNotMade =
    LUMORA_TR_NOOP("message", "LUMORA_ADAPTER: nie można utworzyć katalogu \"%1\"");
constexpr std::string_view kDirectoryNotWritable =
    LUMORA_TR_NOOP("message", "LUMORA_ADAPTER: nie można zapisywać w katalogu \"%1\"");
constexpr std::string_view kNoUsbDriver =
    LUMORA_TR_NOOP("message", "LUMORA_ADAPTER: sterownik USB niedostępny");

AdapterChoice Failure(AdapterProblem problem, std::string_view reason,
                      std::string_view value = {}) {
  std::string error(reason);
  // Only the first "%1" is replaced; a reason without one is returned as it stands.
  if (const std::size_t mark = error.find("%1"); mark != std::string::npos) {
    error.replace(mark, 2, value);
  }
  return AdapterChoice{nullptr, problem, std::move(error), reason, std::string(value)};
}

AdapterChoice VirtualInto(std::string_view directoryText, UiLanguage reportLanguage) {
  if (directoryText.empty()) return Failure(AdapterProblem::NoDirectory, kNoDirectory);
  const std::filesystem::path directory = PathFromUtf8(directoryText);
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  // A path that exists as a file, not a directory, is refused here as well.
  if (error || !std::filesystem::is_directory(directory, error)) {
    return Failure(AdapterProblem::DirectoryNotMade, kDirectoryNotMade, directoryText);
  }
  auto adapter = std::make_unique<VirtualAdapter>(directory, reportLanguage);
  // Whether the directory can be written is judged by the adapter itself once it is made; on
  // refusal the adapter is dropped.
  if (!adapter->FilesOk()) {
    return Failure(AdapterProblem::DirectoryNotWritable, kDirectoryNotWritable, directoryText);
  }
  return AdapterChoice{std::move(adapter)};
}

// The form the value takes, with the rest of the value after its prefix.
const AdapterForm* FormOf(std::string_view value, std::string_view& rest) {
  for (const AdapterForm& form : kAdapterForms) {
    // The serial form of the other system is unknown here.
    if (form.Kind == AdapterKind::Serial && form.Keyword != kSerialAdapterPrefix) continue;
    // A form without an Argument must equal the value, and one with an Argument is a prefix. So
    // "virtual:out" is not "virtual", but it starts with "virtual:", which leaves "out" as rest.
    const bool whole = form.Argument.empty();
    // An empty value takes the first Usb form, with an empty rest.
    const bool unset = value.empty() && form.Kind == AdapterKind::Usb;
    if (unset || (whole ? value == form.Keyword : value.starts_with(form.Keyword))) {
      rest = unset ? value : value.substr(form.Keyword.size());
      return &form;
    }
  }
  return nullptr;
}

}  // namespace

AdapterChoice ChooseAdapter(std::string_view value, const UsbLineFactory& makeUsbLine,
                            UiLanguage reportLanguage) {
  std::string_view rest;
  const AdapterForm* form = FormOf(value, rest);
  if (form == nullptr) return Failure(AdapterProblem::UnknownValue, kUnknownAdapterValue, value);
  switch (form->Kind) {
    case AdapterKind::Usb:
      break;
    case AdapterKind::Virtual:
      return AdapterChoice{std::make_unique<VirtualAdapter>()};
    case AdapterKind::VirtualInto:
      return VirtualInto(rest, reportLanguage);
    case AdapterKind::Serial:
      // The device is looked for when the programming window opens, as a USB chip is.
      if (rest.empty()) return Failure(AdapterProblem::NoSerialDevice, kNoSerialDevice);
      return AdapterChoice{std::make_unique<TtyAdapter>(SerialDevicePath(rest))};
  }
  // The Usb case breaks out of the switch to here; a missing factory, or one returning null, gives
  // NoUsbDriver.
  std::unique_ptr<ProgrammerLine> adapter = makeUsbLine ? makeUsbLine() : nullptr;
  if (!adapter) return Failure(AdapterProblem::NoUsbDriver, kNoUsbDriver);
  return AdapterChoice{std::move(adapter)};
}

}  // namespace lumora
