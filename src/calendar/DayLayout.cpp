/*
 * Keeps a day column's jobs and their boxes in two parallel vectors, so index i of one always
 * matches index i of the other, and keeps each box's time, pixels and lane current. Every change
 * measures the boxes it touched and then renews lanes: all of them through FLanes.AssignAll, or
 * only those near the changed pixel bands through RelayBand or RelayBands. PlaceAutomatically
 * rebuilds FFreeTime from the settings and the present moment, cuts out every placed box, and fits
 * the boxes without a start time, the most important first.
 */
#include "calendar/DayLayout.h"

#include <algorithm>
#include <utility>

#include "calendar/TimeStep.h"

TDayLayout::TDayLayout(const TDayLayoutSettings& settings)
    : FSettings(settings), FScale(settings.PixelsPerDay) {}

void TDayLayout::SetPixelsPerDay(int pixelsPerDay) {
    FSettings.PixelsPerDay = pixelsPerDay;
    FScale = TTimeScale(pixelsPerDay);
    // Every box is measured again before lanes are assigned, because lanes follow from pixel
    // overlaps and those change with the scale.
    for (int i = 0; i < Count(); ++i) Measure(i);
    FLanes.AssignAll(FBoxes);
}

int TDayLayout::Reload(std::vector<TLayoutJob> jobs, TDateTime now) {
    FJobs = std::move(jobs);
    // Resetting every box to its defaults leaves boxes of jobs without a start unplaced at 0 until
    // PlaceAutomatically fits them.
    FBoxes.assign(FJobs.size(), TLayoutBox{});
    for (int i = 0; i < Count(); ++i) {
        const TLayoutJob& job = FJobs[i];
        TLayoutBox& box = FBoxes[i];
        box.IDJob = job.IDJob;
        box.Duration = job.Occupied();
        if (job.HasStart()) {
            box.Placed = true;
            box.Start = job.StartTime();
        }
        Measure(i);
    }
    PlaceAutomatically(now);
    FLanes.AssignAll(FBoxes);
    return FUnplacedCount;
}

int TDayLayout::Arrange(TDateTime now) {
    PlaceAutomatically(now);
    FLanes.AssignAll(FBoxes);
    return FUnplacedCount;
}

int TDayLayout::AddJob(const TLayoutJob& job, TDateTime now) {
    const int index = Count();
    FJobs.push_back(job);
    FBoxes.push_back(TLayoutBox{});
    TLayoutBox& added = FBoxes.back();
    added.IDJob = job.IDJob;
    added.Duration = job.Occupied();
    if (job.HasStart()) {
        added.Placed = true;
        added.Start = job.StartTime();
        Measure(index);
        // The box did not exist before, so its old and new places are the same band; only the
        // groups around it get new lanes.
        RelayBand(added.Top, added.Height, added.Top, added.Height);
        return index;
    }
    Measure(index);
    // Fitting again can move any box without a start time; the lanes around every box that moved are
    // renewed, not only those around the new one.
    FBefore = FBoxes;
    PlaceAutomatically(now);
    FBands.clear();
    for (int i = 0; i < Count(); ++i) {
        const TLayoutBox& before = FBefore[i];
        const TLayoutBox& after = FBoxes[i];
        if (i != index && before.Placed == after.Placed && before.Top == after.Top && before.Height == after.Height)
            continue;
        // A box that lost its place adds only its old band, and one that gained a place adds only
        // its new one. The new box adds only its new band, since it was never shown. For example,
        // a box moving from Top 100, Height 48 to Top 200 adds [100, 148] and [200, 248].
        if (before.Placed && i != index) FBands.push_back({before.Top, before.Bottom()});
        if (after.Placed || i == index) FBands.push_back({after.Top, after.Bottom()});
    }
    FLanes.RelayBands(FBoxes, FBands);
    return index;
}

void TDayLayout::UpdateJob(int index, const TLayoutJob& job) {
    TLayoutBox& box = FBoxes[index];
    // The old pixels are saved before Measure overwrites them, so the relaid band covers both
    // places.
    const int oldTop = box.Top;
    const int oldHeight = box.Height;
    FJobs[index] = job;
    box.IDJob = job.IDJob;
    box.Duration = job.Occupied();
    if (job.HasStart()) {
        box.Placed = true;
        box.Start = job.StartTime();
    }
    Measure(index);
    RelayBand(oldTop, oldHeight, box.Top, box.Height);
}

void TDayLayout::RemoveJob(int index, TDateTime now) {
    // Both vectors are erased at the same index to keep them paired; index must be valid.
    FJobs.erase(FJobs.begin() + index);
    FBoxes.erase(FBoxes.begin() + index);
    // Arranging renews every lane, so the band of the removed box needs no relaying of its own.
    Arrange(now);
}

