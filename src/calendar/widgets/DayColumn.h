#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "calendar/DayLayout.h"
#include "calendar/ImportanceWeights.h"

class QScrollBar;
class TdmMain;
class TJob;
class TMyQuery;
class TJobBox;
class TDayColumnActions;

// The jobs of one date on a time scale from 00:00 at the top to 23:59 at the bottom. Jobs with a
// start time stand at it, the others are fitted into the day's free time, overlapping boxes stand
// side by side. Alone (the day view) the column has its own ruler and scroll bar and zooms with
// Ctrl+wheel; compact (the three-day and week views) it shows the whole day, and the host draws the
// ruler and scrolls. Compact columns that share a parent pass dragged boxes between each other.
class TDayColumn : public QWidget {
    Q_OBJECT
public:
    explicit TDayColumn(TdmMain& data, QWidget* parent = nullptr);
    ~TDayColumn() override;

    TdmMain& Data() { return FData; }
    TDateTime Date() const { return FLayout.Settings().Date; }
    // Shows another date: loads its jobs and scrolls to the first of them (today: to an hour ago).
    void SetDate(TDateTime date);
    bool Compact() const { return FCompact; }
    void SetCompact(bool compact);
    int PixelsPerDay() const { return FLayout.Scale().PixelsPerDay(); }
    void SetPixelsPerDay(int pixelsPerDay);
    int HoursVisible() const { return FHoursVisible; }
    // Hours of the day that fit the screen's height, 4..23; other values are ignored.
    void SetHoursVisible(int hours);
    int RulerWidth() const { return FRulerWidth; }
    const TTimeScale& Scale() const { return FLayout.Scale(); }
    int TimeToPixels(TDateTime time) const { return Scale().TimeToPixels(time); }
    // Day pixels scrolled off the top; always 0 when compact.
    int ScrollPosition() const;
    void SetScrollPosition(int position);

    // Rebuilds every box from the base.
    void Reload();
    // Reads the day's jobs again and lays the day out from scratch, keeping the boxes of the jobs
    // that stay: the layout is then the one the command line gives for the day.
    void Relayout();
    // Fits the jobs without start time again from the present beginning of free time.
    void ArrangeJobs();
    // A job changed (id 0: many): the column lays its day out again when the job is or was in it.
    // True when the change has been dealt with, so that further columns need not look.
    bool JobChanged(int jobId, int kind);
    // Once a minute: the present moment moves; every fifth minute untimed jobs follow the clock.
    void MinuteTick();
    int UnplacedCount() const { return FLayout.UnplacedCount(); }
    QString UnplacedJobIds() const { return FLayout.UnplacedJobIds(); }
    // New lanes for the boxes around a box that went from [top1, top1+height1] to [top2, top2+height2]
    // (day pixels).
    void RelayBand(int top1, int height1, int top2, int height2);
    // Widths and lefts of all boxes again, lanes unchanged.
    void ApplyLanes();

    int BoxCount() const { return static_cast<int>(FBoxes.size()); }
    // Boxes in the order of the layout.
    TJobBox* Box(int index) const { return FBoxes[index]; }
    TJobBox* BoxOfJob(int jobId) const;
    const TDayLayout& Layout() const { return FLayout; }
    // The box a job command works on: the one whose menu is open, else the one under the mouse.
    TJobBox* TargetBox() const;
    TDayColumnActions& Commands() { return *FActions; }
    // Suspends or resumes the column's commands and their keys.
    void SetCommandsEnabled(bool enabled);

    // --- used by the boxes
    int DayTopOf(const TJobBox* box) const;
    void BringToFront(TJobBox* box);
    void MoveBox(TJobBox* box, TDateTime start);
    // The box was stretched: its top edge now at start, its bars as the box holds them.
    void StretchBox(TJobBox* box, TDateTime start);
    // The box saved its job: the day is laid out again.
    void BoxSaved(TJobBox* box);
    // A drag began: the box keeps its place in the layout until it is dropped.
    void BeginDrag(TJobBox* box);
    // The column among this one and its siblings that lies under the screen point; nullptr if none.
    TDayColumn* ColumnAt(QPoint globalPos) const;
    // A box dragged in from another column: it joins this column and the job takes this date.
    void TakeOver(TJobBox* box);
    // A drag ended outside every column: the job goes back to where the base has it.
    void CancelDrag(TJobBox* box, TDayColumn* origin);

Q_SIGNALS:
    // After every automatic fitting: the number of jobs that found no room.
    void Arranged(int unplacedCount);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    int IndexOf(const TJobBox* box) const;
    int ClientWidth() const;
    TLayoutJob LayoutJobOf(const TJob& job) const;
    TJobBox* CreateBox(TMyQuery& row);
    void ApplyBoxes();
    void ApplyBox(int index);
    void UpdateScrollRange();
    void SyncSettings();
    // Redraw stays off while boxes are rebuilt or re-arranged, so nothing flickers.
    void SuspendRedraw();
    void ResumeRedraw();

    TdmMain& FData;
    TDayLayout FLayout;
    TImportanceWeights FWeights;
    std::vector<TJobBox*> FBoxes;
    QScrollBar* FScrollBar;
    TDayColumnActions* FActions;
    bool FCompact = false;
    int FRulerWidth = 0;
    int FHoursVisible = 0;
    int FRedrawSuspended = 0;
    bool FLoaded = false;

    friend class TDayColumnActions;
    QPointer<TJobBox> FMenuBox;
};
