/*
 * Handles what the boxes report while they are moved, stretched, saved or dragged. Each call finds
 * the box's index in FBoxes, which shares its indexes with FLayout.Boxes(), changes the layout at
 * that index and places the boxes again. A drag between columns finds the target with ColumnAt;
 * TakeOver then takes the box out of the source column's layout and adds it to this one, while
 * CancelDrag lays both days out again from the base.
 */
#include "calendar/widgets/DayColumn.h"

#include <QScrollBar>
#include <algorithm>

#include "calendar/TimeStep.h"
#include "calendar/widgets/JobBox.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"

int TDayColumn::DayTopOf(const TJobBox* box) const {
    const int index = IndexOf(box);
    // A box that is not in this column's list takes its position from its widget: its y plus the
    // scroll offset.
    return index < 0 ? box->y() + ScrollPosition() : FLayout.Boxes()[index].Top;
}

void TDayColumn::BringToFront(TJobBox* box) {
    // Only drawn on top: the layout keeps the order of the base, as the command line lays the day out.
    box->raise();
    FScrollBar->raise();
}

void TDayColumn::MoveBox(TJobBox* box, TDateTime start) {
    const int index = IndexOf(box);
    if (index < 0) return;
    // The start is kept between 0:05 and 23:55 and then snapped to a step: 23:57 gives 23:55, and
    // 0:01 gives 0:05.
    start = RoundToStep(std::clamp(start, kStepTime, kLastMinuteOfDay - kStepTime + kOneMinute));
    const TLayoutBox& place = FLayout.Boxes()[index];
    // Nothing changes when the box is already placed at that step, so repeated mouse moves do not
    // lay the day out again.
    if (place.Placed && CompareTimes(place.Start, start) == 0) return;
    FLayout.MoveBox(index, start);
    ApplyBoxes();
}

void TDayColumn::StretchBox(TJobBox* box, TDateTime start) {
    const int index = IndexOf(box);
    if (index < 0) return;
    if (FLayout.Boxes()[index].Start != start) FLayout.MoveBox(index, start);
    TLayoutJob job = LayoutJobOf(box->Job());
    // Only a job with a fixed start takes the new start; the pixel heights of the bars become plan
    // and fact durations at the current scale.
    if (job.HasStart()) job.TimePlanStart = start;
    job.TimePlanExecution = Scale().PixelsToTime(box->PlanPixels());
    job.TimeFactExecution = Scale().PixelsToTime(box->FactPixels());
    FLayout.UpdateJob(index, job);
    ApplyBoxes();
}

void TDayColumn::BoxSaved(TJobBox* box) {
    if (IndexOf(box) >= 0) Relayout();
}

void TDayColumn::BeginDrag(TJobBox* box) {
    const int index = IndexOf(box);
    if (index < 0) return;
    TLayoutJob job = LayoutJobOf(box->Job());
    // An untimed job is fixed at its fitted start, so fitting does not move it away while it is
    // dragged.
    if (!job.HasStart()) job.TimePlanStart = FLayout.Boxes()[index].Start;
    FLayout.UpdateJob(index, job);
}

TDayColumn* TDayColumn::ColumnAt(QPoint globalPos) const {
    const QWidget* host = parentWidget();
    if (!host) return rect().contains(mapFromGlobal(globalPos)) ? const_cast<TDayColumn*>(this) : nullptr;
    const QPoint inHost = host->mapFromGlobal(globalPos);
    // Columns taller than their view (the week's) reach beyond what is shown: a point over the
    // header or below the view is in no column.
    if (!host->visibleRegion().contains(inHost)) return nullptr;
    for (QObject* child : host->children()) {
        auto* column = qobject_cast<TDayColumn*>(child);
        // Hidden columns are passed over, even where their geometry covers the point.
        if (column && !column->isHidden() && column->geometry().contains(inHost)) return column;
    }
    return nullptr;
}

void TDayColumn::TakeOver(TJobBox* box) {
    TDayColumn* from = box->Column();
    if (!from || from == this) return;
    // The start is read before the box leaves the source, and it becomes the fixed start in this
    // column.
    const TDateTime start = from->FLayout.Boxes()[from->IndexOf(box)].Start;
    from->SuspendRedraw();
    const int index = from->IndexOf(box);
    from->FBoxes.erase(from->FBoxes.begin() + index);
    from->SyncSettings();
    from->FLayout.RemoveJob(index, TClock::Now());
    from->ApplyBoxes();
    from->ResumeRedraw();
    // The source reports its new unplaced count, as it does after any fitting.
    Q_EMIT from->Arranged(from->UnplacedCount());

    SuspendRedraw();
    box->setParent(this);
    box->SetScale(Scale());
    // Only the box's copy of the job takes the new date; nothing is written to the base here.
    box->Job().JobDate = Date();
    TLayoutJob job = LayoutJobOf(box->Job());
    job.TimePlanStart = start;
    FBoxes.push_back(box);
    SyncSettings();
    FLayout.AddJob(job, TClock::Now());
    FScrollBar->raise();
    ApplyBoxes();
    ResumeRedraw();
}

void TDayColumn::CancelDrag(TJobBox*, TDayColumn* origin) {
    // The base still has the job where it was: both columns show the day as stored.
    Relayout();
    if (origin && origin != this) origin->Relayout();
}
