/*
 * Counts, for one customer, person or project, the rows of Job, Task, Person and Project that
 * still point to it, and deletes such a record only when that count is zero. A column table per
 * kind drives both the single count query and the existence check. DeleteUnused runs Exists, then
 * Count, then the delete inside one transaction, and commits only after a delete that removed a
 * row.
 */
#include "model/ReferenceUse.h"

#include "model/DmMain.h"
#include "storage/TransactionScope.h"

namespace {

// Table and column names for one kind; a null referring column turns that table's count into a
// constant zero.
struct TKindColumns {
    const char* Table;
    const char* Key;
    // The referring column in Job, Task, Person and Project; none where that table cannot point here.
    const char* InJob;
    const char* InTask;
    const char* InPerson;
    const char* InProject;
};

// Any value other than Customer and Person falls through to the project columns.
const TKindColumns& ColumnsOf(TReferenceKind kind) {
    static const TKindColumns customer{"Customer", "IDCustomer", "FidCustomer", "FIDCustomer", "FIDCustomer", "FIDCustomer"};
    static const TKindColumns person{"Person", "IDPerson", "FidPerson", "FIDPerson", nullptr, "FIDPerson"};
    static const TKindColumns project{"Project", "IDProject", "FidProject", "FIDProject", nullptr, nullptr};
    switch (kind) {
        case TReferenceKind::Customer: return customer;
        case TReferenceKind::Person: return person;
        case TReferenceKind::Project: break;
    }
    return project;
}

// A table that cannot refer here yields the literal 0 and so takes no parameter.
QString CountTerm(const char* table, const char* column) {
    return column ? QStringLiteral("(select count(*) from %1 where %2=?)").arg(QLatin1String(table), QLatin1String(column))
                  : QStringLiteral("0");
}

}  // namespace

TReferenceUse TReferenceUse::Count(TdmMain& data, TReferenceKind kind, int id) {
    const TKindColumns& columns = ColumnsOf(kind);
    QVariantList params;
    // One parameter per subquery, in placeholder order: a customer fills four, a person three
    // (Persons is the literal 0), a project two.
    for (const char* column : {columns.InJob, columns.InTask, columns.InPerson, columns.InProject})
        if (column) params << id;
    auto row = data.OpenSQL(QStringLiteral("select %1 as Jobs, %2 as Tasks, %3 as Persons, %4 as Projects")
                                .arg(CountTerm("Job", columns.InJob), CountTerm("Task", columns.InTask),
                                     CountTerm("Person", columns.InPerson), CountTerm("Project", columns.InProject)),
                            params);
    TReferenceUse use;
    use.Jobs = row->AsInteger(QStringLiteral("Jobs"));
    use.Tasks = row->AsInteger(QStringLiteral("Tasks"));
    use.Persons = row->AsInteger(QStringLiteral("Persons"));
    use.Projects = row->AsInteger(QStringLiteral("Projects"));
    return use;
}

bool TReferenceUse::Exists(TdmMain& data, TReferenceKind kind, int id) {
    const TKindColumns& columns = ColumnsOf(kind);
    // An id of 0 or below counts as absent without any query.
    return id > 0 && data.SelectValue(QStringLiteral("select 1 from %1 where %2=?")
                                          .arg(QLatin1String(columns.Table), QLatin1String(columns.Key)),
                                      {id})
                         .isValid();
}

TReferenceUse::TDeleteResult TReferenceUse::DeleteUnused(TdmMain& data, TReferenceKind kind, int id,
                                                         TReferenceUse& use) {
    TTransactionScope transaction(data);
    // Reset first, so a Missing result reports zero counts rather than whatever the caller passed
    // in.
    use = TReferenceUse();
    if (!Exists(data, kind, id)) return TDeleteResult::Missing;
    use = Count(data, kind, id);
    if (use.Total() > 0) return TDeleteResult::InUse;
    const int deleted = kind == TReferenceKind::Customer ? data.DeleteCustomer(id)
                        : kind == TReferenceKind::Person ? data.DeletePerson(id)
                                                         : data.DeleteProject(id);
    // A delete that removed no row returns without committing.
    if (deleted == 0) return TDeleteResult::Failed;
    transaction.Commit();
    return TDeleteResult::Deleted;
}
