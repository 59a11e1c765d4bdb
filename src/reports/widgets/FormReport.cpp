/*
 * Report window over a job list. A top panel holds the period, place, project and customer filters
 * and the buttons to build, export and print. Building hands the filters to the job list frame and
 * loads it; any filter change marks the report unbuilt and enables the build button again. Export
 * first reloads or builds the list, asks for an .xlsx or .csv path, writes JobReportTable in the
 * list's current sort order and then opens the file. Change events from elsewhere in the program
 * reload or rebuild the list, and ShowJobReport keeps a single window.
 */
#include "reports/widgets/FormReport.h"


#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/widgets/LookupEdit.h"
#include "lists/widgets/ReferenceChoosers.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/PlaceChecklist.h"
#include "reports/CsvWriter.h"
#include "reports/ExportFileText.h"
#include "reports/JobReport.h"
#include "reports/XlsxWriter.h"
#include "reports/widgets/PeriodWarning.h"
#include "reports/widgets/ReportPrintButtons.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"
#include "storage/SaveFolder.h"
#include "ui/widgets/ChangeEvent.h"
#include "ui/widgets/DatePicker.h"

TFormReport::TFormReport(TdmMain& data, QWidget* owner)
    : TFormBase(owner),
      DateTimePickerStart(NewDatePicker(this)),
      DateTimePickerEnd(NewDatePicker(this)),
      CheckListBoxPlace(new QListWidget(this)),
      DBLookupComboboxEhProject(new TLookupEdit(true, this)),
      DBLookupComboboxEhCustomer(new TLookupEdit(true, this)),
      BitBtn1(new QPushButton(QStringLiteral("Сформировать"), this)),
      BitBtn2(new QPushButton(QStringLiteral("Экспорт"), this)),
      PrintButtons(new TReportPrintButtons(data, [this] { return PrintContent(); }, this)),
      PeriodWarning(new TPeriodWarning(DateTimePickerStart, DateTimePickerEnd, this)),
      FData(data) {
    setWindowTitle(QStringLiteral("Отчет"));
    setSizeGripEnabled(true);
    resize(1000, 600);
    auto* panelMain = new QWidget(this);
    FJobList = TFrameListJob::CreateJobList(FData, panelMain);
    BuildPanel();
    // layout() is the QVBoxLayout that BuildPanel installs, so the cast depends on BuildPanel
    // running first; stretch 1 gives the list all the extra height.
    static_cast<QVBoxLayout*>(layout())->addWidget(panelMain, 1);

    DBLookupComboboxEhProject->SetChooser(ProjectChooser(FData, this));
    DBLookupComboboxEhCustomer->SetChooser(CustomerChooser(FData, this));
    RefreshLookups();
    FillPlaces();
    // The period starts as the week that begins at StartOfTheWeek of today, through six days
    // later.
    const TDateTime monday = StartOfTheWeek(TClock::Today());
    DateTimePickerStart->setDate(DaysToDate(monday));
    DateTimePickerEnd->setDate(DaysToDate(monday + 6));

    // Any change to a filter makes the shown list stale: the report counts as unbuilt and the
    // build button is enabled again.
    const auto changed = [this] { SetBuilt(false); };
    connect(DateTimePickerStart, &QDateEdit::dateChanged, this, changed);
    connect(DateTimePickerEnd, &QDateEdit::dateChanged, this, changed);
    connect(CheckListBoxPlace, &QListWidget::itemChanged, this, changed);
    connect(DBLookupComboboxEhProject, &TLookupEdit::IdChosen, this, changed);
    connect(DBLookupComboboxEhCustomer, &TLookupEdit::IdChosen, this, changed);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormReport::ActionMakeExecute);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormReport::ActionExportExecute);
    // Without auto-default, pressing Enter in a filter field presses neither button.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    SetBuilt(false);

    // Default hooks; both can be replaced after construction to supply a path or to open files
    // another way.
    AskFileName = [this](const QString& suggested) { return AskFileNameWithDialog(suggested); };
    OpenFile = [](const QUrl& file) { return QDesktopServices::openUrl(file); };
}

