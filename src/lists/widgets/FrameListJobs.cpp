/*
 * Builds the job view's filter panel and five tab pages, each with its own TFrameListJob made in
 * the constructor. A panel change goes through FilterChanged to ApplyPanel, which copies every
 * filter and each page's period into all five lists and marks them psLoad. ShowPage then reads
 * only the current page, running LoadJobs for psLoad or ReloadJobs for psReload and marking it
 * psLoaded. Refresh, RefreshQuietly and HandleMessage re-apply the panel when FFilterApplied is
 * false or the relative pages belong to another day; otherwise ReloadShown marks loaded pages
 * psReload. Init must run after construction to fill the lookups and places and to set the
 * starting dates.
 */
#include "lists/widgets/FrameListJobs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "lists/widgets/PlaceChecklist.h"
#include "ui/widgets/LookupEdit.h"
#include "lists/widgets/ReferenceChoosers.h"
#include "lists/JobPeriod.h"
#include "lists/widgets/FrameListJob.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"
#include "storage/TimeHelpers.h"
#include "ui/widgets/DatePicker.h"

namespace {

// Passed as the name filter in place of the typed text when the field is empty or holds only '*'.
const QString kNoNameFilter = QStringLiteral("**");

// Both period ends use this picker, widened to a sample date-width text plus 30 pixels of room.
QDateEdit* NewPeriodPicker(QWidget* parent) {
    QDateEdit* picker = NewDatePicker(parent);
    picker->setMinimumWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 30);
    return picker;
}

}  // namespace

