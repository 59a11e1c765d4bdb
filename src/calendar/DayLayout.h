#pragma once

#include <QString>
#include <vector>

#include "calendar/DayLayoutSettings.h"
#include "calendar/FreeTime.h"
#include "calendar/LaneAssigner.h"
#include "calendar/LayoutBox.h"
#include "calendar/LayoutJob.h"
#include "calendar/TimeScale.h"

// Layout of one day column: where each job's box stands and in which lane.
//
// Jobs with a start time stand at it. Jobs without one are fitted into the free time of the day, which
// begins at DefaultTimeStart (on today's column at the present moment once that is later) and ends at
// 23:59: the most important first, each into the earliest free stretch long enough for it. A job that
// finds no room stays unplaced. Boxes that overlap go side by side in lanes.
//
// Jobs and boxes keep the order of the boxes in the column (index i of Jobs() is shown by index i of
// Boxes()); that order matters for equally important jobs and for lane numbers. `now` is the present
// moment (date and time). A busy day of 60 jobs lays out in well under a millisecond, without allocating once
// the vectors have grown to the day's size.
class TDayLayout {
public:
    explicit TDayLayout(const TDayLayoutSettings& settings = {});

    const TDayLayoutSettings& Settings() const { return FSettings; }
    const TTimeScale& Scale() const { return FScale; }
    // Take effect with the next placement (Reload, Arrange, AddJob, RemoveJob).
    void SetDate(TDateTime date) { FSettings.Date = date; }
    void SetDefaultTimeStart(TDateTime time) { FSettings.DefaultTimeStart = time; }
    // Boxes take the new scale, and lanes are assigned again: whether two boxes meet in pixels can
    // change with the scale.
    void SetPixelsPerDay(int pixelsPerDay);

    // Lays out the day's jobs from scratch. Returns the number of jobs without a start time that found
    // no room (also UnplacedCount()).
    int Reload(std::vector<TLayoutJob> jobs, TDateTime now);
    // Fits the jobs without a start time again from the present beginning of free time; boxes of jobs
    // with a start keep their place. Lanes of all boxes are assigned again. Returns UnplacedCount().
    int Arrange(TDateTime now);
    // A job new to the column gets a box at the end: at its start time, or, without one, all jobs
    // without a start are fitted again. Lanes change only around the boxes that moved. Returns its index.
    int AddJob(const TLayoutJob& job, TDateTime now);
    // The job of a box changed: the box takes the new durations, and the new start when the job has
    // one (a box whose job lost its start stays where it is until the next Arrange). Lanes change only
    // around the box's old and new places.
    void UpdateJob(int index, const TLayoutJob& job);
    // The job left the column: its box goes and the day is arranged again.
    void RemoveJob(int index, TDateTime now);
    // The user moved a box to a start time (of day); lanes change around its old and new places.
    void MoveBox(int index, TDateTime start);
    // A pressed box goes to the end of the column's order.
    void BringToFront(int index);
    // A box went from [top1, top1 + height1] to [top2, top2 + height2] (day pixels, no scrolling):
    // new lanes for the boxes around both places only.
    void RelayBand(int top1, int height1, int top2, int height2);

    int Count() const { return static_cast<int>(FBoxes.size()); }
    const std::vector<TLayoutJob>& Jobs() const { return FJobs; }
    const std::vector<TLayoutBox>& Boxes() const { return FBoxes; }
    // Index of the job's box, -1 when the column has none.
    int IndexOf(int idJob) const;
    // Jobs without a start time that the last automatic fitting found no room for.
    int UnplacedCount() const { return FUnplacedCount; }
    // Ids of the boxes without a place, separated by commas.
    QString UnplacedJobIds() const;
    // Earliest start among the placed boxes, 0 when none is placed.
    TDateTime EarliestStart() const;

private:
    void PlaceAutomatically(TDateTime now);
    void Measure(int index);

    TDayLayoutSettings FSettings;
    TTimeScale FScale;
    std::vector<TLayoutJob> FJobs;
    std::vector<TLayoutBox> FBoxes;
    int FUnplacedCount = 0;

    TFreeTime FFreeTime;
    TLaneAssigner FLanes;
    std::vector<int> FCandidates;
    std::vector<TLayoutBox> FBefore;
    std::vector<TLaneAssigner::TBand> FBands;
};
