#pragma once

#include <QList>
#include <QPointer>

#include "calendar/widgets/FrameCalendarView.h"
#include "storage/DayCount.h"

class QLabel;
class QPushButton;
class QScrollArea;
class TDayColumn;
class TdmMain;

// The three-day and week views: compact day columns side by side under a header of day names, one
// shared time ruler and one vertical scroll bar, paging by the number of days shown.
class TFrameMultyDay : public TFrameCalendarView {
    Q_OBJECT
public:
    explicit TFrameMultyDay(TdmMain& data, QWidget* parent = nullptr);

    void SetDayCount(int count) { FDayCount = count; }
    int DayCount() const { return FDayCount; }
    void SetFirstDate(TDateTime date);
    TDateTime FirstDate() const { return FFirstDate; }
    int ColumnCount() const { return FColumns.size(); }
    TDayColumn* Column(int index) const;
    QLabel* HeaderLabel(int index) const;
    QScrollArea* ScrollBox() const { return FScrollBox; }
    QPushButton* ButtonNext() const { return FNext; }
    QPushButton* ButtonPrevious() const { return FPrevious; }
    int PixelsPerDay() const { return FPixelsPerDay; }

    QWidget* GetGrid() override;
    void HandleMessage(int message, long long wParam, long long lParam) override;
    void Refresh() override { SetFirstDate(FFirstDate); }
    void RefreshToday() override;
    void ScaleChanged() override;

    // The view opens at the start of the working day.
    void ScrollToWorkingDay();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Rebuild();
    int SettingPixelsPerDay() const;
    void LayOutColumns();
    void PaintRuler(QWidget* ruler);
    void PaintHeader(QWidget* header);

    TdmMain& FData;
    int FDayCount = 0;
    TDateTime FFirstDate = 0;
    int FRulerWidth = 0;
    int FColumnWidth = 0;
    int FPixelsPerDay = 0;
    bool FShown = false;
    QWidget* FPanelTop;
    QWidget* FHeader;
    QPushButton* FNext;
    QPushButton* FPrevious;
    QScrollArea* FScrollBox;
    QWidget* FDay;
    QWidget* FRuler;
    QList<QPointer<TDayColumn>> FColumns;
    QList<QPointer<QLabel>> FLabels;
};
