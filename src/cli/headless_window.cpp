/*
 * Drives MainWindowModel's file commands by putting a path into the answering dialogs before each
 * command and clearing it afterwards; a command succeeds when it showed no new message.
 */
#include "cli/headless_window.h"

namespace lumora::cli {

// model_ is declared last, so the three members it is given are built before it.
HeadlessWindow::HeadlessWindow() : model_(view_, dialogs_, messages_) {
  model_.Start();
}

template <typename Command>
bool HeadlessWindow::WithPath(const std::string& path, Command command) {
  const std::size_t before = messages_.shown.size();
  dialogs_.answer = path;
  command();
  // Cleared so that a later dialog does not answer with this path.
  dialogs_.answer.reset();
  // Counts only the messages this command added.
  return messages_.shown.size() == before;
}

bool HeadlessWindow::OpenProject(const std::string& path) {
  return WithPath(path, [this] { model_.OpenProject(); });
}

bool HeadlessWindow::OpenSequence(const std::string& path) {
  return WithPath(path, [this] { model_.OpenSequence(); });
}

bool HeadlessWindow::SaveFullListing(const std::string& path) {
  return WithPath(path, [this] { model_.SaveFullListing(); });
}

bool HeadlessWindow::ExportSequence(const std::string& path) {
  return WithPath(path, [this] { model_.ExportSequence(); });
}

bool HeadlessWindow::BuildControllerImage(const std::string& tableFile) {
  model_.Output().SetTableFile(tableFile);
  model_.Output().BuildControllerImage();
  // Judged by whether the image is ready, not by messages.
  return model_.Output().ImageReady();
}

}  // namespace lumora::cli
