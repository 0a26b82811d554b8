/*
 * Keeps each tube's origin, the tube and cell colours and the cell captions, and paints only the
 * dirty region: a tube's frame only where its side strips need it, then each dirty cell as an
 * opaque face image from the cache. The setters compare with the stored colour and mark only the
 * area that changed, so an unchanged scene costs no repaint. A press records in grab_ the place it
 * began on, and moves and releases go to that place until no button is held. Font and palette
 * changes rebuild the face cache.
 */
#include "app/widgets/tube_grid.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

#include "app/widgets/panel_face.h"
#include "app/widgets/qt_colour.h"
#include "app/widgets/tube_grid_accessible.h"

namespace lumora {

namespace {

QRect ToQRect(Rect rect) {
  return {rect.left, rect.top, rect.width, rect.height};
}

// The picture format of the surface a painter draws on, so cached faces match it.
QImage::Format SurfaceFormat(QPainter& painter) {
  // A painter on an image takes that image's format; any other device, or none, falls back to
  // premultiplied ARGB32.
  const QPaintDevice* device = painter.paintEngine()->paintDevice();
  if (device && device->devType() == QInternal::Image) {
    return static_cast<const QImage*>(device)->format();
  }
  return QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

TubeGrid::TubeGrid(QWidget* parent) : QWidget(parent) {
  // Installs the accessibility factory before any interface for this widget can be asked for.
  InstallTubeGridAccessibility();
  // Hover painting follows the pointer over the cells with no button held.
  setMouseTracking(true);
  // Identical captions share one id, their index in distinct: the first caption gets 0, the next
  // new one 1, and a repeat gets the id of its first occurrence.
  QStringList distinct;
  for (int tube = 1; tube <= kTubes; ++tube) {
    // Tubes start where the layout puts them; MoveTube shifts these origins later.
    origins_[tube - 1] = {TubeRect(tube).left, TubeRect(tube).top};
    for (int column = 0; column < kCellsPerTube; ++column) {
      const int cell = CellIndexAt(tube, column);
      captions_[cell] = QString::fromLatin1(CellCaption(tube, column));
      if (!distinct.contains(captions_[cell])) distinct.append(captions_[cell]);
      captionIds_[cell] = static_cast<int>(distinct.indexOf(captions_[cell]));
    }
  }
  // The cache draws faces with this font and palette, so changeEvent resets it when either
  // changes.
  faces_.Reset(font(), palette());
}

void TubeGrid::SetCellColour(int cell, CellColour colour) {
  // An unset cell never equals a colour, so its first colour always repaints.
  if (cellColours_[cell] == colour) return;
  cellColours_[cell] = colour;
  update(CellArea(CellTube(cell), CellColumn(cell)));
}

void TubeGrid::SetCellColours(const Scene& colours) {
  // A frame changes up to all 128 cells; marking them one by one costs more in merging their
  // areas than drawing them does: one area per changed tube, over its changed columns.
  for (int tube = 1; tube <= kTubes; ++tube) {
    // first starts past the last column and last before the first, so last >= 0 means some column
    // changed. If only columns 2 and 5 change, one area spans columns 2 to 5.
    int first = kCellsPerTube;
    int last = -1;
    for (int column = 0; column < kCellsPerTube; ++column) {
      const int cell = CellIndexAt(tube, column);
      if (cellColours_[cell] == colours[cell]) continue;
      cellColours_[cell] = colours[cell];
      first = std::min(first, column);
      last = column;
    }
    if (last >= 0) update(CellArea(tube, first).united(CellArea(tube, last)));
  }
}

void TubeGrid::SetTubeColour(int tube, CellColour colour) {
  if (tubeColours_[tube - 1] == colour) return;
  tubeColours_[tube - 1] = colour;
  update(TubeArea(tube));
}

QPoint TubeGrid::TubePosition(int tube) const {
  return {origins_[tube - 1].x, origins_[tube - 1].y};
}

void TubeGrid::MoveTube(int tube, QPoint by) {
  // Marking the area before and after the move repaints both the spot the tube leaves and the spot
  // it enters.
  update(TubeArea(tube));
  origins_[tube - 1].x += by.x();
  origins_[tube - 1].y += by.y();
  update(TubeArea(tube));
}

TubePlace TubeGrid::PlaceAt(QPoint point) const {
  // Hit-testing uses the current origins, so a moved tube is found where it lies now.
  return TubePlaceAt(origins_, point.x(), point.y());
}

QRect TubeGrid::TubeArea(int tube) const {
  return {TubePosition(tube), QSize(TubeRect(tube).width, TubeRect(tube).height)};
}

QRect TubeGrid::CellArea(int tube, int column) const {
  return ToQRect(CellRect(column)).translated(TubePosition(tube));
}

QString TubeGrid::Caption(int tube, int column) const {
  return captions_[CellIndexAt(tube, column)];
}

QColor TubeGrid::Fill(std::optional<CellColour> colour) const {
  // With no colour set, the palette's window colour is used.
  return colour ? ToQColor(*colour) : palette().color(QPalette::Window);
}

QPoint TubeGrid::InTube(int tube, QPoint point) const {
  return point - TubePosition(tube);
}

void TubeGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRegion& dirty = event->region();
  const QRect bounds = event->rect();
  const QImage::Format format = SurfaceFormat(painter);
  const qreal pixelRatio = devicePixelRatioF();
  // Later tubes lie over earlier ones, and each tube's cells over its frame.
  for (int tube = 1; tube <= kTubes; ++tube) {
    const QRect tubeArea = TubeArea(tube);
    // Tubes wholly outside the event's bounding rectangle are skipped before any region test.
    if (!tubeArea.intersects(bounds)) continue;
    // The frame shows only in the strips beside the cells; the cells cover the rest.
    const QRect first = CellArea(tube, 0);
    const QRect last = CellArea(tube, kCellsPerTube - 1);
    // The left strip runs from the tube's left edge to the first cell, and the right strip from
    // just past the last cell to the tube's right edge, since QRect::right() is left + width - 1.
    if (dirty.intersects(QRect(tubeArea.left(), tubeArea.top(), first.left() - tubeArea.left(),
                               tubeArea.height())) ||
        dirty.intersects(QRect(last.right() + 1, tubeArea.top(), tubeArea.right() - last.right(),
                               tubeArea.height()))) {
      // Reset on every tube, because the previous tube's cells leave the painter in Source mode.
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      // The whole frame is drawn; the cells drawn next paint over its middle.
      DrawPanelFace(painter, tubeArea, Fill(tubeColours_[tube - 1]), {}, palette());
    }
    // Faces are opaque: copying their pixels is drawing them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int column = 0; column < kCellsPerTube; ++column) {
      const QRect area = CellArea(tube, column);
      // Each cell is tested against the exact region, not the bounding rectangle, so untouched
      // cells cost nothing.
      if (!dirty.intersects(area)) continue;
      const int cell = CellIndexAt(tube, column);
      painter.drawImage(area.topLeft(),
                        faces_.Face(area.size(), pixelRatio, format, Fill(cellColours_[cell]),
                                    captionIds_[cell], captions_[cell]));
    }
  }
}

void TubeGrid::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
    // Faces made with the old font or colours would otherwise keep being reused.
    faces_.Reset(font(), palette());
  }
  QWidget::changeEvent(event);
}

void TubeGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // A second button pressed while one is held keeps the place of the first press.
  if (!grab_) grab_ = PlaceAt(point);
  const TubePlace place = *grab_;
  if (place.tube == 0) {
    // Outside every tube the event is ignored, so it goes on to the parent.
    event->ignore();
  } else if (place.column >= 0) {
    emit CellMouseDown(CellIndexAt(place.tube, place.column), event->button());
  } else {
    // Only a left press on a frame can end in TubeClick.
    if (event->button() == Qt::LeftButton) leftPressed_ = true;
    emit TubeMouseDown(place.tube, InTube(place.tube, point));
  }
}

void TubeGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // With no button held, the pointer's current place is looked up, so cells get hover moves.
  const TubePlace place = grab_ ? *grab_ : PlaceAt(point);
  if (place.tube == 0) {
    event->ignore();
  } else if (place.column >= 0) {
    emit CellMouseMove(CellIndexAt(place.tube, place.column));
  } else if (grab_) {  // a tube frame sees the pointer only while a button is held
    emit TubeMouseMove(place.tube, InTube(place.tube, point));
  }
}

void TubeGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (!grab_) {
    event->ignore();
    return;
  }
  const TubePlace place = *grab_;
  // The grab ends only once every button is up; until then later releases still go to the place of
  // the first press.
  if (event->buttons() == Qt::NoButton) grab_.reset();
  if (place.tube == 0) {
    event->ignore();
    return;
  }
  if (place.column >= 0) {
    emit CellMouseUp(CellIndexAt(place.tube, place.column), event->button());
    return;
  }
  // Taken before TubeMouseUp is emitted, so a slot that moves the tube does not change where the
  // release counts as landing.
  const QPoint inTube = InTube(place.tube, event->position().toPoint());
  emit TubeMouseUp(place.tube);
  if (event->button() == Qt::LeftButton && leftPressed_) {
    leftPressed_ = false;
    // The release must lie within the tube's own rectangle, starting at 0,0, for a click.
    if (QRect(QPoint(), TubeArea(place.tube).size()).contains(inTube)) emit TubeClick(place.tube);
  }
}

}  // namespace lumora
