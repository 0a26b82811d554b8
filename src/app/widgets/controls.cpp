/*
 * Each builder makes its control as a child of the parent, so Qt frees it with the parent, sets
 * its content, and then goes through Place for the object name, geometry and accessible name.
 */
#include "app/widgets/controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "app/widgets/panel.h"
#include "app/widgets/up_down.h"

namespace lumora {

void Place(QWidget* control, const QString& name, QRect place, const QString& accessibleName) {
  control->setObjectName(name);
  control->setGeometry(place);
  // An empty name leaves whatever accessible name the control already has.
  if (!accessibleName.isEmpty()) control->setAccessibleName(accessibleName);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, QPoint place, const QString& text,
                  int fontPixels) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  // Only the pixel size changes; the family and style stay those of the label's inherited font.
  if (fontPixels > 0) {
    QFont font = label->font();
    font.setPixelSize(fontPixels);
    label->setFont(font);
  }
  // adjustSize comes after the font and text are set, so the size fits them.
  label->move(place);
  label->adjustSize();
  return label;
}

bool SetLabelText(QLabel* label, const QString& text) {
  if (label->text() == text) return false;
  label->setText(text);
  return true;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, QRect place, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  // The caption doubles as the accessible name.
  Place(button, name, place, caption);
  return button;
}

QRadioButton* MakeRadioButton(QWidget* parent, const QString& name, QRect place,
                              const QString& caption) {
  auto* button = new QRadioButton(caption, parent);
  Place(button, name, place, caption);
  return button;
}

QGroupBox* MakeGroupBox(QWidget* parent, const QString& name, QRect place, const QString& title) {
  auto* group = new QGroupBox(title, parent);
  Place(group, name, place, title);
  return group;
}

Panel* MakePanel(QWidget* parent, const QString& name, QRect place, const QString& caption,
                 const QString& accessibleName) {
  auto* panel = new Panel(parent);
  panel->SetCaption(caption);
  // An empty accessible name falls back to the caption.
  Place(panel, name, place, accessibleName.isEmpty() ? caption : accessibleName);
  return panel;
}

UpDown* MakeUpDown(QWidget* parent, const QString& name, QRect place, int minimum, int maximum,
                   const QString& accessibleName) {
  auto* upDown = new UpDown(parent);
  // The range is set before the position, so the position starts at the minimum of the new range.
  upDown->SetRange(minimum, maximum);
  upDown->SetPosition(minimum);
  Place(upDown, name, place, accessibleName);
  return upDown;
}

QToolButton* MakeSpeedButton(QWidget* parent, const QString& name, QRect place, const QIcon& image,
                             const QString& caption, const QString& accessibleName) {
  auto* button = new QToolButton(parent);
  button->setIcon(image);
  button->setText(caption);
  // The style follows what was given: no image gives text only, no caption gives the image only,
  // and both give text beside the image.
  if (image.isNull()) {
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  } else if (caption.isEmpty()) {
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  } else {
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  Place(button, name, place, accessibleName.isEmpty() ? caption : accessibleName);
  return button;
}

}  // namespace lumora
