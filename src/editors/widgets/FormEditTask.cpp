/*
 * Builds the task editor's widgets: a main grid of name, parent and lookups, a panel of planned
 * and actual dates, and a lower panel that holds the task tree. The constructor creates every
 * widget in its initializer list, then lays them out, gives the importance and place lookups their
 * queries and refills the other four lookups through RefreshLookup. It then attaches choosers,
 * connects change tracking and starts with no lower page. The buttons act only through their
 * actions, and each button copies its action's text and enabled state.
 */
#include "editors/widgets/FormEditTask.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/widgets/LookupEdit.h"
#include "editors/widgets/OptionalDateEdit.h"
#include "editors/widgets/SelectingLineEdit.h"
#include "lists/widgets/ReferenceChoosers.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListTaskTree.h"
#include "lists/widgets/TaskChooser.h"
#include "storage/ChangeMessages.h"

// The const members are created in declaration order, each with its panel as Qt parent, so the
// panels exist before their children.
TFormEditTask::TFormEditTask(TdmMain& data, QWidget* parent)
    : TFormBaseEdit(data, parent),
      PaneTaskMain(new QWidget(MainPanel())),
      EditName(new QLineEdit(PaneTaskMain)),
      DBLookupComboboxEhTask(new TLookupEdit(true, PaneTaskMain)),
      DBLookupComboboxEhProject(new TLookupEdit(true, PaneTaskMain)),
      DBLookupComboboxEhImpotance(new TLookupEdit(false, PaneTaskMain)),
      DBLookupComboboxEhPerson(new TLookupEdit(true, PaneTaskMain)),
      DBLookupComboboxEhCustomer(new TLookupEdit(true, PaneTaskMain)),
      DBLookupComboboxEhPlace(new TLookupEdit(false, PaneTaskMain)),
      MemoNote(new QPlainTextEdit(PaneTaskMain)),
      DBdtpDateSetting(new TOptionalDateEdit(PaneTaskMain)),
      EditResult(new QLineEdit(PaneTaskMain)),
      ActionWork(new QAction(QStringLiteral("Дела"), this)),
      ActionTasks(new QAction(QStringLiteral("Задачи"), this)),
      BitBtn1(new QPushButton(QStringLiteral("Дела"), PaneTaskMain)),
      BitBtn2(new QPushButton(QStringLiteral("Задачи"), PaneTaskMain)),
      PanelDates(new QWidget(MainPanel())),
      DBdtpPlanStart(new TOptionalDateEdit(PanelDates)),
      DBdtpDatePlan(new TOptionalDateEdit(PanelDates)),
      MELaboriousness(new TSelectingLineEdit(PanelDates)),
      DBdtpFactStart(new TOptionalDateEdit(PanelDates)),
      sePercent(new QSpinBox(PanelDates)),
      DBdtpDateFact(new TOptionalDateEdit(PanelDates)),
      PanelListJob(new QWidget(MainPanel())),
      FrameListJob(TFrameListJob::CreateJobList(data, PanelListJob)),
      FrameTaskTree(new TFrameListTaskTree(data, PanelListJob)) {
    ChangeMessage = WM_TASK_CHANGED;
    auto* layout = new QVBoxLayout(MainPanel());
    layout->setContentsMargins(4, 4, 4, 0);
    BuildMainPanel();
    BuildDatesPanel();
    BuildLowerPanel();
    layout->addWidget(PaneTaskMain);
    layout->addWidget(PanelDates);
    layout->addWidget(PanelListJob, 1);

    DBLookupComboboxEhImpotance->SetQuery(data.OpenImportance(), QStringLiteral("IDImportance"),
                                          QStringLiteral("NameImportance"));
    DBLookupComboboxEhPlace->SetQuery(data.OpenJobPlaces(), QStringLiteral("IDJobPlace"), QStringLiteral("NameJobPlace"));
    // Each message fills its lookup the same way a later change notice refills it.
    for (int message : {WM_TASK_CHANGED, WM_PERSON_CHANGED, WM_CUSTOMER_CHANGED, WM_PROJECT_CHANGED})
        RefreshLookup(message);
    DBLookupComboboxEhTask->SetChooser(TaskChooser(data, this));
    DBLookupComboboxEhProject->SetChooser(ProjectChooser(data, this));
    DBLookupComboboxEhPerson->SetChooser(PersonChooser(data, this));
    DBLookupComboboxEhCustomer->SetChooser(CustomerChooser(data, this));

    ConnectChanges();
    // The editor starts with no lower page; ShowLowerPage decides what the list panel shows.
    ShowLowerPage(lpNone);
    MainPanel()->setMinimumWidth(700);
}