// The members are const pointers, so every panel widget is made in the initializer list; PanelTop
// is declared first, so it exists before the widgets parented to it.
TFrameListJobs::TFrameListJobs(TdmMain& data, QWidget* parent)
    : TFrameBaseMain(parent),
      PanelTop(new QWidget(this)),
      CheckBoxToDay(new QCheckBox(QStringLiteral("Сегодня"), PanelTop)),
      DateTimePickerStart(NewPeriodPicker(PanelTop)),
      DateTimePickerEnd(NewPeriodPicker(PanelTop)),
      CheckBoxComplited(new QCheckBox(QStringLiteral("Завершенные"), PanelTop)),
      CheckListBoxPlace(new QListWidget(PanelTop)),
      DBLookupComboboxEhCustomer(new TLookupEdit(true, PanelTop)),
      DBLookupComboboxEhProject(new TLookupEdit(true, PanelTop)),
      EditFiltr(new QLineEdit(PanelTop)),
      BitBtnEraseFiltr(new QToolButton(PanelTop)),
      PageControl1(new QTabWidget(this)),
      FData(data) {
    BuildPanel();
    // Captions follow the TPage order; ApplyPanel renames the first three when a chosen period
    // replaces the relative days.
    const QStringList captions{QStringLiteral("Вчера"), QStringLiteral("Сегодня"), QStringLiteral("Завтра"),
                               QStringLiteral("Понедельник"), QStringLiteral("Неделя")};
    // Each page has its own list, so the five filters and result sets stay apart; FState starts
    // zeroed (psNone), so a page shown before any ApplyPanel reads nothing.
    for (int page = 0; page < kPageCount; ++page) {
        FPages[page] = new QWidget(PageControl1);
        FLists[page] = TFrameListJob::CreateJobList(FData, FPages[page]);
        PageControl1->addTab(FPages[page], captions[page]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelTop);
    // Stretch 1 gives the pages all the spare height below the panel.
    layout->addWidget(PageControl1, 1);
    ConnectFilters();
    // A tab switch reads that page's jobs only if it is marked psLoad or psReload.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrameListJobs::ShowPage);
}

void TFrameListJobs::BuildPanel() {
    // Three states map onto SetCompleted in ApplyPanel: unchecked 0 (open), checked 1 (completed),
    // partial 2 (all).
    CheckBoxComplited->setTristate(true);
    CheckListBoxPlace->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBoxPlace->setMinimumWidth(170);
    BitBtnEraseFiltr->setText(QStringLiteral("Х"));
    BitBtnEraseFiltr->setToolTip(QStringLiteral("Без отбора по наименованию"));
    EditFiltr->setMinimumWidth(160);
    DBLookupComboboxEhCustomer->setMinimumWidth(180);
    DBLookupComboboxEhProject->setMinimumWidth(180);
    auto* grid = new QGridLayout(PanelTop);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(CheckBoxToDay, 0, 0);
    grid->addWidget(CheckBoxComplited, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("С"), PanelTop), 0, 1);
    grid->addWidget(DateTimePickerStart, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("По"), PanelTop), 1, 1);
    grid->addWidget(DateTimePickerEnd, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Место"), PanelTop), 0, 3, Qt::AlignTop);
    // The place list spans both panel rows.
    grid->addWidget(CheckListBoxPlace, 0, 4, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Заказчик"), PanelTop), 0, 5);
    grid->addWidget(DBLookupComboboxEhCustomer, 0, 6);
    grid->addWidget(new QLabel(QStringLiteral("Проект"), PanelTop), 1, 5);
    grid->addWidget(DBLookupComboboxEhProject, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Наименование дела"), PanelTop), 0, 7, 1, 2);
    grid->addWidget(EditFiltr, 1, 7);
    grid->addWidget(BitBtnEraseFiltr, 1, 8);
    // The empty column 9 takes extra width, so the filters stay packed at the left.
    grid->setColumnStretch(9, 1);
    // A click on the panel's empty space applies what was typed.
    PanelTop->installEventFilter(this);
}

void TFrameListJobs::ConnectFilters() {
    // With Today on, ApplyPanel takes the periods from the clock, so the pickers are disabled.
    connect(CheckBoxToDay, &QCheckBox::toggled, this, [this](bool relative) {
        DateTimePickerStart->setEnabled(!relative);
        DateTimePickerEnd->setEnabled(!relative);
        FilterChanged();
    });
    connect(CheckBoxComplited, &QCheckBox::stateChanged, this, &TFrameListJobs::FilterChanged);
    connect(CheckListBoxPlace, &QListWidget::itemChanged, this, &TFrameListJobs::FilterChanged);
    connect(DateTimePickerStart, &QDateEdit::dateChanged, this, &TFrameListJobs::StartChanged);
    connect(DateTimePickerEnd, &QDateEdit::dateChanged, this, &TFrameListJobs::EndChanged);
    connect(DBLookupComboboxEhCustomer, &TLookupEdit::IdChosen, this, &TFrameListJobs::FilterChanged);
    connect(DBLookupComboboxEhProject, &TLookupEdit::IdChosen, this, &TFrameListJobs::FilterChanged);
    // Typing only marks the filter unapplied; the text reaches the lists on Enter, a panel click,
    // the eraser or the next Refresh.
    connect(EditFiltr, &QLineEdit::textEdited, this, [this] { FFilterApplied = false; });
    connect(EditFiltr, &QLineEdit::returnPressed, this, &TFrameListJobs::ApplyFilters);
    // The eraser clears the text and applies at once.
    connect(BitBtnEraseFiltr, &QToolButton::clicked, this, [this] {
        EditFiltr->clear();
        ApplyFilters();
    });
}

// Starts in relative mode: the pickers hold this week's Monday and six days later but are
// disabled, the Monday page is hidden and the Today page is current.
void TFrameListJobs::Init() {
    DBLookupComboboxEhCustomer->SetChooser(CustomerChooser(FData, this));
    DBLookupComboboxEhProject->SetChooser(ProjectChooser(FData, this));
    RefreshLookups();
    FillPlaces();
    const TDateTime monday = StartOfTheWeek(TClock::Today());
    // Blocked so that setting the dates does not run StartChanged or EndChanged and checking Today
    // does not run FilterChanged.
    const QSignalBlocker blockStart(DateTimePickerStart), blockEnd(DateTimePickerEnd), blockToday(CheckBoxToDay);
    DateTimePickerStart->setDate(DaysToDate(monday));
    DateTimePickerEnd->setDate(DaysToDate(monday + 6));
    CheckBoxToDay->setChecked(true);
    DateTimePickerStart->setEnabled(false);
    DateTimePickerEnd->setEnabled(false);
    CheckBoxComplited->setCheckState(Qt::Unchecked);
    PageControl1->setTabVisible(pgMonday, false);
    PageControl1->setCurrentIndex(pgToday);
}

void TFrameListJobs::FillPlaces() { FillPlaceChecklist(CheckListBoxPlace, FData); }

// Reopens the customer and project queries, keyed by id and shown by name; HandleMessage compares
// the chosen ids around this call.
void TFrameListJobs::RefreshLookups() {
    DBLookupComboboxEhCustomer->SetQuery(FData.OpenCustomers(QString()), QStringLiteral("IDCustomer"),
                                         QStringLiteral("NameCustomer"));
    DBLookupComboboxEhProject->SetQuery(FData.OpenProjects(QString()), QStringLiteral("IDProject"),
                                        QStringLiteral("NameProject"));
}

// Every immediate filter change comes here. If ApplyPanel refuses the name text, FFilterApplied
// stays false, so the next Refresh tries again.
void TFrameListJobs::FilterChanged() {
    FFilterApplied = false;
    ApplyPanel();
}

// StartMoved gives the adjusted period. Only the end is written back, with its signal blocked so
// EndChanged does not fire and move the start in turn.
void TFrameListJobs::StartChanged() {
    const TJobPeriod period =
        StartMoved({DateToDays(DateTimePickerStart->date()), DateToDays(DateTimePickerEnd->date())});
    {
        const QSignalBlocker block(DateTimePickerEnd);
        DateTimePickerEnd->setDate(DaysToDate(period.To));
    }
    FilterChanged();
}

// The mirror of StartChanged: EndMoved may move the start, which is written with its signal
// blocked.
void TFrameListJobs::EndChanged() {
    const TJobPeriod period =
        EndMoved({DateToDays(DateTimePickerStart->date()), DateToDays(DateTimePickerEnd->date())});
    {
        const QSignalBlocker block(DateTimePickerStart);
        DateTimePickerStart->setDate(DaysToDate(period.From));
    }
    FilterChanged();
}

bool TFrameListJobs::ApplyFilters() {
    if (!ApplyPanel()) return false;
    GetGrid()->setFocus();
    return true;
}

// A refused name text returns before any list is touched, so the lists keep their previous
// filters.
bool TFrameListJobs::ApplyPanel() {
    const QString name = EditFiltr->text();
    if (!IsSearchTextValid(name)) {
        FData.Prompt().Inform(QStringLiteral("Введенный для поиска текст должен содержать как минимум 3 символа"));
        return false;
    }
    const bool relative = CheckBoxToDay->isChecked();
    const TDateTime today = TClock::Today();
    // The relative periods come from today's date and the chosen ones from the pickers; the spans
    // and shown arrays below are in TPage order.
    const TJobPagePeriods periods =
        relative ? RelativeJobPeriods(today)
                 : ChosenJobPeriods(DateToDays(DateTimePickerStart->date()), DateToDays(DateTimePickerEnd->date()));
    const std::array<TJobPeriod, kPageCount> spans{periods.Previous, periods.Current, periods.Next, periods.Monday,
                                                   periods.Week};
    // The first three pages stay visible; Monday and Week show only when the periods say so.
    const std::array<bool, kPageCount> shown{true, true, true, periods.MondayShown, periods.WeekShown};
    const Qt::CheckState completed = CheckBoxComplited->checkState();
    // Text of stars alone is no filter at all, as is an empty field.
    const bool noName = name.count(QLatin1Char('*')) == name.size();
    for (int page = 0; page < kPageCount; ++page) {
        TFrameListJob& list = *FLists[page];
        list.SetCustomerId(DBLookupComboboxEhCustomer->Id());
        list.SetProjectId(DBLookupComboboxEhProject->Id());
        list.SetPlaces(*CheckListBoxPlace);
        // Unchecked gives 0, Checked gives 1 and the partial state gives 2, which SetCompleted
        // reads as all jobs.
        list.SetCompleted(completed == Qt::Unchecked ? 0 : completed == Qt::Checked ? 1 : 2);
        list.SetNameFilter(noName ? kNoNameFilter : name);
        list.SetPeriod(spans[page].From);
        list.SetPeriodEnd(spans[page].To);
        // Every page, shown or not, gets the new filters and psLoad; only the current one is read
        // below.
        FState[page] = psLoad;
    }
    // Hiding the page shown makes another one current, which loads it.
    for (int page = 0; page < kPageCount; ++page) PageControl1->setTabVisible(page, shown[page]);
    // Needed when the current tab stays visible, because then no currentChanged fires; if a tab
    // switch already loaded the page, it is psLoaded and is not read twice.
    ShowPage(PageControl1->currentIndex());
    PageControl1->setTabText(pgYesterday, relative ? QStringLiteral("Вчера") : QStringLiteral("Предыдущий"));
    PageControl1->setTabText(pgToday, relative ? QStringLiteral("Сегодня") : QStringLiteral("Текущий"));
    PageControl1->setTabText(pgTomorrow, relative ? QStringLiteral("Завтра") : QStringLiteral("Следующий"));
    FFilterApplied = true;
    // Kept so that RelativePagesOutdated can tell when the day has passed.
    FAppliedToday = today;
    return true;
}

// True only for an applied relative filter whose day has passed: for example, a filter applied
// before midnight and refreshed after it.
bool TFrameListJobs::RelativePagesOutdated() const {
    return FFilterApplied && CheckBoxToDay->isChecked() && FAppliedToday != TClock::Today();
}

// Re-applying rebuilds every page's statement with fresh periods; otherwise the same statements
// are only re-run.
void TFrameListJobs::Refresh() {
    if (!FFilterApplied || RelativePagesOutdated())
        ApplyFilters();
    else
        ReloadShown();
}

// The name text is checked first, so ApplyPanel never shows its message; a refused text falls back
// to re-running the statements already applied.
void TFrameListJobs::RefreshQuietly() {
    if ((!FFilterApplied || RelativePagesOutdated()) && IsSearchTextValid(EditFiltr->text()))
        ApplyPanel();
    else
        ReloadShown();
}

// Only loaded pages become psReload; psLoad pages keep their pending build and psNone pages stay
// unread.
void TFrameListJobs::ReloadShown() {
    for (TPageState& state : FState)
        if (state == psLoaded) state = psReload;
    ShowPage(PageControl1->currentIndex());
}

// currentChanged passes -1 when no tab is current.
void TFrameListJobs::ShowPage(int page) {
    if (page < 0) return;
    TFrameListJob& list = *FLists[page];
    if (FState[page] == psLoad) list.LoadJobs();
    if (FState[page] == psReload) list.ReloadJobs();
    // psNone stays as it is, so a page that has never received filters is never read.
    if (FState[page] != psNone) FState[page] = psLoaded;
}

// Re-applies only when the relative pages belong to another day; a chosen period is left alone.
void TFrameListJobs::RefreshToday() {
    if (RelativePagesOutdated()) RefreshQuietly();
}

void TFrameListJobs::HandleMessage(int message, long long, long long) {
    switch (message) {
    case WM_CUSTOMER_CHANGED:
    case WM_PROJECT_CHANGED: {
        // The ids are taken before RefreshLookups, which may drop a choice that no longer exists.
        const int customer = DBLookupComboboxEhCustomer->Id(), project = DBLookupComboboxEhProject->Id();
        RefreshLookups();
        // A deleted customer or project is no longer a filter.
        if (customer != DBLookupComboboxEhCustomer->Id() || project != DBLookupComboboxEhProject->Id())
            FFilterApplied = false;
        RefreshQuietly();
        break;
    }
    // These changes only alter the rows, so the filters are re-run quietly.
    case WM_JOB_CHANGED:
    case WM_TASK_CHANGED:
    case WM_DAY_CHANGED:
        RefreshQuietly();
        break;
    default:
        break;
    }
}

void TFrameListJobs::focusInEvent(QFocusEvent*) { GetGrid()->setFocus(); }

// The click is consumed; a refused name text leaves it without effect.
bool TFrameListJobs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PanelTop && event->type() == QEvent::MouseButtonPress) {
        ApplyFilters();
        return true;
    }
    return TFrameBaseMain::eventFilter(watched, event);
}

// The -1 for no current tab is clamped to page 0.
TFrameListJob* TFrameListJobs::CurrentList() const { return FLists[std::max(PageControl1->currentIndex(), 0)]; }

void TFrameListJobs::LocateId(int id) { CurrentList()->LocateId(id); }

int TFrameListJobs::GetCurrentId() { return CurrentList()->GetCurrentId(); }

QWidget* TFrameListJobs::GetGrid() { return CurrentList()->GetGrid(); }

void TFrameListJobs::EditCurrent() { CurrentList()->EditCurrent(); }
