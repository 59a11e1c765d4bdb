/*
 * Keeps the column's boxes in step with the base and with TDayLayout. Relayout reads the
 * importance weights and the day's rows, reuses the boxes of jobs still on the date, and hands the
 * jobs to the layout, whose Boxes() share their indexes with FBoxes. ApplyBox then turns each
 * layout place into widget geometry. Change messages, the minute tick and the commands lead to
 * Reload, Relayout or ArrangeJobs, which suspend redraw and report the unplaced count through
 * Arranged.
 */
#include "calendar/widgets/DayColumn.h"

#include <QScrollBar>
#include <algorithm>

#include "calendar/LaneGeometry.h"
#include "calendar/TimeStep.h"
#include "calendar/widgets/DayColumnActions.h"
#include "calendar/widgets/JobBox.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"

TLayoutJob TDayColumn::LayoutJobOf(const TJob& job) const {
    TLayoutJob result;
    result.IDJob = job.ID;
    result.JobDate = job.JobDate;
    result.TimePlanStart = job.TimePlanStart;
    result.TimePlanStartisPlan = job.TimePlanStartisPlan;
    result.TimePlanExecution = job.TimePlanExecution;
    result.TimeFactExecution = job.TimeFactExecution;
    result.NotShowInWorkDay = job.NotShowInWorkDay;
    result.FIDTask = job.FIDTask;
    result.FidProject = job.FidProject;
    result.FidImportance = job.FidImportance;
    // The weight comes from FWeights, which Relayout rebuilds before it converts any job.
    result.Weight = FWeights.WeightOf(job.FidImportance);
    return result;
}

TJobBox* TDayColumn::CreateBox(TMyQuery& row) {
    auto* box = new TJobBox(FData, this);
    // The box stays hidden until ApplyBox gives it a place.
    box->hide();
    box->SetScale(Scale());
    box->LoadFromDataSet(&row);
    return box;
}

void TDayColumn::Reload() {
    SuspendRedraw();
    const int scroll = ScrollPosition();
    for (TJobBox* box : FBoxes) {
        box->hide();
        // The boxes are deleted later, for the same reason as the boxes dropped in Relayout.
        box->deleteLater();
    }
    FBoxes.clear();
    Relayout();
    if (scroll != 0) SetScrollPosition(scroll);
    ResumeRedraw();
}

void TDayColumn::Relayout() {
    SuspendRedraw();
    // The weights are cleared first, so an importance removed from the base leaves no weight
    // behind.
    FWeights = TImportanceWeights();
    for (auto importance = FData.OpenImportance(); !importance->Eof(); importance->Next())
        FWeights.Add(importance->AsInteger(QStringLiteral("IDImportance")), importance->AsInteger(QStringLiteral("Weight")));

    // The boxes take the order of the base's rows, which decides among equal jobs and lanes.
    std::vector<TJobBox*> boxes;
    std::vector<TLayoutJob> jobs;
    auto rows = FData.OpenDayPlacedJobs(0, Date());
    for (; !rows->Eof(); rows->Next()) {
        const int id = rows->AsInteger(QStringLiteral("IDJob"));
        // Each box that is found is taken out of FBoxes, so afterwards FBoxes holds only jobs no
        // longer on this date.
        const auto kept = std::find_if(FBoxes.begin(), FBoxes.end(), [id](const TJobBox* box) { return box->JobId() == id; });
        TJobBox* box = nullptr;
        if (kept == FBoxes.end()) {
            box = CreateBox(*rows);
        } else {
            box = *kept;
            FBoxes.erase(kept);
            box->LoadFromDataSet(rows.get());
        }
        boxes.push_back(box);
        jobs.push_back(LayoutJobOf(box->Job()));
    }
    for (TJobBox* gone : FBoxes) {
        gone->hide();
        // The box may be the one whose event led here.
        gone->deleteLater();
    }
    // From here on, FBoxes and the layout's jobs are in the same order, and every lookup by index
    // depends on that.
    FBoxes = std::move(boxes);
    SyncSettings();
    FLayout.Reload(std::move(jobs), TClock::Now());
    FLoaded = true;
    FScrollBar->raise();
    ApplyBoxes();
    ResumeRedraw();
    Q_EMIT Arranged(UnplacedCount());
}

