/*
 * Creates the TubeGrid over the whole window and routes its signals to MainWindow handlers. Cell
 * events go straight through. Tube events pass only when TubeFrameClickable or TubeDraggable
 * accepts the tube.
 */
#include "app/widgets/main_window.h"
#include "app/widgets/tube_grid.h"

namespace lumora {

void MainWindow::BuildTubes() {
  tubes_ = new TubeGrid(this);
  tubes_->setObjectName(QStringLiteral("TubeGrid"));
  tubes_->setAccessibleName(tr("Tuby"));
  // The picture covers the window, so a tube dragged anywhere stays in sight.
  tubes_->setGeometry(rect());

  connect(tubes_, &TubeGrid::CellMouseDown, this, &MainWindow::CellMouseDown);
  connect(tubes_, &TubeGrid::CellMouseMove, this, &MainWindow::CellMouseMove);
  // Only the button matters for a cell release, so the cell index is dropped.
  connect(tubes_, &TubeGrid::CellMouseUp, this,
          [this](int, Qt::MouseButton button) { CellMouseUp(button); });
  connect(tubes_, &TubeGrid::TubeClick, this, [this](int tube) {
    if (TubeFrameClickable(tube)) TubeFrameClick(tube);
  });
  connect(tubes_, &TubeGrid::TubeMouseDown, this, [this](int tube, QPoint position) {
    if (TubeDraggable(tube)) TubeDragStart(position);
  });
  connect(tubes_, &TubeGrid::TubeMouseMove, this, [this](int tube, QPoint position) {
    if (TubeDraggable(tube)) TubeDragMove(tube, position);
  });
  connect(tubes_, &TubeGrid::TubeMouseUp, this, [this](int tube) {
    // TubeDragEnd takes no tube, so the check on the released tube decides whether a drag ends.
    if (TubeDraggable(tube)) TubeDragEnd();
  });
}

}  // namespace lumora
