/*
 * A left press on the upper or lower half holds that direction, steps once at once and starts the
 * repeat timer. Each timeout steps again, the first after the longer delay and the rest at the
 * short one. A release, or the widget being disabled, stops the timer and clears the held
 * direction, which painting uses to draw that half sunken.
 */
#include "app/widgets/up_down.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace lumora {

namespace {
// Delays of the system's auto-repeat: the first repeat waits longer.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 100;
}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  connect(&repeat_, &QTimer::timeout, this, [this] {
    // The first timeout switches to the short interval; each press's start() puts the first delay
    // back.
    repeat_.setInterval(kRepeatMs);
    Step();
  });
}

void UpDown::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum is raised to it, so std::clamp never gets inverted bounds:
  // SetRange(10, 5) gives 10 to 10, and position 0 becomes 10.
  maximum_ = std::max(minimum, maximum);
  SetPosition(position_);
}

void UpDown::SetPosition(int position) {
  // A bare up-down shows no number, so there is nothing to repaint.
  position_ = std::clamp(position, minimum_, maximum_);
}

void UpDown::Step() {
  // With nothing held, a step does nothing.
  if (!held_) return;
  const Direction direction = *held_;
  SetPosition(direction == Direction::Up ? position_ + increment_ : position_ - increment_);
  emit Clicked(direction);
}

void UpDown::StopRepeat() {
  repeat_.stop();
  held_.reset();
  update();
}

void UpDown::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A press exactly on the middle goes down.
  held_ = event->position().y() < height() / 2.0 ? Direction::Up : Direction::Down;
  update();
  Step();
  repeat_.start(kFirstRepeatMs);
}

void UpDown::mouseReleaseEvent(QMouseEvent*) {
  // The release of any button ends the repeat.
  StopRepeat();
  emit MouseReleased();
}

void UpDown::changeEvent(QEvent* event) {
  // A disabled widget gets no mouse release, so a hold would otherwise repeat on.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) StopRepeat();
  QWidget::changeEvent(event);
}

void UpDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int half = height() / 2;
  // An odd height gives the extra pixel to the lower half: 21 splits into 10 and 11.
  const QRect halves[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
  const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp,
                                             QStyle::PE_IndicatorArrowDown};
  const Direction directions[] = {Direction::Up, Direction::Down};
  for (int i = 0; i < 2; ++i) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = halves[i];
    // An empty held_ equals neither direction, so both halves stay raised.
    const bool down = held_ == directions[i];
    button.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = halves[i].adjusted(3, 2, -3, -2);
    style()->drawPrimitive(arrows[i], &arrow, &painter, this);
  }
}

}  // namespace lumora
