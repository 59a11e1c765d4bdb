/*
 * Builds and wires the job editor on the base edit form. The constructor creates every widget in
 * its initializer list and lays them out in three stacked panels: name and plan time, a two-tab
 * page of lookups and extras, and the fact part. It puts a Fact button first in the base form's
 * button row, fills the lookups, connects the change handlers and shows the full mode. Every
 * field's change calls Changed. Several handlers that touch other fields (reminder, default
 * importance) skip their rule while FLoadingData is set, and chosen task, project and person ids
 * go on to their own handlers.
 */
#include "editors/widgets/FormEditJob.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/widgets/DurationEdit.h"
#include "editors/widgets/TypedTimeEdit.h"
#include "editors/widgets/JobEditorChoosers.h"
#include "ui/widgets/LookupEdit.h"
#include "reminders/ReminderLeadTimes.h"
#include "editors/widgets/OptionalDateEdit.h"
#include "storage/ChangeMessages.h"
#include "storage/Prompt.h"
#include "ui/widgets/ComboWidths.h"

TFormEditJob::TFormEditJob(TdmMain& data, QWidget* parent)
    : TFormBaseEdit(data, parent),
      PanelName(new QWidget(MainPanel())),
      EditPlanJob(new QLineEdit(PanelName)),
      DateTimePickerTimePlan(new TDurationEdit(PanelName)),
      DBdtpDateJob(new TOptionalDateEdit(PanelName)),
      dtpTimePlanStart(new TTypedTimeEdit(PanelName)),
      chbStartTimePlanisPlan(new QCheckBox(QStringLiteral("примерно"), PanelName)),
      chbShowInWorkDay(new QCheckBox(QStringLiteral("Не показывать на календаре"), PanelName)),
      CheckBoxRemind(new QCheckBox(QStringLiteral("Напомнить за"), PanelName)),
      ComboBoxRemind(new QComboBox(PanelName)),
      MemoPlanJobDescription(new QPlainTextEdit(PanelName)),
      PanelPlan(new QWidget(MainPanel())),
      PageControl(new QTabWidget(PanelPlan)),
      TabSheetMain(new QWidget(PageControl)),
      DBLookupComboboxEhTask(new TLookupEdit(true, TabSheetMain)),
      DBLookupComboboxEhProject(new TLookupEdit(true, TabSheetMain)),
      DBLookupComboboxEhPlace(new TLookupEdit(false, TabSheetMain)),
      DBLookupComboboxEhPerson(new TLookupEdit(true, TabSheetMain)),
      DBLookupComboboxEhKindJob(new TLookupEdit(false, TabSheetMain)),
      DBLookupComboboxEhCustomer(new TLookupEdit(true, TabSheetMain)),
      DBLookupComboboxEhImportance(new TLookupEdit(false, TabSheetMain)),
      TabSheetAdd(new QWidget(PageControl)),
      DBdtpSettingsDate(new TOptionalDateEdit(TabSheetAdd)),
      BitBtnRepeat(new QPushButton(QStringLiteral("Регулярно"), TabSheetAdd)),
      LabelPeriodicity(new QLabel(TabSheetAdd)),
      ActionPeriodicity(new QAction(QStringLiteral("Регулярно"), this)),
      PanelFact(new QWidget(MainPanel())),
      chbClose(new QCheckBox(QStringLiteral("Выполнена"), PanelFact)),
      DateTimePickerTimeFact(new TDurationEdit(PanelFact)),
      DBdtpJobDatefact(new TOptionalDateEdit(PanelFact)),
      MemoMaked(new QPlainTextEdit(PanelFact)),
      CheckBoxAddPlan(new QCheckBox(QStringLiteral("Запланировать дополнительно"), PanelFact)),
      BitBtnFact(new QPushButton(QStringLiteral("Факт"), this)) {
    ChangeMessage = WM_JOB_CHANGED;
    auto* layout = new QVBoxLayout(MainPanel());
    layout->setContentsMargins(4, 4, 4, 0);
    BuildNamePanel();
    BuildPlanPanel();
    BuildFactPanel();
    // The panels stack from top to bottom, with a stretch below them.
    for (QWidget* panel : {PanelName, PanelPlan, PanelFact}) layout->addWidget(panel);
    layout->addStretch(1);
    // The Fact button goes first in the row holding OK only when that row is a QHBoxLayout;
    // otherwise it is left out of any layout.
    if (auto* bottom = qobject_cast<QHBoxLayout*>(ButtonOk()->parentWidget()->layout())) bottom->insertWidget(0, BitBtnFact);
    // Not auto-default, so having focus never makes it the button that Enter presses.
    BitBtnFact->setAutoDefault(false);
    connect(BitBtnFact, &QPushButton::clicked, this, &TFormEditJob::ActionFactExecute);

    OpenLookups();
    ConnectChanges();
    ShowMode(jemFull);
    PageControl->setCurrentWidget(TabSheetMain);
    // A fixed border: the height follows the panels the mode shows.
    QWidget::layout()->setSizeConstraint(QLayout::SetFixedSize);
    MainPanel()->setMinimumWidth(504);
}

