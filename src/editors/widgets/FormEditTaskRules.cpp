/*
 * Keeps the task editor's fields consistent with one another. Every control reports to Changed,
 * and choosing a parent, person or project brings in the related customer, person, priority and
 * text. The enabling rules decide which fields may be edited, and the fact date and percent are
 * kept in step. The effort is checked when its field loses focus, and the planned completion is
 * checked against the parent and the subtasks. FLoading and FLoadingData silence the handlers
 * while loading, and FReporting keeps a message box's own focus change from being reported again.
 */
#include <QAction>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSpinBox>
#include <QTimer>

#include "editors/widgets/FormEditTask.h"
#include "ui/widgets/LookupEdit.h"
#include "editors/widgets/OptionalDateEdit.h"
#include "model/Task.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"
#include "storage/TimeHelpers.h"

namespace {

// Converts the day count to a date and formats it as day.month.year.
QString ShownDate(TDateTime date) { return DaysToDate(date).toString(QStringLiteral("dd.MM.yyyy")); }

// Adds the text to what the field holds, a separator between when both have some.
QString Appended(const QString& current, const QString& added, const QString& separator) {
    // Example: "Fix" with "Server" and a space gives "Fix Server". Nothing added leaves the field
    // as it is, and an empty field takes the added text alone.
    if (added.isEmpty()) return current;
    return current.isEmpty() ? added : current + separator + added;
}

}  // namespace

// Changed is wired to every control first; the rule handlers are connected after it.
void TFormEditTask::ConnectChanges() {
    const auto changed = [this] { Changed(); };
    for (QLineEdit* edit : {EditName, MELaboriousness, EditResult}) connect(edit, &QLineEdit::textChanged, this, changed);
    connect(MemoNote, &QPlainTextEdit::textChanged, this, changed);
    for (TOptionalDateEdit* edit : {DBdtpDateSetting, DBdtpPlanStart, DBdtpDatePlan, DBdtpFactStart, DBdtpDateFact})
        connect(edit, &QDateEdit::dateChanged, this, changed);
    connect(sePercent, &QSpinBox::valueChanged, this, changed);
    for (TLookupEdit* lookup : {DBLookupComboboxEhTask, DBLookupComboboxEhProject, DBLookupComboboxEhImpotance,
                                DBLookupComboboxEhPerson, DBLookupComboboxEhCustomer, DBLookupComboboxEhPlace})
        connect(lookup, &TLookupEdit::IdChosen, this, changed);

    connect(DBLookupComboboxEhPerson, &TLookupEdit::IdChosen, this, &TFormEditTask::PersonChosen);
    connect(DBLookupComboboxEhProject, &TLookupEdit::IdChosen, this, &TFormEditTask::ProjectChosen);
    connect(DBLookupComboboxEhCustomer, &TLookupEdit::IdChosen, this, [this] { DerivePriority(); });
    connect(DBLookupComboboxEhTask, &TLookupEdit::IdChosen, this,
            [this](int id) { id != 0 ? ParentChosen() : ParentCleared(); });
    connect(DBdtpDateFact, &QDateEdit::dateChanged, this, &TFormEditTask::FactCompletionChanged);
    connect(sePercent, &QSpinBox::editingFinished, this, &TFormEditTask::PercentLeft);
    // Covers a date that was typed; the dateChanged connection below covers a date picked while
    // focus is elsewhere.
    connect(DBdtpDatePlan, &QDateEdit::editingFinished, this, [this] { CheckPlanCompletion(); });
    // A date picked from the calendar is taken without the field being left.
    connect(DBdtpDatePlan, &QDateEdit::dateChanged, this, [this] {
        if (!DBdtpDatePlan->hasFocus()) CheckPlanCompletion();
    });
}

// A new task has no subtasks, so it may take any parent.
bool TFormEditTask::CanChooseParent(int parentId) {
    const int taskId = Task() ? Task()->ID : 0;
    if (taskId == 0) return true;
    if (parentId == taskId) {
        Data().Prompt().Inform(QStringLiteral("Задача не может быть сама себе родителем"));
        return false;
    }
    // Under one of its own subtasks the task would become its own ancestor: the tree would have a
    // loop that no roll-up or subtree ever leaves.
    QSet<int> seen;
    // Walks up the stored parents of the chosen task. The seen set ends the walk if the stored
    // tree already loops. Example: for task 10, choosing 15 whose parent is 10 is refused.
    for (int ancestor = parentId; ancestor > 0 && !seen.contains(ancestor);) {
        if (ancestor == taskId) {
            Data().Prompt().Inform(QStringLiteral("Задача не может быть подчинена своей же подзадаче"));
            return false;
        }
        seen.insert(ancestor);
        // The walk stops once this yields 0 or less.
        ancestor = Data().SelectValue(QStringLiteral("select FIDParentTask from Task where IDTask=?"), {ancestor}).toInt();
    }
    return true;
}

