/*
 * Loads, saves and deletes tasks, customers, persons, projects and calendar events. The column
 * tables map each column name to a member of the record type; LoadRecord copies a row into a
 * record, and the same tables go to GuardedSave, SaveRow and PrepareRow for writing. Each deletion
 * captures the rows with TDeletedRows before deleting them and records them in TDeletionLog in the
 * same transaction. Task saves and deletions also update the parent task through RollUpTask, or
 * through MoveTask when an existing task changes parent.
 */
#include "model/CalendarEvent.h"
#include "model/Customer.h"
#include "model/DeletedRows.h"
#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/RecordSave.h"
#include "model/Task.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"

namespace {

using TTaskColumn = TRecordColumn<TTask>;
// The id is not in these lists; it is read from the row. The customer, person and project tables
// mark their foreign keys with Reference, while the task table marks none.
const TTaskColumn kTaskColumns[] = {
    {"NameTask", &TTask::NameTask},
    {"DateSettingDate", &TTask::DateSettingDate},
    {"DatePlanCompletion", &TTask::DatePlanCompletion},
    {"TaskPriority", &TTask::TaskPriority},
    {"Laboriousness", &TTask::Laboriousness},
    {"DateFactCompletion", &TTask::DateFactCompletion},
    {"DatePlanStart", &TTask::DatePlanStart},
    {"DateFactStart", &TTask::DateFactStart},
    {"Note", &TTask::Note},
    {"FIDTaskSource", &TTask::FIDTaskSource},
    {"Percent", &TTask::Percent},
    {"FIDExecutionplace", &TTask::FIDExecutionplace},
    {"Results", &TTask::Results},
    {"FIDParentTask", &TTask::FIDParentTask},
    {"FIDPerson", &TTask::FIDPerson},
    {"FIDCustomer", &TTask::FIDCustomer},
    {"FIDImportance", &TTask::FIDImportance},
    {"FIDProject", &TTask::FIDProject},
};

using TCustomerColumn = TRecordColumn<TCustomer>;
const TCustomerColumn kCustomerColumns[] = {
    {"NameCustomer", &TCustomer::NameCustomer},
    {"PhoneCustomer", &TCustomer::PhoneCustomer},
    {"AddressCustomer", &TCustomer::AddressCustomer},
    {"FIDImportance", &TCustomer::FIDImportance, TCustomerColumn::Reference},
};

using TPersonColumn = TRecordColumn<TPerson>;
const TPersonColumn kPersonColumns[] = {
    {"NamePerson", &TPerson::NamePerson},
    {"PhonePerson", &TPerson::PhonePerson},
    {"AddressPerson", &TPerson::AddressPerson},
    {"FIDCustomer", &TPerson::FIDCustomer, TPersonColumn::Reference},
    {"FIDImportance", &TPerson::FIDImportance, TPersonColumn::Reference},
};

using TProjectColumn = TRecordColumn<TProject>;
const TProjectColumn kProjectColumns[] = {
    {"NameProject", &TProject::NameProject},
    {"FIDCustomer", &TProject::FIDCustomer, TProjectColumn::Reference},
    {"FIDImportance", &TProject::FIDImportance, TProjectColumn::Reference},
    {"FIDPerson", &TProject::FIDPerson, TProjectColumn::Reference},
};

using TEventColumn = TRecordColumn<TCalendarEvent>;
const TEventColumn kEventColumns[] = {
    {"NameEvent", &TCalendarEvent::NameEvent},
    {"DayEvent", &TCalendarEvent::DayEvent},
    {"MonthEvent", &TCalendarEvent::MonthEvent},
    {"YearEvent", &TCalendarEvent::YearEvent},
    {"TypeofEvent", &TCalendarEvent::TypeofEvent},
};

// Handed to PrepareRow in SaveTask.
const QString kTaskGone = QStringLiteral("Задача удалена другой программой. Изменения не сохранены.");

}  // namespace

// Returns 0 when no row is found, and otherwise the id read from the row.
int TdmMain::LoadTask(TTask& task) {
    auto row = OpenTasks(QString::number(task.ID));
    if (row->IsEmpty()) return 0;
    LoadRecord<TTask>(task, *row, kTaskColumns);
    return row->AsInteger(QStringLiteral("IDTask"));
}

int TdmMain::SaveTask(TTask& task) {
    return GuardedSave<TTask>(*this, task, kTaskColumns, [&] {
        TTransactionScope transaction(*this);
        auto row = OpenTasks(QString::number(task.ID));
        const bool existed = task.ID != 0;
        // The old parent is read before PrepareRow overwrites the row, so a change of parent can
        // be detected after the post.
        const int oldParent = row->IsEmpty() ? 0 : row->AsInteger(QStringLiteral("FIDParentTask"));
        PrepareRow<TTask>(*row, task, kTaskColumns, kTaskGone);
        row->Post();
        // Read after Post, so a new task's id is known.
        const int savedId = row->AsInteger(QStringLiteral("IDTask"));
        // The job the task was made from is either deleted or, when kept, linked to the saved
        // task.
        if (task.SourceJobId != 0) {
            if (Prompt().Question(QStringLiteral("Удалить дело, по которому была создана задача?"),
                                  {TMsgButton::Yes, TMsgButton::No}, TMsgButton::Yes,
                                  TMsgKind::Confirmation) == TMsgButton::Yes) {
                DeleteJobById(task.SourceJobId);
            } else {
                TJob job(*this, task.SourceJobId);
                if (job.Load() != 0) {
                    job.FIDTask = savedId;
                    job.Save();
                }
            }
        }
        // An existing task that moves to another parent goes through MoveTask with its old parent;
        // otherwise the task's attributes are propagated and its parent, if any, is rolled up.
        if (task.FIDParentTask > 0 && task.FIDParentTask != oldParent && existed) {
            MoveTask(task.ID, task.FIDParentTask, oldParent);
        } else {
            PropagateTaskAttributes(task.ID);
            TaskChanged(task.ID);
            if (task.FIDParentTask > 0) RollUpTask(task.FIDParentTask);
        }
        // The saved id is stored in the record before the commit and returned.
        task.SetID(savedId);
        transaction.Commit();
        return task.ID;
    });
}