void TDayLayout::MoveBox(int index, TDateTime start) {
    TLayoutBox& box = FBoxes[index];
    const int oldTop = box.Top;
    const int oldHeight = box.Height;
    box.Placed = true;
    box.Start = TimeOf(start);
    Measure(index);
    RelayBand(oldTop, oldHeight, box.Top, box.Height);
}

void TDayLayout::BringToFront(int index) {
    // Moves one element to the end and keeps the others in order, for example [A, B, C, D] with
    // index 1 becomes [A, C, D, B]. Both vectors rotate so their pairing holds. Lanes are not
    // assigned again.
    std::rotate(FJobs.begin() + index, FJobs.begin() + index + 1, FJobs.end());
    std::rotate(FBoxes.begin() + index, FBoxes.begin() + index + 1, FBoxes.end());
}

void TDayLayout::RelayBand(int top1, int height1, int top2, int height2) {
    FLanes.RelayBand(FBoxes, top1, height1, top2, height2);
}

int TDayLayout::IndexOf(int idJob) const {
    for (int i = 0; i < Count(); ++i)
        if (FBoxes[i].IDJob == idJob) return i;
    return -1;
}

QString TDayLayout::UnplacedJobIds() const {
    QString ids;
    for (const TLayoutBox& box : FBoxes) {
        // Empty when every box is placed; otherwise, for example, "12,40".
        if (box.Placed) continue;
        if (!ids.isEmpty()) ids += QLatin1Char(',');
        ids += QString::number(box.IDJob);
    }
    return ids;
}

TDateTime TDayLayout::EarliestStart() const {
    bool any = false;
    TDateTime earliest = 0;
    for (const TLayoutBox& box : FBoxes) {
        if (!box.Placed) continue;
        // The flag keeps a real start of 0 from being mistaken for the empty case.
        earliest = any ? std::min(earliest, box.Start) : box.Start;
        any = true;
    }
    return earliest;
}

void TDayLayout::PlaceAutomatically(TDateTime now) {
    // Free time runs from TFreeTime::Beginning to the last minute of the day.
    FFreeTime.Reset(TFreeTime::Beginning(FSettings.Date, now, FSettings.DefaultTimeStart), kLastMinuteOfDay);
    FCandidates.clear();
    for (int i = 0; i < Count(); ++i) {
        if (FJobs[i].HasStart()) continue;
        // Boxes of jobs without a start lose their place and are measured at 0, so only boxes with
        // a start are cut out of free time below.
        FBoxes[i].Placed = false;
        FBoxes[i].Start = 0;
        Measure(i);
        FCandidates.push_back(i);
    }
    for (const TLayoutBox& box : FBoxes)
        if (box.Placed) FFreeTime.Cut(box.Start, box.End());

    // Exchange sort, least important first. Its order among equally important jobs is part of the
    // behaviour users see (which of them gets the earlier time), so it is kept rather than a std::sort.
    const int n = static_cast<int>(FCandidates.size());
    for (int i = 0; i + 1 < n; ++i)
        for (int j = n - 1; j > i; --j)
            if (CompareJobs(FJobs[FCandidates[i]], FJobs[FCandidates[j]]) > 0)
                std::swap(FCandidates[i], FCandidates[j]);

    FUnplacedCount = 0;
    // The sort leaves candidates in ascending CompareJobs order, so walking backwards fits the
    // most important first. For example, weights 1, 2 and 3 are fitted in the order 3, 2, 1.
    for (int k = n - 1; k >= 0; --k) {
        const int i = FCandidates[k];
        TDateTime start = 0;
        // Fit cuts the time it gives away, so each later job sees less free time.
        if (FFreeTime.Fit(FBoxes[i].Duration, start)) {
            FBoxes[i].Placed = true;
            FBoxes[i].Start = start;
            Measure(i);
        } else {
            ++FUnplacedCount;
        }
    }
}

void TDayLayout::Measure(int index) {
    const TLayoutJob& job = FJobs[index];
    TLayoutBox& box = FBoxes[index];
    box.Top = FScale.TimeToPixels(box.Start);
    // Height comes from the pixels of each duration separately, not from Duration. At 1440 pixels
    // a day a 60-minute job gives 60 pixels, so Height is 58.
    const int pixels = std::max(FScale.TimeToPixels(job.TimePlanExecution), FScale.TimeToPixels(job.TimeFactExecution));
    box.Height = std::max(pixels - 2, 0);
}