void TFormEditJob::BuildNamePanel() {
    auto* grid = new QGridLayout(PanelName);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Название"), PanelName), 0, 0);
    // The name spans columns 1 to 5. Column 5 is the only one that stretches, and it also holds
    // the reminder combo.
    grid->addWidget(EditPlanJob, 0, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Запланировано"), PanelName), 1, 0);
    grid->addWidget(DateTimePickerTimePlan, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("на дату"), PanelName), 1, 2);
    grid->addWidget(DBdtpDateJob, 1, 3);
    grid->addWidget(chbShowInWorkDay, 1, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Начало в"), PanelName), 2, 0);
    grid->addWidget(dtpTimePlanStart, 2, 1);
    grid->addWidget(chbStartTimePlanisPlan, 2, 2, 1, 2);
    grid->addWidget(CheckBoxRemind, 2, 4);
    grid->addWidget(ComboBoxRemind, 2, 5);
    grid->addWidget(new QLabel(QStringLiteral("Подробно"), PanelName), 3, 0, Qt::AlignTop);
    grid->addWidget(MemoPlanJobDescription, 3, 1, 1, 5);
    grid->setColumnStretch(5, 1);
    MemoPlanJobDescription->setFixedHeight(56);
    ComboBoxRemind->addItems(ReminderLeadTimeLabels());
    FitComboToTexts(ComboBoxRemind, ReminderLeadTimeLabels());
    // No lead time is chosen, and the combo stays hidden until the reminder box is ticked; the
    // toggle handler then shows it and picks the first entry.
    ComboBoxRemind->setCurrentIndex(-1);
    ComboBoxRemind->setVisible(false);
}

void TFormEditJob::BuildPlanPanel() {
    auto* layout = new QVBoxLayout(PanelPlan);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl);
    PageControl->addTab(TabSheetMain, QStringLiteral("Основное"));
    PageControl->addTab(TabSheetAdd, QStringLiteral("Дополнительно"));

    auto* main = new QGridLayout(TabSheetMain);
    const QList<std::pair<QString, TLookupEdit*>> fields{
        {QStringLiteral("Задача"), DBLookupComboboxEhTask},
        {QStringLiteral("Проект"), DBLookupComboboxEhProject},
        {QStringLiteral("Место"), DBLookupComboboxEhPlace},
        {QStringLiteral("Потребитель"), DBLookupComboboxEhPerson},
        {QStringLiteral("Категория"), DBLookupComboboxEhKindJob},
        {QStringLiteral("Заказчик"), DBLookupComboboxEhCustomer},
        {QStringLiteral("Приоритет"), DBLookupComboboxEhImportance}};
    // The task spans the page; the other six stand in two columns.
    main->addWidget(new QLabel(fields[0].first, TabSheetMain), 0, 0);
    main->addWidget(fields[0].second, 0, 1, 1, 3);
    for (int i = 1; i < fields.size(); ++i) {
        // The six lookups after the task fill rows 1 to 3, two per row. i = 1..6 gives rows
        // 1,1,2,2,3,3 and label columns 0,2,0,2,0,2, with each lookup in the column after its
        // label.
        const int row = 1 + (i - 1) / 2;
        const int column = (i - 1) % 2 * 2;
        main->addWidget(new QLabel(fields[i].first, TabSheetMain), row, column);
        main->addWidget(fields[i].second, row, column + 1);
    }
    // Only the two lookup columns take extra width.
    main->setColumnStretch(1, 1);
    main->setColumnStretch(3, 1);

    auto* add = new QGridLayout(TabSheetAdd);
    add->addWidget(new QLabel(QStringLiteral("Поставлена"), TabSheetAdd), 0, 0);
    add->addWidget(DBdtpSettingsDate, 0, 1);
    add->addWidget(BitBtnRepeat, 1, 0);
    // The periodicity text spans rows 1 and 2 and columns 1 and 2. Row 2 stretches, which keeps
    // the rows above at their natural height and lets the text grow downward.
    add->addWidget(LabelPeriodicity, 1, 1, 2, 2);
    add->setColumnStretch(2, 1);
    add->setRowStretch(2, 1);
    LabelPeriodicity->setWordWrap(true);
    LabelPeriodicity->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Because the action is added to the form, its Ctrl+R works from any of the form's fields. The
    // button only triggers the action and follows its enabled state.
    ActionPeriodicity->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    addAction(ActionPeriodicity);
    BitBtnRepeat->setAutoDefault(false);
    connect(BitBtnRepeat, &QPushButton::clicked, ActionPeriodicity, &QAction::trigger);
    connect(ActionPeriodicity, &QAction::changed, this, [this] { BitBtnRepeat->setEnabled(ActionPeriodicity->isEnabled()); });
    connect(ActionPeriodicity, &QAction::triggered, this, &TFormEditJob::ActionPeriodicityExecute);

    DBLookupComboboxEhTask->ChooseOnKey = true;
    DBLookupComboboxEhTask->ChooseOnly = true;
    // A task with subtasks is refused with a message; any other id may be chosen.
    DBLookupComboboxEhTask->CanChoose = [this](int id) {
        if (!Data().TaskHasChildren(id)) return true;
        Data().Prompt().Inform(QStringLiteral("Задача, имеющая подчиненные задачи, не может быть выбрана"));
        return false;
    };
    const TJobEditorChoosers& choosers = JobEditorChoosers();
    // Place, kind and importance get no chooser.
    DBLookupComboboxEhTask->SetChooser(choosers.Task);
    DBLookupComboboxEhProject->SetChooser(choosers.Project);
    DBLookupComboboxEhPerson->SetChooser(choosers.Person);
    DBLookupComboboxEhCustomer->SetChooser(choosers.Customer);
}

