#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/command_line/command_line.h"
#include "app/command_line/parent_console.h"
#include "app/command_line/program_arguments.h"
#include "app/start/qt_defaults.h"
#include "app/start/window_set.h"
#include "app/widgets/translation.h"
#include "app/widgets/window_title.h"
#include "programming/adapter_choice.h"
#include "programming/adapters/system_usb_line.h"

namespace {

void ShowStartError(const QString& text) {
  QMessageBox::critical(nullptr, lumora::WindowTitle(), text);
}

}  // namespace

int main(int argc, char* argv[]) {
  // --help and --version answer without a display; a wrong argument ends here with code 2.
  lumora::UseParentConsole();
  lumora::CommandLineAnswer run;
  if (const auto exitCode = lumora::AnswerCommandLine(lumora::ProgramArguments(argc, argv),
                                                      std::cout, std::cerr, &run)) {
    return *exitCode;
  }
  lumora::ChooseQtDefaults();
  QApplication application(argc, argv);
  // Lets the desktop match the windows to the installed menu entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("lumora"));
  try {
    // --lang, else LUMORA_LANG, else the user's languages choose the windows' language.
    // The virtual controller writes its report in the windows' language.
    const char* languageValue = std::getenv("LUMORA_LANG");
    const lumora::UiLanguage uiLanguage = lumora::ChooseUiLanguage(
        run.Language, languageValue ? languageValue : "", lumora::SystemUiLanguages());
    lumora::UseLanguage(uiLanguage);
    // LUMORA_ADAPTER picks the programming adapter, one of kAdapterForms.
    const char* adapterValue = std::getenv("LUMORA_ADAPTER");
    lumora::AdapterChoice choice = lumora::ChooseAdapter(adapterValue ? adapterValue : "",
                                                         lumora::MakeSystemUsbLine, uiLanguage);
    if (!choice.Adapter) {
      ShowStartError(lumora::TranslatedMessage(choice.Reason, choice.Value));
      return lumora::kExitUsage;
    }
    lumora::WindowSet windows(std::move(choice.Adapter));
    windows.Main().show();
    windows.OfferLeftWork();
    // The files given open once the window is up, so that a message about one stands over it.
    QTimer::singleShot(0, &windows.Main(), [&windows, &run] {
      windows.Main().OpenGivenFiles({run.Project, run.Sequence});
    });
    return QApplication::exec();
  } catch (const std::exception& error) {
    ShowStartError(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowStartError(QString());
  }
  return 1;
}