void TFormReport::BuildPanel() {
    auto* panelTop = new QWidget(this);
    auto* grid = new QGridLayout(panelTop);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(new QLabel(QStringLiteral("Период"), panelTop), 0, 0);
    grid->addWidget(DateTimePickerStart, 0, 1);
    grid->addWidget(DateTimePickerEnd, 1, 1);
    grid->addWidget(PeriodWarning, 2, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Место"), panelTop), 0, 2, Qt::AlignTop);
    grid->addWidget(CheckListBoxPlace, 0, 3, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Проект"), panelTop), 0, 4);
    grid->addWidget(DBLookupComboboxEhProject, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Заказчик"), panelTop), 1, 4);
    grid->addWidget(DBLookupComboboxEhCustomer, 1, 5);
    grid->addWidget(BitBtn1, 0, 6);
    grid->addWidget(BitBtn2, 1, 6);
    grid->addWidget(PrintButtons, 1, 7, Qt::AlignLeft);
    grid->setColumnStretch(8, 1);
    CheckListBoxPlace->setMinimumWidth(170);
    DBLookupComboboxEhProject->setMinimumWidth(200);
    DBLookupComboboxEhCustomer->setMinimumWidth(200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelTop);
}

void TFormReport::FillPlaces() { FillPlaceChecklist(CheckListBoxPlace, FData); }

void TFormReport::RefreshLookups() {
    DBLookupComboboxEhProject->SetQuery(FData.OpenProjects(QString()), QStringLiteral("IDProject"),
                                        QStringLiteral("NameProject"));
    DBLookupComboboxEhCustomer->SetQuery(FData.OpenCustomers(QString()), QStringLiteral("IDCustomer"),
                                         QStringLiteral("NameCustomer"));
}

void TFormReport::SetBuilt(bool built) {
    FBuilt = built;
    // The build button is enabled only while the list does not match the filters.
    BitBtn1->setEnabled(!built);
}

bool TFormReport::ActionMakeExecute() {
    // A reversed period is refused with a message, and false tells callers such as export to stop
    // as well.
    if (PeriodWarning->Reversed()) {
        FData.Prompt().Error(TPeriodWarning::Text());
        return false;
    }
    // All filters are set on the list before LoadJobs reads the jobs with them.
    FJobList->show();
    FJobList->SetPlaces(*CheckListBoxPlace);
    FJobList->SetPeriod(DateToDays(DateTimePickerStart->date()));
    FJobList->SetPeriodEnd(DateToDays(DateTimePickerEnd->date()));
    FJobList->SetProjectId(DBLookupComboboxEhProject->Id());
    FJobList->SetCustomerId(DBLookupComboboxEhCustomer->Id());
    FJobList->LoadJobs();
    SetBuilt(true);
    return true;
}

QString TFormReport::OrderLine() const {
    const TSortMarker marker = FJobList->Grid()->SortMarker();
    // With no sort marker on the grid the default order is used; otherwise the marked column is
    // used, descending when marked so.
    if (marker.Order == TSortOrder::None) return JobListOrder();
    return JobListOrder(marker.Field, marker.Order == TSortOrder::Descending);
}

QString TFormReport::SuggestedFileName() const {
    const QString folder = SaveFolder();
    const QString format = QStringLiteral("dd.MM.yyyy");
    const QString name = QStringLiteral("Отчет %1-%2.xlsx")
                             .arg(DateTimePickerStart->date().toString(format), DateTimePickerEnd->date().toString(format));
    return QDir(folder).filePath(name);
}

QString TFormReport::AskFileNameWithDialog(const QString& suggested) {
    QString selected;
    QString name = QFileDialog::getSaveFileName(
        this, QStringLiteral("Экспорт"), suggested,
        QStringLiteral("Книга Excel (*.xlsx);;Текст CSV через точку с запятой (*.csv)"), &selected);
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += selected.contains(QLatin1String("*.csv")) ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    return name;
}

void TFormReport::ActionExportExecute() {
    // The sheet holds what the list shows, read again now.
    if (FBuilt)
        FJobList->ReloadJobs();
    else if (!ActionMakeExecute())
        return;
    // The path is asked for only after the list holds fresh rows; cancelling leaves the list
    // built.
    const QString path = AskFileName(SuggestedFileName());
    if (path.isEmpty()) return;
    RememberSaveFolder(path);
    // The export reads the jobs again with the list's filter and its on-screen sort order, so the
    // file matches what is shown.
    const TExportTable table = JobReportTable(FData, FJobList->Filter(), OrderLine());
    QString reason;
    // The writer is chosen by the path's suffix, ignoring case; any suffix other than csv writes
    // .xlsx.
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    if (!(csv ? WriteCsv(table, path, &reason) : WriteXlsx(table, path, &reason))) {
        FData.Prompt().Error(ExportErrorMessage(reason));
        return;
    }
    // Failing to open the written file is not an export error; the user is only told where the
    // file was saved.
    if (!OpenFile(QUrl::fromLocalFile(path)))
        FData.Prompt().Inform(QStringLiteral("Файл сохранен, но открыть его не удалось: ") +
                              QDir::toNativeSeparators(path));
}

bool TFormReport::event(QEvent* event) {
    // Other events go to the base class; every change notification is consumed and returns true.
    if (event->type() != TChangeEvent::EventType()) return TFormBase::event(event);
    switch (static_cast<TChangeEvent*>(event)->Message) {
    case WM_JOB_CHANGED:
        // A changed job reloads a built list; an unbuilt list is built, except when its period is
        // reversed, where building would only show the error.
        if (FBuilt)
            FJobList->ReloadJobs();
        else if (!PeriodWarning->Reversed())
            ActionMakeExecute();
        break;
    case WM_TASK_CHANGED:
        // Task names shown in the list may have changed.
        if (FBuilt) FJobList->ReloadJobs();
        break;
    case WM_PROJECT_CHANGED:
    case WM_CUSTOMER_CHANGED: {
        // The chosen keys are read before and after the refresh to see whether the choice
        // survived.
        const int project = DBLookupComboboxEhProject->Id(), customer = DBLookupComboboxEhCustomer->Id();
        RefreshLookups();
        // A deleted project or customer is no longer a filter.
        if (project != DBLookupComboboxEhProject->Id() || customer != DBLookupComboboxEhCustomer->Id())
            SetBuilt(false);
        // When both choices survived, the report stays built and the list is reloaded, since names
        // may have changed.
        if (FBuilt) FJobList->ReloadJobs();
        break;
    }
    default:
        break;
    }
    return true;
}

void ShowJobReport(TdmMain& data, QWidget* parent, QPointer<TFormReport>& single) {
    // A window is created only when single holds none; once the window is deleted the QPointer
    // reads null, so the next call creates a new one.
    if (!single) {
        single = new TFormReport(data, parent);
        single->SetFreeOnClose(true);
    }
    // A minimized window is restored, then shown and brought to the front.
    single->setWindowState(single->windowState() & ~Qt::WindowMinimized);
    single->show();
    single->raise();
    single->activateWindow();
}

TReportPrint TFormReport::PrintContent() const {
    TReportPrint report;
    report.Title = windowTitle();
    // The subtitle lists the filters in use: always the period, then the checked places, project
    // and customer only when set, joined by "; ".
    QStringList filters{QStringLiteral("Период: %1 – %2")
                            .arg(DateTimePickerStart->date().toString(QStringLiteral("dd.MM.yyyy")),
                                 DateTimePickerEnd->date().toString(QStringLiteral("dd.MM.yyyy")))};
    QStringList places;
    for (int row = 0; row < CheckListBoxPlace->count(); ++row)
        if (CheckListBoxPlace->item(row)->checkState() == Qt::Checked) places << CheckListBoxPlace->item(row)->text();
    if (!places.isEmpty()) filters << QStringLiteral("место: ") + places.join(QStringLiteral(", "));
    if (!DBLookupComboboxEhProject->Combo->currentText().isEmpty())
        filters << QStringLiteral("проект: ") + DBLookupComboboxEhProject->Combo->currentText();
    if (!DBLookupComboboxEhCustomer->Combo->currentText().isEmpty())
        filters << QStringLiteral("заказчик: ") + DBLookupComboboxEhCustomer->Combo->currentText();
    report.Subtitle = filters.join(QStringLiteral("; "));
    // The first tree view inside the job list becomes the printed table; without one the printout
    // has no table.
    if (auto* view = FJobList->findChild<QTreeView*>()) report.Tables << TableOfView(view);
    return report;
}