void TFormEditJob::BuildFactPanel() {
    auto* grid = new QGridLayout(PanelFact);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(chbClose, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Время факт"), PanelFact), 0, 1);
    grid->addWidget(DateTimePickerTimeFact, 0, 2);
    grid->addWidget(DBdtpJobDatefact, 0, 3);
    grid->addWidget(CheckBoxAddPlan, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Сделано"), PanelFact), 1, 0, Qt::AlignTop);
    grid->addWidget(MemoMaked, 1, 1, 1, 4);
    grid->setColumnStretch(4, 1);
    MemoMaked->setFixedHeight(72);
}

void TFormEditJob::ConnectChanges() {
    // One lambda serves all these signals and drops whatever arguments they carry.
    const auto changed = [this] { Changed(); };
    connect(EditPlanJob, &QLineEdit::textChanged, this, changed);
    for (TDurationEdit* edit : {DateTimePickerTimePlan, DateTimePickerTimeFact})
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (TOptionalDateEdit* edit : {DBdtpDateJob, DBdtpSettingsDate, DBdtpJobDatefact})
        connect(edit, &QDateEdit::dateChanged, this, changed);
    for (QCheckBox* box : {chbStartTimePlanisPlan, chbShowInWorkDay, CheckBoxRemind, chbClose, CheckBoxAddPlan})
        connect(box, &QCheckBox::toggled, this, changed);
    connect(ComboBoxRemind, &QComboBox::currentIndexChanged, this, changed);
    for (QPlainTextEdit* memo : {MemoPlanJobDescription, MemoMaked}) connect(memo, &QPlainTextEdit::textChanged, this, changed);
    for (TLookupEdit* lookup : {DBLookupComboboxEhTask, DBLookupComboboxEhProject, DBLookupComboboxEhPlace,
                                DBLookupComboboxEhPerson, DBLookupComboboxEhKindJob, DBLookupComboboxEhCustomer,
                                DBLookupComboboxEhImportance})
        connect(lookup, &TLookupEdit::IdChosen, this, changed);

    // A time or date being typed passes through values nobody meant (00:00 after the first digit,
    // the 1st after the first digit of "12"): the rules that change other fields wait until the
    // field is left, or apply at once to a change made without typing.
    connect(dtpTimePlanStart, &QLineEdit::textChanged, this, [this] {
        Changed();
        if (FLoadingData) return;
        // The flag tells UpdateReminder whether the change comes from typing in the field. The
        // periodicity action follows every change at once.
        UpdateReminder(dtpTimePlanStart->hasFocus());
        UpdatePeriodicityAction();
    });
    connect(dtpTimePlanStart, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field applies the reminder rule with its default argument, for the final
        // typed time.
        if (!FLoadingData) UpdateReminder();
    });
    // A reminder becomes possible as soon as a plan is typed, before the field is left: the box
    // the user reaches for next must not be disabled.
    connect(DateTimePickerTimePlan, &QLineEdit::textEdited, this, [this] {
        if (!FLoadingData) UpdateReminder(true);
    });
    connect(CheckBoxRemind, &QCheckBox::toggled, this, [this](bool on) {
        // The lead-time combo is visible exactly while the reminder box is ticked.
        ComboBoxRemind->setVisible(on);
        // A ticked box without a lead time would save no reminder at all.
        if (on && !FLoadingData && ComboBoxRemind->currentIndex() < 0) ComboBoxRemind->setCurrentIndex(0);
    });
    connect(DateTimePickerTimePlan, &TDurationEdit::Left, this, &TFormEditJob::PlanDurationLeft);
    // This form's eventFilter sees the start field's events before the field does.
    dtpTimePlanStart->installEventFilter(this);
    connect(chbClose, &QCheckBox::toggled, this, &TFormEditJob::CloseToggled);
    // Date changes made while the field lacks focus apply at once; typed ones wait for
    // editingFinished.
    connect(DBdtpSettingsDate, &QDateEdit::dateChanged, this, [this] {
        if (!DBdtpSettingsDate->hasFocus()) SettingDateChanged();
    });
    connect(DBdtpSettingsDate, &QDateEdit::editingFinished, this, &TFormEditJob::SettingDateChanged);
    connect(DBLookupComboboxEhTask, &TLookupEdit::IdChosen, this, &TFormEditJob::TaskChosen);
    connect(DBLookupComboboxEhProject, &TLookupEdit::IdChosen, this, &TFormEditJob::ProjectChosen);
    connect(DBLookupComboboxEhPerson, &TLookupEdit::IdChosen, this, &TFormEditJob::PersonChosen);
    // While a job is being loaded, the chosen customer leaves the importance as loaded.
    connect(DBLookupComboboxEhCustomer, &TLookupEdit::IdChosen, this, [this] {
        if (!FLoadingData) ApplyDefaultImportance();
    });
}

void TFormEditJob::OpenLookups() {
    TdmMain& data = Data();
    DBLookupComboboxEhImportance->SetQuery(data.OpenImportance(), QStringLiteral("IDImportance"), QStringLiteral("NameImportance"));
    DBLookupComboboxEhTask->SetQuery(data.OpenTasks(QString()), QStringLiteral("IDTask"), QStringLiteral("NameTask"));
    DBLookupComboboxEhPlace->SetQuery(data.OpenJobPlaces(), QStringLiteral("IDJobPlace"), QStringLiteral("NameJobPlace"));
    DBLookupComboboxEhKindJob->SetQuery(data.OpenKindJobs(), QStringLiteral("IDKindJob"), QStringLiteral("NameKindJob"));
    // The person, customer and project lookups are filled through RefreshLookup with their change
    // messages, not by a direct query here.
    for (int message : {WM_PERSON_CHANGED, WM_CUSTOMER_CHANGED, WM_PROJECT_CHANGED}) RefreshLookup(message);
}
