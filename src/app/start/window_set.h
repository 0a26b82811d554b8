#pragma once

#include <memory>

#include "app/widgets/main_window.h"
#include "app/widgets/programming_window.h"
#include "app/widgets/qt_dialogs.h"
#include "app/widgets/qt_work_questions.h"
#include "app/widgets/ui_thread_broker.h"
#include "app/widgets/user_file_dialogs.h"
#include "app/widgets/work_keeper.h"
#include "programming/adapters/programmer_line.h"
#include "timer/realtime_broker.h"

namespace lumora {

// The program's windows as a user starts them: the main window, and the programming window
// with its timer, whose threads the desktop's real-time service may raise. The programming
// window and the link to that service are made when "Wyślij do sterownika" first needs them,
// so that the start neither builds nor keeps what it does not show. Made on the user-interface
// thread once the application exists.
class WindowSet {
 public:
  explicit WindowSet(std::unique_ptr<ProgrammerLine> adapter);

  MainWindow& Main() { return mainWindow_; }
  // Made at the first call.
  ProgrammingWindow& Programming();
  // Once the main window shows: the offer of work a Lumora that is gone left unsaved.
  void OfferLeftWork();

 private:
  // Kept for the programming window until it is made.
  std::unique_ptr<ProgrammerLine> adapter_;
  UserFileDialogs files_;
  QtMessageBoxes messages_;
  // Gives the programming timer a real-time class where the process may not take one; made
  // with the programming window, so that the start does not connect to the system bus.
  std::unique_ptr<RealtimeBroker> systemRealtime_;
  std::unique_ptr<UiThreadBroker> realtime_;
  MainWindow mainWindow_;
  // The close question and the recovery copy in the user's state folder.
  QtCloseQuestion closeQuestion_{&mainWindow_};
  WorkKeeper workKeeper_;
  // A child of the main window, so made after it and gone before it.
  std::unique_ptr<ProgrammingWindow> programmingWindow_;
};

}  // namespace lumora