// The parent's fields are copied first, because the enabling rules read the parent's person and
// project and the priority comes from the lookups.
void TFormEditTask::ParentChosen() {
    if (FLoading) return;
    CopyFromParent();
    ApplyEnablingRules();
    DerivePriority();
}

// Clearing the parent copies nothing; it only unlocks the fields the parent held.
void TFormEditTask::ParentCleared() {
    if (FLoading) return;
    ApplyEnablingRules();
}

// The name and note from the parent are appended to what has been typed, not put in its place. For
// example, "Test" under "Release" becomes "Test Release"; notes are joined with a new line.
void TFormEditTask::CopyFromParent() {
    const int parentId = DBLookupComboboxEhTask->Id();
    if (parentId <= 0) return;
    const TQueryPtr parent = Data().OpenTasks(QString::number(parentId));
    if (parent->RecordCount() != 1) return;
    DBLookupComboboxEhImpotance->SetId(parent->AsInteger(QStringLiteral("FIDImportance")));
    DBLookupComboboxEhPerson->SetId(parent->AsInteger(QStringLiteral("FIDPerson")));
    DBLookupComboboxEhCustomer->SetId(parent->AsInteger(QStringLiteral("FIDCustomer")));
    DBLookupComboboxEhProject->SetId(parent->AsInteger(QStringLiteral("FIDProject")));
    EditName->setText(Appended(EditName->text(), parent->AsString(QStringLiteral("NameTask")), QStringLiteral(" ")));
    MemoNote->setPlainText(Appended(MemoNote->toPlainText(), parent->AsString(QStringLiteral("Note")), QStringLiteral("\n")));
}

// A person's customer replaces the chosen customer only when it is not 0. The enabling and
// priority rules run even while loading or when the person is cleared.
void TFormEditTask::PersonChosen(int personId) {
    if (!FLoading && personId != 0) {
        const TQueryPtr person = Data().OpenPersons(QString::number(personId));
        if (!person->IsEmpty())
            if (const int customer = person->AsInteger(QStringLiteral("FIDCustomer")); customer != 0)
                DBLookupComboboxEhCustomer->SetId(customer);
    }
    EnableCustomerByPerson();
    DerivePriority();
}

// A project brings in its customer and its person, each only when it is not 0.
void TFormEditTask::ProjectChosen(int projectId) {
    if (!FLoading && projectId != 0) {
        const TQueryPtr project = Data().OpenProjects(QString::number(projectId));
        if (!project->IsEmpty()) {
            if (const int customer = project->AsInteger(QStringLiteral("FIDCustomer")); customer != 0)
                DBLookupComboboxEhCustomer->SetId(customer);
            if (const int person = project->AsInteger(QStringLiteral("FIDPerson")); person != 0)
                DBLookupComboboxEhPerson->SetId(person);
        }
    }
    EnableCustomerByPerson();
    DerivePriority();
}

void TFormEditTask::EnableCustomerByPerson() {
    // The customer can be edited when there is no person or no customer.
    DBLookupComboboxEhCustomer->setEnabled(DBLookupComboboxEhPerson->Id() == 0 || DBLookupComboboxEhCustomer->Id() == 0);
}

void TFormEditTask::DerivePriority() {
    // The first of the links that brings a priority decides; without one the priority stays.
    for (const TLookupEdit* source : {DBLookupComboboxEhTask, DBLookupComboboxEhProject, DBLookupComboboxEhCustomer,
                                      DBLookupComboboxEhPerson}) {
        const int importance = source->RowValue(QStringLiteral("FIDImportance"));
        if (importance != 0) {
            DBLookupComboboxEhImpotance->SetId(importance);
            return;
        }
    }
}

void TFormEditTask::ApplyEnablingRules() {
    const int taskId = Task() ? Task()->ID : 0;
    // A task with subtasks takes these from them (the roll-up): only its deadline is its own.
    const bool rolledUp = taskId != 0 && Data().TaskHasChildren(taskId);
    for (QWidget* field : std::initializer_list<QWidget*>{DBdtpDateSetting, DBdtpPlanStart, DBdtpFactStart,
                                                          DBdtpDateFact, MELaboriousness, sePercent})
        field->setEnabled(!rolledUp);

    // The parent's person and project are read from the database, so fields the parent fills stay
    // locked.
    const int parentId = DBLookupComboboxEhTask->Id();
    int parentPerson = 0, parentProject = 0;
    if (parentId > 0) {
        const TQueryPtr parent = Data().OpenTasks(QString::number(parentId));
        if (!parent->IsEmpty()) {
            parentPerson = parent->AsInteger(QStringLiteral("FIDPerson"));
            parentProject = parent->AsInteger(QStringLiteral("FIDProject"));
        }
    }
    // The importance can be edited only without a parent.
    DBLookupComboboxEhImpotance->setEnabled(parentId == 0);
    DBLookupComboboxEhPerson->setEnabled(parentId == 0 || parentPerson == 0);
    DBLookupComboboxEhProject->setEnabled(parentId == 0 || parentProject == 0);
    // The customer can be edited when it is empty, or when there is neither a parent nor a person.
    DBLookupComboboxEhCustomer->setEnabled(DBLookupComboboxEhCustomer->Id() == 0 ||
                                           (parentId == 0 && DBLookupComboboxEhPerson->Id() == 0));
    // Jobs and subtasks need a stored id.
    ActionWork->setEnabled(taskId != 0);
    ActionTasks->setEnabled(taskId != 0);
}

