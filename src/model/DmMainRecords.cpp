#include "model/CalendarEvent.h"
#include "model/Customer.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Task.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"

namespace {

QVariant Reference(int id) { return id == 0 ? QVariant() : QVariant(id); }

// Runs a save or delete: on a database error the text is shown, the transaction rolled back and 0
// returned.
template <class TWork>
int Guarded(TdmMain& data, TWork work) {
    try {
        return work();
    } catch (const EDatabaseError& error) {
        data.Prompt().Error(error.Message());
        return 0;
    }
}

void EditOrAppend(TMyQuery& row) {
    if (row.IsEmpty())
        row.Append();
    else
        row.Edit();
}

}  // namespace

int TdmMain::LoadTask(TTask& task) {
    auto row = OpenTasks(QString::number(task.ID));
    if (row->IsEmpty()) return 0;
    task.NameTask = row->AsString(QStringLiteral("NameTask"));
    task.DateSettingDate = row->AsFloat(QStringLiteral("DateSettingDate"));
    task.DatePlanCompletion = row->AsFloat(QStringLiteral("DatePlanCompletion"));
    task.TaskPriority = row->AsInteger(QStringLiteral("TaskPriority"));
    task.Laboriousness = row->AsFloat(QStringLiteral("Laboriousness"));
    task.DateFactCompletion = row->AsFloat(QStringLiteral("DateFactCompletion"));
    task.DatePlanStart = row->AsFloat(QStringLiteral("DatePlanStart"));
    task.DateFactStart = row->AsFloat(QStringLiteral("DateFactStart"));
    task.Note = row->AsString(QStringLiteral("Note"));
    task.FIDTaskSource = row->AsInteger(QStringLiteral("FIDTaskSource"));
    task.Percent = row->AsInteger(QStringLiteral("Percent"));
    task.FIDExecutionplace = row->AsInteger(QStringLiteral("FIDExecutionplace"));
    task.Results = row->AsString(QStringLiteral("Results"));
    task.FIDParentTask = row->AsInteger(QStringLiteral("FIDParentTask"));
    task.FIDPerson = row->AsInteger(QStringLiteral("FIDPerson"));
    task.FIDCustomer = row->AsInteger(QStringLiteral("FIDCustomer"));
    task.FIDImportance = row->AsInteger(QStringLiteral("FIDImportance"));
    task.FIDProject = row->AsInteger(QStringLiteral("FIDProject"));
    return row->AsInteger(QStringLiteral("IDTask"));
}

