/*
 * Qt message boxes for two cases: closing with unsaved work, and recovering work that was never
 * saved. Each box is modal over window_ and titled with WindowTitle(). Its buttons carry object
 * names, and the answer is decided by comparing clickedButton with those buttons after exec
 * returns.
 */
#include "app/widgets/qt_work_questions.h"

#include <QDir>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "app/widgets/window_title.h"

namespace lumora {

namespace {

// A message box is as wide as its first line and its buttons, and folds its further text to
// that: a short question gets room for a few lines of explanation.
void MakeRoomForTheExplanation(QMessageBox& box) {
  // A new bottom row spanning every column holds a spacer 64 average characters wide, which widens
  // the box and so the width its informative text wraps to. A layout that is not a grid leaves the
  // box as it is.
  constexpr int kCharacters = 64;
  auto* layout = qobject_cast<QGridLayout*>(box.layout());
  if (!layout) return;
  layout->addItem(new QSpacerItem(box.fontMetrics().averageCharWidth() * kCharacters, 0),
                  layout->rowCount(), 0, 1, layout->columnCount());
}

}  // namespace

CloseAnswer QtCloseQuestion::Ask(UnsavedWork unsaved) {
  QMessageBox box(QMessageBox::Warning, WindowTitle(), QString(), QMessageBox::NoButton, window_);
  QString save;
  if (unsaved.Sequence && unsaved.Project) {
    box.setText(tr("Zapisać zmiany sekwencji i projektu przed zamknięciem?"));
    save = tr("Zapisz oba");
  } else if (unsaved.Sequence) {
    box.setText(tr("Zapisać zmiany sekwencji przed zamknięciem?"));
    save = tr("Zapisz sekwencję");
  } else {
    box.setText(tr("Zapisać zmiany projektu przed zamknięciem?"));
    save = tr("Zapisz projekt");
  }
  box.setInformativeText(tr("Niezapisane zmiany zostaną utracone."));
  QPushButton* saveButton = box.addButton(save, QMessageBox::AcceptRole);
  saveButton->setObjectName(QStringLiteral("save"));
  QPushButton* dontSave = box.addButton(tr("Nie zapisuj"), QMessageBox::DestructiveRole);
  dontSave->setObjectName(QStringLiteral("dontSave"));
  QPushButton* cancel = box.addButton(tr("Anuluj"), QMessageBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancel"));
  // Enter saves and Escape cancels.
  box.setDefaultButton(saveButton);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == saveButton) return CloseAnswer::Save;
  if (box.clickedButton() == dontSave) return CloseAnswer::DontSave;
  // Any other way out, including the close box, which counts as the escape button, gives Cancel.
  return CloseAnswer::Cancel;
}

bool QtRecoveryQuestions::OfferRestore() {
  QMessageBox box(QMessageBox::Question, WindowTitle(), tr("Przywrócić niezapisaną pracę?"),
                  QMessageBox::NoButton, window_);
  box.setInformativeText(
      tr("Lumora zakończyła się bez zapisania zmian. Ctrl+Z cofa "
         "przywrócenie; odrzucona praca zostanie usunięta."));
  QPushButton* restore = box.addButton(tr("Przywróć"), QMessageBox::AcceptRole);
  restore->setObjectName(QStringLiteral("restore"));
  QPushButton* discard = box.addButton(tr("Odrzuć"), QMessageBox::DestructiveRole);
  discard->setObjectName(QStringLiteral("discard"));
  box.setDefaultButton(restore);
  MakeRoomForTheExplanation(box);
  box.exec();
  // A box gone without an answer loses nothing: the work comes back, undoable.
  return box.clickedButton() != discard;
}

void QtRecoveryQuestions::ReportDamaged(const std::string& folder) {
  QMessageBox box(QMessageBox::Warning, WindowTitle(),
                  tr("Kopii niezapisanej pracy nie da się odczytać."), QMessageBox::Ok, window_);
  // The folder is shown with the platform's own separators.
  box.setInformativeText(tr("Odłożono ją do folderu %1.")
                             .arg(QDir::toNativeSeparators(QString::fromStdString(folder))));
  MakeRoomForTheExplanation(box);
  box.exec();
}

}  // namespace lumora
