#include "programming/virtual/report_files.h"

#include <string>
#include <string_view>

#include "files/atomic_save.h"
#include "files/utf8_path.h"
#include "programming/virtual/receiver_report.h"

namespace lumora {

bool ReportFiles::Save(const ReceivedTransfer& received) const {
  const std::string report = FormatReceiverReport(received, language_);
  // Whole or not at all, and never into a pipe or device put in their place.
  const bool reportOk = SaveFileAtomically(Utf8Of(directory_ / "report.txt"), report);
  const bool imageOk =
      SaveFileAtomically(Utf8Of(directory_ / "image.bin"),
                         std::string_view(reinterpret_cast<const char*>(received.Image.data()),
                                          received.Image.size()));
  return reportOk && imageOk;
}

}  // namespace lumora
