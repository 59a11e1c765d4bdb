#include "calendar/widgets/JobBox.h"

#include <QApplication>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

#include "calendar/JobBoxText.h"
#include "calendar/TimeStep.h"
#include "calendar/widgets/DayColumn.h"
#include "calendar/widgets/JobBoxPainter.h"
#include "editors/widgets/JobEditorHooks.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/TimeHelpers.h"

TJobBox::TJobBox(TdmMain& data, QWidget* parent) : QWidget(parent), FData(data), FJob(data) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(width(), 2);
    if (TDayColumn* column = Column()) FScale = column->Scale();
}

TDayColumn* TJobBox::Column() const { return qobject_cast<TDayColumn*>(parentWidget()); }

bool TJobBox::LoadFromDataSet(TMyQuery* row) {
    const bool read = FData.LoadJob(FJob, row) != 0;
    UpdateFromJob();
    return read;
}

void TJobBox::UpdateFromJob() {
    if (NormaliseTime(FJob.TimePlanStart) != 0) FStart = NormaliseTime(FJob.TimePlanStart);
    FPlanPixels = FScale.TimeToPixels(FJob.TimePlanExecution);
    FFactPixels = FScale.TimeToPixels(FJob.TimeFactExecution);
    FCompleted = FJob.Completed;
    FStartState = FJob.TimePlanStart <= 0 ? NoStart : (FJob.TimePlanStartisPlan ? ApproximateStart : FirmStart);
    FCaption = TJobBoxText::Caption(FJob);
    UpdateHint();
    update();
}

void TJobBox::SetScale(const TTimeScale& scale) {
    FScale = scale;
    FPlanPixels = FScale.TimeToPixels(FJob.TimePlanExecution);
    FFactPixels = FScale.TimeToPixels(FJob.TimeFactExecution);
    update();
}

void TJobBox::SetStart(TDateTime start) {
    if (start == FStart) return;
    FStart = start;
    UpdateHint();
}

void TJobBox::SetHighlighted(bool highlighted) {
    if (FHighlighted == highlighted) return;
    FHighlighted = highlighted;
    update();
}

void TJobBox::UpdateHint() { setToolTip(TJobBoxText::Hint(FJob, FStart)); }

void TJobBox::EditJob() {
    // The editor works on a copy: each save is announced and the columns re-read the stored job,
    // which may re-lay or free this very box while the editor is still open. Nothing of the box is
    // touched after the editor closes.
    TJob job = FJob;
    job.EditSeries = false;
    const TJobEditorHooks& hooks = TJobEditorHooks::Installed();
    if (hooks.EditJob) hooks.EditJob(window(), job);
    else job.Edit();
}

bool TJobBox::SaveFromBox() {
    TDayColumn* column = Column();
    if (!column) return false;
    FStart = FScale.SnapTime(column->DayTopOf(this));
    if (FJob.TimePlanStart > 0) FJob.TimePlanStart = FStart;
    FJob.TimePlanExecution = FScale.SnapTime(FPlanPixels);
    FJob.TimeFactExecution = FScale.SnapTime(FFactPixels);
    FJob.Completed = FCompleted;
    const bool saved = FData.SaveJob(FJob) != 0;
    if (!saved && FData.SaveJobFailed()) {
        // The base kept the job as it was: the columns show the stored job again, wherever it is.
        BroadcastToForms(WM_JOB_CHANGED, FJob.ID, CHANGE_SAVED);
        return false;
    }
    UpdateFromJob();
    column->BoxSaved(this);
    BroadcastToForms(WM_JOB_CHANGED, FJob.ID, CHANGE_IN_BOX);
    return saved;
}

void TJobBox::CommitStart() {
    if (FJob.TimePlanStart == 0) FJob.TimePlanStartisPlan = true;
    FJob.TimePlanStart = FStart;
    FStartState = FJob.TimePlanStartisPlan ? ApproximateStart : FirmStart;
}

void TJobBox::AdvanceStartState() {
    if (FJob.TimePlanStart <= 0) {
        FJob.TimePlanStart = FStart;
        FJob.TimePlanStartisPlan = true;
    } else if (FJob.TimePlanStartisPlan) {
        FJob.TimePlanStartisPlan = false;
    } else if (FJob.TimeFactExecution == 0) {
        FJob.TimePlanStart = 0;
    }
    FStartState = FJob.TimePlanStart <= 0 ? NoStart : (FJob.TimePlanStartisPlan ? ApproximateStart : FirmStart);
    update();
    SaveFromBox();
}

void TJobBox::ToggleCompleted() {
    FCompleted = !FJob.Completed;
    if (FJob.TimeFactExecution == 0) FFactPixels = FScale.TimeToPixels(FJob.TimePlanExecution);
    update();
    SaveFromBox();
}

void TJobBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TJobBoxPainter::Paint(painter, *this);
}

TJobBox::TZone TJobBox::ZoneAt(int y) const {
    if (std::abs(y - height()) < 5) return ZoneBottom;
    if (std::abs(y) <= 2) return ZoneTop;
    return ZoneBody;
}

