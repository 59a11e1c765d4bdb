#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "reports/widgets/ReportPrint.h"
#include "ui/widgets/FormBase.h"

class QDateEdit;
class QListWidget;
class QPushButton;
class QUrl;
class TFrameListJob;
class TLookupEdit;
class TPeriodWarning;
class TdmMain;

// "Отчет": the jobs of a period, of some places, one project and one customer, listed with
// "Сформировать" and written to a spreadsheet with "Экспорт". The list follows changes to jobs
// made anywhere once it is built.
class TReportPrintButtons;

class TFormReport : public TFormBase {
    Q_OBJECT
public:
    explicit TFormReport(TdmMain& data, QWidget* owner = nullptr);

    // Puts the filters into the list and loads it; a reversed period is refused with a message
    // (false) and the list stays as it was.
    bool ActionMakeExecute();
    // Builds the list first when the filters changed, asks for a file and writes the list to it
    // (.xlsx, or .csv when that is the name chosen), then opens it in the desktop's program.
    void ActionExportExecute();

    bool Built() const { return FBuilt; }
    TFrameListJob* JobList() const { return FJobList; }
    // The file the export suggests: the user's documents folder, named after the period.
    QString SuggestedFileName() const;

    // The save question (the name chosen, empty when cancelled) and the opening of the written
    // file; the desktop's dialog and program unless replaced.
    std::function<QString(const QString& suggested)> AskFileName;
    std::function<bool(const QUrl& file)> OpenFile;

    QDateEdit* const DateTimePickerStart;
    QDateEdit* const DateTimePickerEnd;
    QListWidget* const CheckListBoxPlace;
    TLookupEdit* const DBLookupComboboxEhProject;
    TLookupEdit* const DBLookupComboboxEhCustomer;
    QPushButton* const BitBtn1;
    QPushButton* const BitBtn2;
    // What "Печать" and "PDF" put on paper: the period and filters, and the list as it is shown.
    TReportPrint PrintContent() const;
    TReportPrintButtons* const PrintButtons;
    TPeriodWarning* const PeriodWarning;

protected:
    bool event(QEvent* event) override;

private:
    void BuildPanel();
    void FillPlaces();
    void RefreshLookups();
    void SetBuilt(bool built);
    QString OrderLine() const;
    QString AskFileNameWithDialog(const QString& suggested);

    TdmMain& FData;
    TFrameListJob* FJobList;
    bool FBuilt = false;
};

// Shows the one job report window, creating it when single holds none.
void ShowJobReport(TdmMain& data, QWidget* parent, QPointer<TFormReport>& single);