void TFormEditTask::BuildMainPanel() {
    auto* grid = new QGridLayout(PaneTaskMain);
    grid->setContentsMargins(0, 0, 0, 0);
    // The label texts are UTF-8 literals, so they are decoded with fromUtf8.
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), PaneTaskMain); };
    grid->addWidget(label("Название"), 0, 0);
    grid->addWidget(EditName, 0, 1, 1, 3);
    grid->addWidget(label("Родитель"), 1, 0);
    grid->addWidget(DBLookupComboboxEhTask, 1, 1, 1, 3);
    grid->addWidget(label("Проект"), 2, 0);
    grid->addWidget(DBLookupComboboxEhProject, 2, 1);
    grid->addWidget(label("Приоритет"), 2, 2);
    grid->addWidget(DBLookupComboboxEhImpotance, 2, 3);
    grid->addWidget(label("Потребитель"), 3, 0);
    grid->addWidget(DBLookupComboboxEhPerson, 3, 1);
    grid->addWidget(label("Заказчик"), 3, 2);
    grid->addWidget(DBLookupComboboxEhCustomer, 3, 3);
    grid->addWidget(label("Место"), 4, 0);
    grid->addWidget(DBLookupComboboxEhPlace, 4, 1);
    grid->addWidget(label("Дата постановки"), 4, 2);
    grid->addWidget(DBdtpDateSetting, 4, 3);
    grid->addWidget(label("Примечания"), 5, 0, Qt::AlignTop);
    grid->addWidget(MemoNote, 5, 1, 1, 3);
    grid->addWidget(label("Результат"), 6, 0);
    grid->addWidget(EditResult, 6, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    grid->addLayout(buttons, 7, 1, 1, 3);
    // Columns 1 and 3 share the spare width equally, while the label columns keep their natural
    // size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    MemoNote->setFixedHeight(64);
    MemoNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The setting date is rarely changed: Tab passes it by.
    DBdtpDateSetting->setFocusPolicy(Qt::ClickFocus);

    // The parent can only be picked, not typed, and every candidate id is passed to
    // CanChooseParent.
    DBLookupComboboxEhTask->ChooseOnKey = true;
    DBLookupComboboxEhTask->ChooseOnly = true;
    DBLookupComboboxEhTask->CanChoose = [this](int id) { return CanChooseParent(id); };

    // With autoDefault off, neither button becomes the dialog's default for Enter when it gets
    // focus.
    for (QPushButton* button : {BitBtn1, BitBtn2}) button->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, ActionWork, &QAction::trigger);
    connect(BitBtn2, &QPushButton::clicked, ActionTasks, &QAction::trigger);
    // Whenever an action changes, its button takes the same text and enabled state.
    connect(ActionWork, &QAction::changed, this, [this] {
        BitBtn1->setText(ActionWork->text());
        BitBtn1->setEnabled(ActionWork->isEnabled());
    });
    connect(ActionTasks, &QAction::changed, this, [this] {
        BitBtn2->setText(ActionTasks->text());
        BitBtn2->setEnabled(ActionTasks->isEnabled());
    });
    connect(ActionWork, &QAction::triggered, this, &TFormEditTask::ActionWorkExecute);
    connect(ActionTasks, &QAction::triggered, this, &TFormEditTask::ActionTasksExecute);
}

void TFormEditTask::BuildDatesPanel() {
    auto* layout = new QHBoxLayout(PanelDates);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* plan = new QGroupBox(QStringLiteral("Планируем"), PanelDates);
    auto* planGrid = new QGridLayout(plan);
    planGrid->addWidget(new QLabel(QStringLiteral("начать"), plan), 0, 0);
    planGrid->addWidget(DBdtpPlanStart, 0, 1);
    planGrid->addWidget(new QLabel(QStringLiteral("завершить к"), plan), 1, 0);
    planGrid->addWidget(DBdtpDatePlan, 1, 1);
    planGrid->addWidget(new QLabel(QStringLiteral("потратить"), plan), 2, 0);
    planGrid->addWidget(MELaboriousness, 2, 1);

    auto* fact = new QGroupBox(QStringLiteral("Фактически"), PanelDates);
    auto* factGrid = new QGridLayout(fact);
    factGrid->addWidget(new QLabel(QStringLiteral("начали"), fact), 0, 0);
    factGrid->addWidget(DBdtpFactStart, 0, 1);
    factGrid->addWidget(new QLabel(QStringLiteral("завершено"), fact), 1, 0);
    factGrid->addWidget(sePercent, 1, 1);
    factGrid->addWidget(new QLabel(QStringLiteral("сделали к"), fact), 2, 0);
    factGrid->addWidget(DBdtpDateFact, 2, 1);
    layout->addWidget(plan, 1);
    layout->addWidget(fact, 1);
    planGrid->setColumnStretch(1, 1);
    factGrid->setColumnStretch(1, 1);

    // Effort of a whole task may run past a day: hours without limit, then minutes.
    MELaboriousness->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}(:\\d{0,2})?")), MELaboriousness));
    MELaboriousness->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MELaboriousness->setText(QStringLiteral("00:00"));
    sePercent->setRange(0, 100);
    sePercent->setSuffix(QStringLiteral(" %"));
    // Events of the effort field are passed to this editor's eventFilter.
    MELaboriousness->installEventFilter(this);
}

void TFormEditTask::BuildLowerPanel() {
    // PanelListJob must already have a layout when this runs. The task tree is added after
    // whatever that layout already holds.
    auto* layout = PanelListJob->layout();
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(FrameTaskTree);
}
