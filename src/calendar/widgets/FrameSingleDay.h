#pragma once

#include <QPointer>

#include "lists/widgets/FormSimpleListJob.h"
#include "calendar/widgets/FrameCalendarView.h"
#include "storage/DayCount.h"

class QBoxLayout;
class QCalendarWidget;
class QLabel;
class QTabWidget;
class TDayColumn;
class TFrameListOtherJob;
class TdmMain;

// The day view: one day column, and on the right the month calendar, the day's totals, the task
// deadline counters and the day's jobs that the column does not draw.
class TFrameSingleDay : public TFrameCalendarView {
    Q_OBJECT
public:
    explicit TFrameSingleDay(TdmMain& data, QWidget* parent = nullptr);

    void Init() override;
    void GoToDate(TDateTime date);
    TDateTime Date() const { return FDate; }
    void UpdateSummary();
    // Shows the jobs the column could not place in the window "Список неразмещенных дел".
    void LabelUnPlacedJobClick();
    TFormSimpleListJob* UnplacedWindow() const { return FUnplacedWindow; }

    QWidget* GetGrid() override;
    void HandleMessage(int message, long long wParam, long long lParam) override;
    void Refresh() override;
    void RefreshToday() override;
    void ScaleChanged() override;

    TDayColumn* DayColumn() const { return FDayColumn; }
    TFrameListOtherJob* OtherJobs() const { return FOtherJobs; }
    QCalendarWidget* MonthCalendar() const { return FMonthCalendar; }
    QLabel* LabelUnPlacedJob() const { return FLabelUnPlacedJob; }
    QLabel* LabelTotalJobsValue() const { return FTotalJobs; }
    QLabel* LabelTimePlanValue() const { return FTimePlan; }
    QLabel* LabelTimeFactValue() const { return FTimeFact; }
    QLabel* DeadlineLabel(int index) const { return FDeadlineLabels[index]; }
    QLabel* DeadlineValue(int index) const { return FDeadlineValues[index]; }
    QTabWidget* PageControlOther() const { return FPages; }
    QWidget* PanelRight() const { return FPanelRight; }

    // The right panel's designed width, and the least width of the day column.
    static constexpr int RightPanelWidth = 357;
    static constexpr int DayColumnMinimumWidth = 240;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrangeTop();

    TdmMain& FData;
    TDateTime FDate = 0;
    TDayColumn* FDayColumn = nullptr;
    TFrameListOtherJob* FOtherJobs = nullptr;
    QPointer<TFormSimpleListJob> FUnplacedWindow;
    QWidget* FPanelRight;
    QCalendarWidget* FMonthCalendar;
    QLabel* FLabelUnPlacedJob;
    QLabel* FTotalJobs;
    QLabel* FTimePlan;
    QLabel* FTimeFact;
    QLabel* FDeadlineLabels[3];
    QLabel* FDeadlineValues[3];
    QTabWidget* FPages;
    QWidget* FTop;
    QBoxLayout* FTopLayout;
};
