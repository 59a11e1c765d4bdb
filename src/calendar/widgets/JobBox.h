#pragma once

#include <QPointer>
#include <QWidget>

#include "calendar/TimeScale.h"
#include "model/Job.h"

class TdmMain;
class TMyQuery;
class TDayColumn;

// One job in a day column: its text, a green bar of the planned and a red bar of the spent time,
// a square for the kind of start time, a completion check and marks for series copies and
// reminders. The user drags it to another time or day, stretches either edge in 5-minute steps and
// clicks the square or the check; each change is stored at once and announced as changed in a box.
// The column decides where the box stands and how wide it is.
class TJobBox : public QWidget {
    Q_OBJECT
public:
    // Where a press landed: the body moves the box, the edges stretch it.
    enum TZone { ZoneNone = 0, ZoneBody = 1, ZoneTop = 2, ZoneBottom = 3 };
    enum TStartState { NoStart = 0, ApproximateStart = 1, FirmStart = 2 };
    static constexpr int kMinHeight = 5;
    // Pixels on either side of the drawn bottom edge that take a press as a stretch.
    static constexpr int kEdgeGrip = 4;

    // The zone of a point at height y in a box of the given height.
    static TZone ZoneAt(int y, int height);
    // The row of the box's drawn bottom edge.
    static int BottomEdgeOf(int height) { return height - 4; }

    explicit TJobBox(TdmMain& data, QWidget* parent = nullptr);

    TJob& Job() { return FJob; }
    const TJob& Job() const { return FJob; }
    int JobId() const { return FJob.ID; }
    // Time of day the box stands at; 0 while it has no place.
    TDateTime Start() const { return FStart; }
    int PlanPixels() const { return FPlanPixels; }
    int FactPixels() const { return FFactPixels; }
    bool CompletedMark() const { return FCompleted; }
    TStartState StartState() const { return FStartState; }
    bool Highlighted() const { return FHighlighted; }
    QString Caption() const { return FCaption; }
    // The day column the box stands in, nullptr when its parent is none.
    TDayColumn* Column() const;

    // Reads the job from the row, or again by its id when row is nullptr; true when one was read.
    bool LoadFromDataSet(TMyQuery* row);
    // Bars, square, check, caption and hint from the job record.
    void UpdateFromJob();
    void SetScale(const TTimeScale& scale);
    // The place the column gave the box (0: none); the hint follows.
    void SetStart(TDateTime start);
    void SetHighlighted(bool highlighted);
    void EditJob();
    // Writes where the box stands, its bars and its check into the job, saves it and announces the
    // change; false when the save failed or the box is in no column.
    bool SaveFromBox();
    // A job without start time takes an approximate start where the box stands.
    void CommitStart();
    // The square: no start -> approximate -> firm -> no start (a job with spent time keeps a firm
    // start). Saved at once.
    void AdvanceStartState();
    // The check: completes or reopens the job; a job without spent time records its plan as spent.
    void ToggleCompleted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static bool InSquare(QPoint pos);
    static bool InCheck(QPoint pos);
    void UpdateHint();
    void DragTo(QPoint globalPos);
    void Drop(QPoint globalPos);
    void StretchTo(int columnY);

    TdmMain& FData;
    TJob FJob;
    TTimeScale FScale;
    TDateTime FStart = 0;
    int FPlanPixels = 0;
    int FFactPixels = 0;
    bool FCompleted = false;
    TStartState FStartState = NoStart;
    bool FHighlighted = false;
    QString FCaption;

    TZone FZone = ZoneNone;
    bool FPressed = false;
    bool FDragging = false;
    bool FChanged = false;
    // Pointer y in column coordinates and on the screen at the press: a drag or a stretch goes by
    // the whole distance from there, so that rounding to steps never adds up.
    int FPressY = 0;
    int FPressScreenY = 0;
    QPoint FPressGlobal;
    // Where the box stood and how long its job was at the press.
    TDateTime FPressStart = 0;
    TDateTime FPressPlan = 0;
    TDateTime FPressFact = 0;
    QPointer<TDayColumn> FDragOrigin;
};