int TdmMain::SaveTask(TTask& task) {
    return Guarded(*this, [&] {
        auto row = OpenTasks(QString::number(task.ID));
        TTransactionScope transaction(*this);
        const bool existed = task.ID != 0;
        const int oldParent = row->IsEmpty() ? 0 : row->AsInteger(QStringLiteral("FIDParentTask"));
        EditOrAppend(*row);
        row->SetValue(QStringLiteral("NameTask"), task.NameTask);
        row->SetValue(QStringLiteral("DateSettingDate"), task.DateSettingDate);
        row->SetValue(QStringLiteral("DatePlanCompletion"), task.DatePlanCompletion);
        row->SetValue(QStringLiteral("TaskPriority"), task.TaskPriority);
        row->SetValue(QStringLiteral("Laboriousness"), task.Laboriousness);
        row->SetValue(QStringLiteral("DateFactCompletion"), task.DateFactCompletion);
        row->SetValue(QStringLiteral("DatePlanStart"), task.DatePlanStart);
        row->SetValue(QStringLiteral("DateFactStart"), task.DateFactStart);
        row->SetValue(QStringLiteral("Note"), task.Note);
        row->SetValue(QStringLiteral("FIDTaskSource"), task.FIDTaskSource);
        row->SetValue(QStringLiteral("Percent"), task.Percent);
        row->SetValue(QStringLiteral("FIDExecutionplace"), task.FIDExecutionplace);
        row->SetValue(QStringLiteral("Results"), task.Results);
        row->SetValue(QStringLiteral("FIDParentTask"), task.FIDParentTask);
        row->SetValue(QStringLiteral("FIDPerson"), task.FIDPerson);
        row->SetValue(QStringLiteral("FIDCustomer"), task.FIDCustomer);
        row->SetValue(QStringLiteral("FIDImportance"), task.FIDImportance);
        row->SetValue(QStringLiteral("FIDProject"), task.FIDProject);
        row->Post();
        const int savedId = row->AsInteger(QStringLiteral("IDTask"));
        if (task.SourceJobId != 0) {
            if (Prompt().Question(QStringLiteral("Удалить дело по которому была создана задача?"),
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
        if (task.FIDParentTask > 0 && task.FIDParentTask != oldParent && existed) {
            MoveTask(task.ID, task.FIDParentTask, oldParent);
        } else {
            PropagateTaskAttributes(task.ID);
            TaskChanged(task.ID);
            if (task.FIDParentTask > 0) RollUpTask(task.FIDParentTask);
        }
        task.SetID(savedId);
        transaction.Commit();
        return task.ID;
    });
}

int TdmMain::DeleteTask(TTask& task) {
    if (task.ID == 0) return 0;
    Guarded(*this, [&] {
        TTransactionScope transaction(*this);
        ExecSQL(QStringLiteral("delete from Task where IDTask=?"), {task.ID});
        if (task.FIDParentTask > 0) RollUpTask(task.FIDParentTask);
        transaction.Commit();
        return 0;
    });
    return 0;
}

int TdmMain::DeleteTaskById(int id) {
    if (id == 0) return 0;
    TTask task(*this, id);
    task.Load();
    return DeleteTask(task);
}

int TdmMain::LoadCustomer(TCustomer& customer) {
    auto row = OpenCustomers(QString::number(customer.ID));
    if (row->IsEmpty()) return 0;
    customer.NameCustomer = row->AsString(QStringLiteral("NameCustomer"));
    customer.PhoneCustomer = row->AsString(QStringLiteral("PhoneCustomer"));
    customer.AddressCustomer = row->AsString(QStringLiteral("AddressCustomer"));
    customer.FIDImportance = row->AsInteger(QStringLiteral("FIDImportance"));
    return row->AsInteger(QStringLiteral("IDCustomer"));
}

int TdmMain::SaveCustomer(TCustomer& customer) {
    return Guarded(*this, [&] {
        auto row = OpenCustomers(QString::number(customer.ID));
        TTransactionScope transaction(*this);
        EditOrAppend(*row);
        row->SetValue(QStringLiteral("NameCustomer"), customer.NameCustomer);
        row->SetValue(QStringLiteral("PhoneCustomer"), customer.PhoneCustomer);
        row->SetValue(QStringLiteral("AddressCustomer"), customer.AddressCustomer);
        row->SetValue(QStringLiteral("FIDImportance"), Reference(customer.FIDImportance));
        row->Post();
        transaction.Commit();
        customer.SetID(row->AsInteger(QStringLiteral("IDCustomer")));
        return customer.ID;
    });
}

int TdmMain::LoadPerson(TPerson& person) {
    auto row = OpenPersons(QString::number(person.ID));
    if (row->IsEmpty()) return 0;
    person.NamePerson = row->AsString(QStringLiteral("NamePerson"));
    person.PhonePerson = row->AsString(QStringLiteral("PhonePerson"));
    person.AddressPerson = row->AsString(QStringLiteral("AddressPerson"));
    person.FIDCustomer = row->AsInteger(QStringLiteral("FIDCustomer"));
    person.FIDImportance = row->AsInteger(QStringLiteral("FIDImportance"));
    return row->AsInteger(QStringLiteral("IDPerson"));
}

int TdmMain::SavePerson(TPerson& person) {
    return Guarded(*this, [&] {
        auto row = OpenPersons(QString::number(person.ID));
        TTransactionScope transaction(*this);
        EditOrAppend(*row);
        row->SetValue(QStringLiteral("NamePerson"), person.NamePerson);
        row->SetValue(QStringLiteral("PhonePerson"), person.PhonePerson);
        row->SetValue(QStringLiteral("AddressPerson"), person.AddressPerson);
        row->SetValue(QStringLiteral("FIDCustomer"), Reference(person.FIDCustomer));
        row->SetValue(QStringLiteral("FIDImportance"), Reference(person.FIDImportance));
        row->Post();
        transaction.Commit();
        person.SetID(row->AsInteger(QStringLiteral("IDPerson")));
        return person.ID;
    });
}

int TdmMain::LoadProject(TProject& project) {
    auto row = OpenProjects(QString::number(project.ID));
    if (row->IsEmpty()) return 0;
    project.NameProject = row->AsString(QStringLiteral("NameProject"));
    project.FIDCustomer = row->AsInteger(QStringLiteral("FIDCustomer"));
    project.FIDImportance = row->AsInteger(QStringLiteral("FIDImportance"));
    project.FIDPerson = row->AsInteger(QStringLiteral("FIDPerson"));
    return row->AsInteger(QStringLiteral("IDProject"));
}

int TdmMain::SaveProject(TProject& project) {
    return Guarded(*this, [&] {
        auto row = OpenProjects(QString::number(project.ID));
        TTransactionScope transaction(*this);
        EditOrAppend(*row);
        row->SetValue(QStringLiteral("NameProject"), project.NameProject);
        row->SetValue(QStringLiteral("FIDCustomer"), Reference(project.FIDCustomer));
        row->SetValue(QStringLiteral("FIDImportance"), Reference(project.FIDImportance));
        row->SetValue(QStringLiteral("FIDPerson"), Reference(project.FIDPerson));
        row->Post();
        transaction.Commit();
        project.SetID(row->AsInteger(QStringLiteral("IDProject")));
        return project.ID;
    });
}

static int DeleteRow(TdmMain& data, const QString& table, const QString& key, int id) {
    if (id == 0) return 0;
    return Guarded(data, [&] {
        TTransactionScope transaction(data);
        data.ExecSQL(QStringLiteral("delete from %1 where %2=?").arg(table, key), {id});
        transaction.Commit();
        return id;
    });
}

int TdmMain::DeleteCustomer(int id) { return DeleteRow(*this, QStringLiteral("Customer"), QStringLiteral("IDCustomer"), id); }

int TdmMain::DeletePerson(int id) { return DeleteRow(*this, QStringLiteral("Person"), QStringLiteral("IDPerson"), id); }

int TdmMain::DeleteProject(int id) { return DeleteRow(*this, QStringLiteral("Project"), QStringLiteral("IDProject"), id); }

int TdmMain::LoadEvent(TCalendarEvent& event) {
    auto row = OpenSQL(QStringLiteral("select * from Events where IDEvent=?"), {event.ID});
    if (row->RecordCount() != 1) return 0;
    event.NameEvent = row->AsString(QStringLiteral("NameEvent"));
    event.MonthEvent = row->AsInteger(QStringLiteral("MonthEvent"));
    event.DayEvent = row->AsInteger(QStringLiteral("DayEvent"));
    event.YearEvent = row->AsInteger(QStringLiteral("YearEvent"));
    event.TypeofEvent = static_cast<qint8>(row->AsInteger(QStringLiteral("TypeofEvent")));
    return row->AsInteger(QStringLiteral("IDEvent"));
}

int TdmMain::SaveEvent(TCalendarEvent& event) {
    return Guarded(*this, [&] {
        auto row = OpenSQL(QStringLiteral("select * from Events where IDEvent=?"), {event.ID});
        TTransactionScope transaction(*this);
        EditOrAppend(*row);
        row->SetValue(QStringLiteral("NameEvent"), event.NameEvent);
        row->SetValue(QStringLiteral("DayEvent"), event.DayEvent);
        row->SetValue(QStringLiteral("MonthEvent"), event.MonthEvent);
        row->SetValue(QStringLiteral("YearEvent"), event.YearEvent);
        row->SetValue(QStringLiteral("TypeofEvent"), event.TypeofEvent);
        row->Post();
        transaction.Commit();
        event.SetID(row->AsInteger(QStringLiteral("IDEvent")));
        return event.ID;
    });
}
