/*
 * Draws one job as a box inside a TDayColumn and turns mouse input into changes of that job. A
 * press records the start, plan and fact times and the pointer's position; moves then either drag
 * the box, possibly into another column, or stretch it at its top or bottom edge, always measured
 * from those recorded values, and the release or the drop writes the result through SaveFromBox.
 * The small square steps the start through none, approximate and firm, and the check toggles
 * completion; both save at once. Pixel sizes come from the job's times through FScale, which the
 * box copies from its column.
 */
#include "calendar/widgets/JobBox.h"

#include <QApplication>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

#include "calendar/JobBoxText.h"
#include "calendar/TimeStep.h"
#include "calendar/widgets/DayColumn.h"
#include "calendar/widgets/JobBoxPainter.h"
#include "ui/widgets/JobEditorHooks.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/TimeHelpers.h"

TJobBox::TJobBox(TdmMain& data, QWidget* parent) : QWidget(parent), FData(data), FJob(data) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    resize(width(), 2);
    // A box created inside a column takes that column's scale; otherwise it keeps its default
    // until SetScale.
    if (TDayColumn* column = Column()) FScale = column->Scale();
}

TDayColumn* TJobBox::Column() const { return qobject_cast<TDayColumn*>(parentWidget()); }

bool TJobBox::LoadFromDataSet(TMyQuery* row) {
    // Returns whether LoadJob read the row, and refreshes the display either way.
    const bool read = FData.LoadJob(FJob, row) != 0;
    UpdateFromJob();
    return read;
}

void TJobBox::UpdateFromJob() {
    // A start that normalises to 0 leaves FStart as it was, so a job without a start keeps the
    // place the column gave its box.
    if (NormaliseTime(FJob.TimePlanStart) != 0) FStart = NormaliseTime(FJob.TimePlanStart);
    FPlanPixels = FScale.TimeToPixels(FJob.TimePlanExecution);
    FFactPixels = FScale.TimeToPixels(FJob.TimeFactExecution);
    FCompleted = FJob.Completed;
    // There is no start when TimePlanStart is not above 0; otherwise the start is approximate or
    // firm according to TimePlanStartisPlan.
    FStartState = FJob.TimePlanStart <= 0 ? NoStart : (FJob.TimePlanStartisPlan ? ApproximateStart : FirmStart);
    FCaption = TJobBoxText::Caption(FJob);
    UpdateHint();
    update();
}

void TJobBox::SetScale(const TTimeScale& scale) {
    // Pixel lengths are recomputed from the stored times, so repeated scale changes do not add up
    // rounding.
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
    // The editor hook runs when one is installed; otherwise the job edits itself.
    if (hooks.EditJob) hooks.EditJob(window(), job);
    else job.Edit();
}

bool TJobBox::SaveFromBox() {
    TDayColumn* column = Column();
    if (!column) return false;
    // The start is read back from where the box stands in the column, snapped to a step, and it is
    // stored only for a job that already has a start above 0.
    FStart = FScale.SnapTime(column->DayTopOf(this));
    if (FJob.TimePlanStart > 0) FJob.TimePlanStart = FStart;
    // The lengths come from the bars' pixel heights, snapped the same way.
    FJob.TimePlanExecution = FScale.SnapTime(FPlanPixels);
    FJob.TimeFactExecution = FScale.SnapTime(FFactPixels);
    FJob.Completed = FCompleted;
    const bool saved = FData.SaveJob(FJob) != 0;
    // When SaveJob returns 0 without SaveJobFailed, the box still refreshes and broadcasts, but
    // the result is false.
    if (!saved && FData.SaveJobFailed()) {
        // The base kept the job as it was: the columns show the stored job again, wherever it is.
        BroadcastToForms(WM_JOB_CHANGED, FJob.ID, CHANGE_SAVED);
        return false;
    }
    UpdateFromJob();
    column->BoxSaved(this);
    // CHANGE_IN_BOX tells the views that this column already shows the change, and TFrameMultyDay
    // and TFrameSingleDay skip such notices.
    BroadcastToForms(WM_JOB_CHANGED, FJob.ID, CHANGE_IN_BOX);
    return saved;
}