bool TJobBox::InSquare(QPoint pos) { return pos.x() >= 3 && pos.x() <= 9 && pos.y() >= 3 && pos.y() <= 9; }

bool TJobBox::InCheck(QPoint pos) { return pos.x() >= 3 && pos.x() <= 9 && pos.y() >= 13 && pos.y() <= 19; }

void TJobBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    if (InSquare(pos)) return AdvanceStartState();
    if (InCheck(pos)) return ToggleCompleted();
    TDayColumn* column = Column();
    if (!column) return;
    FZone = ZoneAt(pos.y());
    FPressY = mapTo(column, pos).y();
    FPressScreenY = event->globalPosition().toPoint().y();
    FPressGlobal = event->globalPosition().toPoint();
    column->BringToFront(this);
    FPressed = true;
    FChanged = false;
}

void TJobBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (FDragging) return DragTo(global);
    if (!(event->buttons() & Qt::LeftButton) || !FPressed) {
        FZone = ZoneAt(event->position().toPoint().y());
        setCursor(FZone == ZoneBody ? Qt::ArrowCursor : Qt::SizeVerCursor);
        return;
    }
    TDayColumn* column = Column();
    if (!column) return;
    if (FZone == ZoneBody) {
        if ((global - FPressGlobal).manhattanLength() < QApplication::startDragDistance()) return;
        FPressed = false;
        FChanged = true;
        FDragging = true;
        FDragOrigin = column;
        column->BeginDrag(this);
        return DragTo(global);
    }
    if (FZone == ZoneTop || FZone == ZoneBottom) StretchTo(mapTo(column, event->position().toPoint()).y());
}

void TJobBox::DragTo(QPoint globalPos) {
    TDayColumn* column = Column();
    if (!column) return;
    if (TDayColumn* target = column->ColumnAt(globalPos); target && target != column) {
        target->TakeOver(this);
        // Hidden on its way to the new parent, the box lost the button's implicit grab.
        grabMouse();
        column = target;
    }
    const int step = FScale.StepPixels();
    if (step <= 0) return;
    const int top = column->DayTopOf(this);
    int moved = top;
    int dy = globalPos.y() - FPressScreenY;
    // The box stays within the day however fast the pointer goes: past either end it would wrap.
    const int firstTop = FScale.TimeToPixels(kStepTime);
    const int lastTop = FScale.TimeToPixels(kLastMinuteOfDay - kStepTime + kOneMinute);
    while (std::abs(dy) > step) {
        const int s = dy > 0 ? step : -step;
        moved = FScale.SnapPixels(std::clamp(moved + s, firstTop, lastTop));
        FPressScreenY += s;
        dy -= s;
    }
    if (moved != top) column->MoveBox(this, FScale.SnapTime(moved));
}

void TJobBox::StretchTo(int columnY) {
    const int dy = columnY - FPressY;
    if (std::abs(dy) <= FScale.StepPixels()) return;
    FChanged = true;
    TDayColumn* column = Column();
    const int top = column->DayTopOf(this);
    int newTop = top;
    int newHeight = 0;
    if (FZone == ZoneTop) {
        newTop = FScale.SnapPixels(std::max(top + dy, 0));
        newHeight = std::max(top + height() - newTop, kMinHeight);
    } else {
        newHeight = std::max(FScale.SnapPixels(std::max(height() + dy, 0)) - 2, kMinHeight);
    }
    if (FPlanPixels == FFactPixels) FPlanPixels = FFactPixels = newHeight + 2;
    else if (FPlanPixels > FFactPixels) FPlanPixels = newHeight + 2;
    else FFactPixels = newHeight + 2;
    FPressY = columnY;
    column->StretchBox(this, FScale.PixelsToTime(newTop));
    update();
}

void TJobBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (FDragging) return Drop(event->globalPosition().toPoint());
    if (!FPressed) return;
    FZone = ZoneNone;
    FPressed = false;
    unsetCursor();
    if (FChanged) {
        FChanged = false;
        SaveFromBox();
    }
}

void TJobBox::Drop(QPoint globalPos) {
    DragTo(globalPos);
    FDragging = false;
    FChanged = false;
    if (QWidget::mouseGrabber() == this) releaseMouse();
    TDayColumn* column = Column();
    if (column && column->ColumnAt(globalPos) == column) {
        CommitStart();
        SaveFromBox();
    } else if (column) {
        column->CancelDrag(this, FDragOrigin);
    }
    FDragOrigin = nullptr;
}

void TJobBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton) return;
    // The second press of a quick double click on the square or the check is a click of its own.
    if (InSquare(pos) || InCheck(pos)) return mousePressEvent(event);
    FPressed = false;
    EditJob();
}

void TJobBox::enterEvent(QEnterEvent*) {
    if (TDayColumn* column = Column()) column->setFocus(Qt::MouseFocusReason);
    SetHighlighted(true);
}

void TJobBox::leaveEvent(QEvent*) { SetHighlighted(false); }
