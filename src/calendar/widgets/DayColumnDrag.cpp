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
    return index < 0 ? box->y() + ScrollPosition() : FLayout.Boxes()[index].Top;
}

void TDayColumn::BringToFront(TJobBox* box) {
    const int index = IndexOf(box);
    if (index < 0) return;
    FLayout.BringToFront(index);
    std::rotate(FBoxes.begin() + index, FBoxes.begin() + index + 1, FBoxes.end());
    box->raise();
    FScrollBar->raise();
}

void TDayColumn::MoveBox(TJobBox* box, TDateTime start) {
    const int index = IndexOf(box);
    if (index < 0) return;
    start = std::clamp(start, kStepTime, kLastMinuteOfDay - kStepTime + kOneMinute);
    FLayout.MoveBox(index, RoundToStep(start));
    ApplyBoxes();
}

void TDayColumn::StretchBox(TJobBox* box, TDateTime start) {
    const int index = IndexOf(box);
    if (index < 0) return;
    if (FLayout.Boxes()[index].Start != start) FLayout.MoveBox(index, start);
    TLayoutJob job = LayoutJobOf(box->Job());
    if (job.HasStart()) job.TimePlanStart = start;
    job.TimePlanExecution = Scale().PixelsToTime(box->PlanPixels());
    job.TimeFactExecution = Scale().PixelsToTime(box->FactPixels());
    FLayout.UpdateJob(index, job);
    ApplyBoxes();
}

void TDayColumn::BoxSaved(TJobBox* box) {
    const int index = IndexOf(box);
    if (index < 0) return;
    FLayout.UpdateJob(index, LayoutJobOf(box->Job()));
    ApplyBoxes();
}

void TDayColumn::BeginDrag(TJobBox* box) {
    const int index = IndexOf(box);
    if (index < 0) return;
    TLayoutJob job = LayoutJobOf(box->Job());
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
        if (column && !column->isHidden() && column->geometry().contains(inHost)) return column;
    }
    return nullptr;
}

void TDayColumn::TakeOver(TJobBox* box) {
    TDayColumn* from = box->Column();
    if (!from || from == this) return;
    const TDateTime start = from->FLayout.Boxes()[from->IndexOf(box)].Start;
    from->SuspendRedraw();
    const int index = from->IndexOf(box);
    from->FBoxes.erase(from->FBoxes.begin() + index);
    from->SyncSettings();
    from->FLayout.RemoveJob(index, TClock::Now());
    from->ApplyBoxes();
    from->ResumeRedraw();
    Q_EMIT from->Arranged(from->UnplacedCount());

    SuspendRedraw();
    box->setParent(this);
    box->SetScale(Scale());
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

void TDayColumn::CancelDrag(TJobBox* box, TDayColumn* origin) {
    const int jobId = box->JobId();
    box->LoadFromDataSet(nullptr);
    JobChanged(jobId, CHANGE_SAVED);
    // A job without start time that stayed here is fitted again rather than left where it was let go.
    if (TJobBox* stayed = BoxOfJob(jobId); stayed && !LayoutJobOf(stayed->Job()).HasStart()) ArrangeJobs();
    if (origin && origin != this) origin->JobChanged(jobId, CHANGE_SAVED);
}