void TFormEditTask::FactCompletionChanged() {
    if (FLoading || FLoadingData) return;
    // Setting a fact completion date sets the percent to 100, and clearing it sets 0.
    sePercent->setValue(DBdtpDateFact->Value() != 0 ? 100 : 0);
}

void TFormEditTask::PercentLeft() {
    if (FLoading || FLoadingData) return;
    // The reverse rule: leaving the percent at 100 with no fact date fills in today. That date
    // then sets the percent to 100 again through FactCompletionChanged, which changes nothing.
    if (sePercent->value() == 100 && DBdtpDateFact->Value() == 0) DBdtpDateFact->SetValue(TClock::Today());
}

// Runs the same parse as StoreControls but only reports. It returns false after showing the error.
bool TFormEditTask::EffortLeft() {
    QString text = MELaboriousness->text();
    text.remove(QLatin1Char(' '));
    if (text.isEmpty()) return true;
    QString error;
    ParseDuration(text, error);
    if (error.isEmpty()) return true;
    // While the message box is open, eventFilter ignores the effort field's focus loss, so the
    // error is not reported twice.
    FReporting = true;
    Data().Prompt().Error(QStringLiteral("Ошибка при преобразовании времени (") + error + QLatin1Char(')'));
    FReporting = false;
    // Focus is given back on a zero-delay timer, so it happens after the focus change now in
    // progress has been processed.
    QTimer::singleShot(0, MELaboriousness, [edit = MELaboriousness] { edit->setFocus(); });
    return false;
}

// Returns true only when the date was corrected and the user was told. Example: subtasks end on
// 10.03, the parent on 05.03, and the user enters 01.03. The date is first raised to 10.03, which
// exceeds the parent, so the combined message is shown and 10.03 is kept. With subtasks ending
// 01.03, a parent ending 20.03 and an entry of 25.03, the date becomes 20.03.
bool TFormEditTask::CheckPlanCompletion() {
    const TDateTime entered = DBdtpDatePlan->Value();
    // A date already checked is skipped. The dateChanged caused by SetValue below, or a repeated
    // editingFinished, therefore does not report twice.
    if (FReporting || FLoading || FLoadingData || entered == FCheckedPlanCompletion) return false;
    const int taskId = Task() ? Task()->ID : 0;
    const int parentId = DBLookupComboboxEhTask->Id();
    // A value of 0 means there are no subtasks, or no parent, to compare with.
    const TDateTime children = taskId != 0 ? DateOf(Data().GetChildrenMaxPlanCompletion(taskId)) : 0;
    const TDateTime parent = parentId > 0 ? DateOf(Data().GetTaskPlanCompletion(parentId)) : 0;
    const QString head = QStringLiteral("Дата планируемого завершения не может быть ");
    QString message;
    TDateTime corrected = entered;
    if (children > 0 && entered < children) {
        message = head + QStringLiteral("меньше даты планируемого завершения одной из подзадач (") +
                  ShownDate(children) + QLatin1Char(')');
        corrected = children;
    }
    if (parent > 0 && corrected > parent) {
        if (children >= parent) {
            message = head + QStringLiteral("больше даты планируемого завершения родительской задачи (") +
                      ShownDate(parent) + QStringLiteral(") и меньше даты планируемого завершения одной из подзадач (") +
                      ShownDate(children) + QLatin1Char(')');
            corrected = children;
        } else {
            message = head + QStringLiteral("больше даты планируемого завершения родительской задачи (") +
                      ShownDate(parent) + QLatin1Char(')');
            corrected = parent;
        }
    }
    // Stored before the field is set, so the signal that SetValue raises finds the value already
    // checked.
    FCheckedPlanCompletion = corrected;
    if (message.isEmpty()) return false;
    FReporting = true;
    DBdtpDatePlan->SetValue(corrected);
    Data().Prompt().Inform(message);
    FReporting = false;
    return true;
}

bool TFormEditTask::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MELaboriousness && event->type() == QEvent::FocusOut && !FReporting) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another window or to a popup does not count as leaving the field. Every
        // event goes on to the base filter.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) EffortLeft();
    }
    return TFormBaseEdit::eventFilter(watched, event);
}
