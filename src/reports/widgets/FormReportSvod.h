#pragma once

#include <QPointer>

#include "reports/widgets/ReportPrint.h"
#include "reports/SummaryGrouping.h"
#include "ui/widgets/FormBase.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class TdmMain;
class TFramedbgrid;
class TPeriodWarning;
class TSummaryChart;

// The summary report: planned and spent time of the jobs of a period by project, customer, task
// tree and job category, each as a table with its chart. It is built again whenever the period
// changes and whenever a job or task is saved, here or by another window.
class TReportPrintButtons;

class TFormReportSvod : public TFormBase {
    Q_OBJECT
  public:
    explicit TFormReportSvod(TdmMain& data, QWidget* parent = nullptr);

    // Reads all four groupings for the period of the pickers; a reversed period empties them.
    void BuildReport();
    // "Сформировать": as BuildReport, and a reversed period is refused with a message.
    void BitBtn1Click();
    TFramedbgrid* Frame(TSummaryGrouping grouping) const;
    TSummaryChart* Chart(TSummaryGrouping grouping) const;
    // How many times the report has been built, for watching it follow changes.
    int BuildCount() const { return FBuildCount; }

    QComboBox* const ComboBox1;
    QDateEdit* const DateTimePickerStart;
    QDateEdit* const DateTimePickerEnd;
    QPushButton* const BitBtn1;
    QTabWidget* const PageControl1;
    // What "Печать" and "PDF" put on paper: the period, the open tab's two tables and charts.
    TReportPrint PrintContent() const;
    TReportPrintButtons* const PrintButtons;
    TPeriodWarning* const PeriodWarning;

  protected:
    bool event(QEvent* event) override;

  private:
    void PresetChosen(int index);
    void DateChangedByHand();
    void AddGrouping(QSplitter* splitter, TSummaryGrouping grouping, const QString& name);

    TdmMain& FData;
    TFramedbgrid* FFrames[4] = {};
    TSummaryChart* FCharts[4] = {};
    bool FSettingDates = false;
    int FBuildCount = 0;
};

// Shows the single summary window kept in window: raises the open one, or opens a new one that
// frees itself on close (which clears window).
TFormReportSvod* ShowSummaryReport(TdmMain& data, QWidget* parent,
                                   QPointer<TFormReportSvod>& window);