int TdmMain::DeleteTask(TTask& task) {
    if (task.ID == 0) return 0;
    Guarded(*this, [&] {
        TTransactionScope transaction(*this);
        TDeletedRows rows;
        // The rows are captured before the delete, while they still exist, so the log entry can
        // restore them.
        rows.Capture(*this, QStringLiteral("Task"), QStringLiteral("IDTask=?"), {task.ID});
        ExecSQL(QStringLiteral("delete from Task where IDTask=?"), {task.ID});
        TDeletionLog::Record(*this, QStringLiteral("задача «%1»").arg(task.NameTask), rows);
        // The parent is rolled up after the child is gone.
        if (task.FIDParentTask > 0) RollUpTask(task.FIDParentTask);
        transaction.Commit();
        return 0;
    });
    return 0;
}

int TdmMain::DeleteTaskById(int id) {
    if (id == 0) return 0;
    // Loading first supplies the name for the log entry and the parent for the roll-up.
    TTask task(*this, id);
    task.Load();
    return DeleteTask(task);
}

int TdmMain::LoadCustomer(TCustomer& customer) {
    auto row = OpenCustomers(QString::number(customer.ID));
    if (row->IsEmpty()) return 0;
    LoadRecord<TCustomer>(customer, *row, kCustomerColumns);
    return row->AsInteger(QStringLiteral("IDCustomer"));
}

int TdmMain::SaveCustomer(TCustomer& customer) {
    return SaveRow<TCustomer>(*this, customer, kCustomerColumns, QStringLiteral("IDCustomer"),
                          [&] { return OpenCustomers(QString::number(customer.ID)); });
}

int TdmMain::LoadPerson(TPerson& person) {
    auto row = OpenPersons(QString::number(person.ID));
    if (row->IsEmpty()) return 0;
    LoadRecord<TPerson>(person, *row, kPersonColumns);
    return row->AsInteger(QStringLiteral("IDPerson"));
}

int TdmMain::SavePerson(TPerson& person) {
    return SaveRow<TPerson>(*this, person, kPersonColumns, QStringLiteral("IDPerson"),
                          [&] { return OpenPersons(QString::number(person.ID)); });
}

int TdmMain::LoadProject(TProject& project) {
    auto row = OpenProjects(QString::number(project.ID));
    if (row->IsEmpty()) return 0;
    LoadRecord<TProject>(project, *row, kProjectColumns);
    return row->AsInteger(QStringLiteral("IDProject"));
}

int TdmMain::SaveProject(TProject& project) {
    return SaveRow<TProject>(*this, project, kProjectColumns, QStringLiteral("IDProject"),
                          [&] { return OpenProjects(QString::number(project.ID)); });
}

// noun names the record in the deletion log, as in "заказчик «Ромашка»".
static int DeleteRow(TdmMain& data, const QString& table, const QString& key, int id, const QString& noun) {
    if (id == 0) return 0;
    // The name is taken from the column Name plus the table, for example NameCustomer, so every
    // table passed here needs such a column. A log entry is written only when a row was captured;
    // the id is returned even when no row existed.
    return Guarded(data, [&] {
        TTransactionScope transaction(data);
        TDeletedRows rows;
        rows.Capture(data, table, key + QStringLiteral("=?"), {id});
        data.ExecSQL(QStringLiteral("delete from %1 where %2=?").arg(table, key), {id});
        if (!rows.IsEmpty()) {
            const QJsonObject row = rows.Rows(table).first().toObject();
            const QString name = TDeletedRows::Value(row, QStringLiteral("Name") + table).toString();
            TDeletionLog::Record(data, QStringLiteral("%1 «%2»").arg(noun, name), rows);
        }
        transaction.Commit();
        return id;
    });
}

int TdmMain::DeleteCustomer(int id) {
    return DeleteRow(*this, QStringLiteral("Customer"), QStringLiteral("IDCustomer"), id, QStringLiteral("заказчик"));
}

int TdmMain::DeletePerson(int id) {
    return DeleteRow(*this, QStringLiteral("Person"), QStringLiteral("IDPerson"), id, QStringLiteral("контакт"));
}

int TdmMain::DeleteProject(int id) {
    return DeleteRow(*this, QStringLiteral("Project"), QStringLiteral("IDProject"), id, QStringLiteral("проект"));
}

int TdmMain::LoadEvent(TCalendarEvent& event) {
    auto row = OpenSQL(QStringLiteral("select * from Events where IDEvent=?"), {event.ID});
    // Anything but exactly one row returns 0.
    if (row->RecordCount() != 1) return 0;
    LoadRecord<TCalendarEvent>(event, *row, kEventColumns);
    return row->AsInteger(QStringLiteral("IDEvent"));
}

int TdmMain::SaveEvent(TCalendarEvent& event) {
    return SaveRow<TCalendarEvent>(*this, event, kEventColumns, QStringLiteral("IDEvent"), [&] {
        return OpenSQL(QStringLiteral("select * from Events where IDEvent=?"), {event.ID});
    });
}