void TJobBox::CommitStart() {
    // A job whose start is exactly 0 is marked approximate before it takes FStart.
    if (FJob.TimePlanStart == 0) FJob.TimePlanStartisPlan = true;
    FJob.TimePlanStart = FStart;
    FStartState = FJob.TimePlanStartisPlan ? ApproximateStart : FirmStart;
}

void TJobBox::AdvanceStartState() {
    // Clicks on the square cycle through none, approximate at the box's current place, firm, and
    // back to none; a firm start stays firm once a fact time is recorded.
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
    // With no fact time recorded, the fact bar takes the plan's length, which SaveFromBox then
    // stores as the fact time.
    if (FJob.TimeFactExecution == 0) FFactPixels = FScale.TimeToPixels(FJob.TimePlanExecution);
    update();
    SaveFromBox();
}

void TJobBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TJobBoxPainter::Paint(painter, *this);
}

TJobBox::TZone TJobBox::ZoneAt(int y, int height) {
    // The grip reaches into the box no further than its lower half, so that a short box can still be
    // taken by its body.
    const int edge = BottomEdgeOf(height);
    // The bottom zone lies within kEdgeGrip of the bottom edge, but never above half the height.
    // It is tested first, so on a tiny box it wins over the top zone, which covers the first two
    // pixels.
    if (y >= std::max(edge - kEdgeGrip, height / 2) && y <= edge + kEdgeGrip) return ZoneBottom;
    if (std::abs(y) <= 2) return ZoneTop;
    return ZoneBody;
}

// The start square and the check are both 7 by 7 pixels at x 3..9, the square at y 3..9 and the
// check below it at y 13..19.
bool TJobBox::InSquare(QPoint pos) { return pos.x() >= 3 && pos.x() <= 9 && pos.y() >= 3 && pos.y() <= 9; }

bool TJobBox::InCheck(QPoint pos) { return pos.x() >= 3 && pos.x() <= 9 && pos.y() >= 13 && pos.y() <= 19; }

void TJobBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    if (InSquare(pos)) return AdvanceStartState();
    if (InCheck(pos)) return ToggleCompleted();
    TDayColumn* column = Column();
    if (!column) return;
    FZone = ZoneAt(pos.y(), height());
    // Every later move is measured from these recorded values rather than from the previous move,
    // so rounding never builds up.
    FPressY = mapTo(column, pos).y();
    FPressScreenY = event->globalPosition().toPoint().y();
    FPressGlobal = event->globalPosition().toPoint();
    FPressStart = FStart;
    FPressPlan = FJob.TimePlanExecution;
    FPressFact = FJob.TimeFactExecution;
    column->BringToFront(this);
    FPressed = true;
    FChanged = false;
}

void TJobBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (FDragging) return DragTo(global);
    // Without a press, moving only sets the cursor for the zone under the pointer.
    if (!(event->buttons() & Qt::LeftButton) || !FPressed) {
        FZone = ZoneAt(event->position().toPoint().y(), height());
        setCursor(FZone == ZoneBody ? Qt::ArrowCursor : Qt::SizeVerCursor);
        return;
    }
    TDayColumn* column = Column();
    if (!column) return;
    if (FZone == ZoneBody) {
        // A body drag starts only past the platform's drag distance, so a plain click does not
        // move the box; from then on FPressed is off and the release goes to Drop.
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

// The new start is the start at the press plus the pointer's screen travel, turned into a duration
// by the scale.
void TJobBox::DragTo(QPoint globalPos) {
    TDayColumn* column = Column();
    if (!column) return;
    // Crossing into another column hands the box over to that column through TakeOver.
    if (TDayColumn* target = column->ColumnAt(globalPos); target && target != column) {
        target->TakeOver(this);
        // Hidden on its way to the new parent, the box lost the button's implicit grab.
        grabMouse();
        column = target;
    }
    // The column keeps the box within the day and on a step.
    column->MoveBox(this, FPressStart + FScale.PixelsToDuration(globalPos.y() - FPressScreenY));
}

void TJobBox::StretchTo(int columnY) {
    TDayColumn* column = Column();
    if (!column) return;
    // Example, on a step that divides 30 minutes: pressed with start 9:00, plan 1:00 and fact
    // 0:30, dragging the top up by 30 minutes gives end 10:00, start 8:30 and length 1:30; the
    // plan, as the longer bar, becomes 1:30 and the fact stays 0:30.
    const TDateTime delta = FScale.PixelsToDuration(columnY - FPressY);
    const TDateTime longer = std::max(FPressPlan, FPressFact);
    TDateTime start = FPressStart;
    TDateTime length = longer;
    if (FZone == ZoneTop) {
        // The bottom edge stays; the top goes by the distance dragged, to the nearest step.
        const TDateTime end = FPressStart + longer;
        start = RoundToStep(std::clamp(FPressStart + delta, 0.0, end));
        // The top stays at least one step after 0:00 and one step before the end, and the length
        // never drops below one step.
        if (CompareTimes(start, kStepTime) < 0) start = kStepTime;
        if (CompareTimes(start, end - kStepTime) > 0) start = std::max(kStepTime, RoundToStep(end - kStepTime));
        length = std::max(end - start, kStepTime);
    } else {
        // The bottom edge changes only the length, rounded to a step and kept at least one step.
        length = std::max(RoundDurationToStep(longer + delta), kStepTime);
    }
    // The longer bar follows; equal bars both do.
    TDateTime plan = FPressPlan;
    TDateTime fact = FPressFact;
    if (CompareTimes(plan, fact) == 0) plan = fact = length;
    else if (plan > fact) plan = length;
    else fact = length;
    // Only a real change of start or length marks the box for saving on release.
    FChanged = CompareTimes(start, FPressStart) != 0 || CompareTimes(length, longer) != 0;
    FPlanPixels = FScale.TimeToPixels(plan);
    FFactPixels = FScale.TimeToPixels(fact);
    column->StretchBox(this, start);
    update();
}

void TJobBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (FDragging) return Drop(event->globalPosition().toPoint());
    // A release with no earlier press in the box, such as after a double click, does nothing.
    if (!FPressed) return;
    FZone = ZoneNone;
    FPressed = false;
    unsetCursor();
    // Only a stretch that changed something is saved.
    if (FChanged) {
        FChanged = false;
        SaveFromBox();
    }
}

void TJobBox::Drop(QPoint globalPos) {
    // The last move is applied first, at the drop position.
    DragTo(globalPos);
    FDragging = false;
    FChanged = false;
    // This releases the grab taken in DragTo when the box changed columns.
    if (QWidget::mouseGrabber() == this) releaseMouse();
    TDayColumn* column = Column();
    const QPointer<TDayColumn> origin = FDragOrigin;
    FDragOrigin = nullptr;
    // Dropped over its current column, the box's new start is committed and saved; dropped
    // anywhere else, the column undoes the drag using the origin.
    if (column && column->ColumnAt(globalPos) == column) {
        CommitStart();
        SaveFromBox();
        // The day the job left is laid out again without it.
        if (origin && origin != column) origin->Relayout();
    } else if (column) {
        column->CancelDrag(this, origin);
    }
}

void TJobBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton) return;
    // The second press of a quick double click on the square or the check is a click of its own.
    if (InSquare(pos) || InCheck(pos)) return mousePressEvent(event);
    // Clearing the press keeps the following release from saving a stretch.
    FPressed = false;
    EditJob();
}

void TJobBox::enterEvent(QEnterEvent*) {
    // Entering a box gives its column the focus, so the column's keys act at once, and the box
    // stays highlighted until the pointer leaves.
    if (TDayColumn* column = Column()) column->setFocus(Qt::MouseFocusReason);
    SetHighlighted(true);
}

void TJobBox::leaveEvent(QEvent*) { SetHighlighted(false); }