void TDayColumn::ArrangeJobs() {
    SuspendRedraw();
    SyncSettings();
    FLayout.Arrange(TClock::Now());
    ApplyBoxes();
    ResumeRedraw();
    Q_EMIT Arranged(UnplacedCount());
}

bool TDayColumn::JobChanged(int jobId, int kind) {
    if (jobId == 0) {
        Reload();
        return false;
    }
    // Changes of kind 1 or CHANGE_IN_BOX count as handled, and the day is not laid out again.
    if (kind == 1 || kind == CHANGE_IN_BOX) return true;
    const bool wasHere = FLayout.IndexOf(jobId) >= 0;
    // A job that is neither shown here nor on this date in the base leaves the column as it is,
    // and the next column looks.
    if (!wasHere && FData.OpenDayPlacedJobs(jobId, Date())->Eof()) return false;
    // Any change of one job can move the jobs fitted around it: the day is laid out as the base has it.
    Relayout();
    const bool isHere = FLayout.IndexOf(jobId) >= 0;
    // A new job is handled by the column that now shows it.
    if (kind == CHANGE_CREATED) return isHere;
    // A job that left this date is looked for by the following columns.
    return wasHere && (isHere || kind == CHANGE_DELETED);
}

void TDayColumn::MinuteTick() {
    const TDateTime now = TClock::Now();
    if (IsSameDay(now, Date())) update();
    // At every fifth minute of the day, such as 10:05 or 10:10, the untimed jobs are fitted again
    // from now.
    if (MinuteOfDay(now) % kStepMinutes == 0) ArrangeJobs();
}

void TDayColumn::RelayBand(int top1, int height1, int top2, int height2) {
    FLayout.RelayBand(top1, height1, top2, height2);
    ApplyBoxes();
}

void TDayColumn::ApplyLanes() { ApplyBoxes(); }

void TDayColumn::ApplyBoxes() {
    for (int i = 0; i < BoxCount(); ++i) ApplyBox(i);
}

void TDayColumn::ApplyBox(int index) {
    const TLayoutBox& place = FLayout.Boxes()[index];
    TJobBox* box = FBoxes[index];
    // An unplaced box gets a start of 0 and is hidden.
    box->SetStart(place.Placed ? place.Start : 0);
    if (!place.Placed) {
        box->hide();
        return;
    }
    const TLaneGeometry lane = TLaneGeometry::Of(ClientWidth(), FRulerWidth, place.Lane, place.LaneCount);
    // The layout's Top is in day pixels; taking off the scroll offset turns it into widget
    // coordinates.
    box->setGeometry(lane.Left, place.Top - ScrollPosition(), lane.Width, place.Height);
    box->show();
}

// The scroll bar's width is left out only when the bar is shown, that is, when the column is not
// compact.
int TDayColumn::ClientWidth() const { return width() - (FCompact ? 0 : FScrollBar->sizeHint().width()); }

int TDayColumn::IndexOf(const TJobBox* box) const {
    const auto found = std::find(FBoxes.begin(), FBoxes.end(), box);
    return found == FBoxes.end() ? -1 : static_cast<int>(found - FBoxes.begin());
}

TJobBox* TDayColumn::BoxOfJob(int jobId) const {
    const int index = FLayout.IndexOf(jobId);
    return index < 0 ? nullptr : FBoxes[index];
}

TJobBox* TDayColumn::TargetBox() const {
    // The box whose menu is open comes before any highlighted box.
    if (FMenuBox) return FMenuBox;
    for (TJobBox* box : FBoxes)
        if (box->Highlighted()) return box;
    return nullptr;
}

void TDayColumn::SetCommandsEnabled(bool enabled) { FActions->SetEnabled(enabled); }
