/*
 * Paints its face through DrawPanelFace, using either the set colour or the palette's Window
 * colour, and turns raw mouse events into signals. The setters repaint only on a change.
 * leftPressed_ ties a left press to the later left release, so Click fires only when that release
 * lands inside the panel.
 */
#include "app/widgets/panel.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/widgets/panel_face.h"
#include "app/widgets/qt_colour.h"

namespace lumora {

Panel::Panel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::NoFrame);
  // The panel fills all of itself, so nothing beneath it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::SetColour(CellColour colour) {
  if (colour_ == colour) return;
  colour_ = colour;
  update();
}

void Panel::SetFaceColour() {
  // Already on the face colour: nothing changes. Otherwise clearing the colour makes paintEvent
  // use the palette's Window colour.
  if (!colour_) return;
  colour_.reset();
  update();
}

void Panel::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  update();
}

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawPanelFace(painter, rect(), colour_ ? ToQColor(*colour_) : palette().color(QPalette::Window),
                caption_, palette());
}

void Panel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
  // MouseDown goes out for every button; only a left press arms the click.
  emit MouseDown(event->button(), event->position().toPoint());
}

void Panel::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMove(event->position().toPoint());
}

void Panel::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  // MouseUp is emitted before Click, so listeners see the release first.
  emit MouseUp(event->button(), position);
  if (event->button() == Qt::LeftButton && leftPressed_) {
    leftPressed_ = false;
    // A release outside the panel still clears the flag but gives no click.
    if (rect().contains(position)) emit Click();
  }
}

}  // namespace lumora
