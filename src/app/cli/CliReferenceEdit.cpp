/*
 * Implements the CLI's add, set and delete commands for customers, persons and projects.
 * TReferenceWords gives each kind its command, message noun, table and allowed options, and
 * TReferenceFields maps the options onto the record's members. RunReference checks the whole
 * command line before it opens the base, then either deletes the record through TReferenceUse or
 * passes it to SaveReference with the field table that matches the record type. SaveReference
 * checks the links and saves the record inside one transaction, and on success it prints the saved
 * record's number.
 */
#include <functional>

#include "app/cli/CliFormat.h"
#include "app/cli/CommandLine.h"
#include "model/Customer.h"
#include "model/DmMain.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/ReferenceDefaults.h"
#include "model/ReferenceUse.h"
#include "storage/TransactionScope.h"

namespace {

// What differs between the three records: their command, words and columns.
struct TReferenceWords {
    QString Command;
    // Each error message puts the noun in front of a masculine verb form, so a new kind needs a
    // noun that agrees with those forms.
    QString Noun;  // every one is masculine: "не найден", "не удалён"
    QString Table;
    QString Key;
    QString NameColumn;
    // Options lists only the kind's own options; RunReference adds the shared ones (home, base,
    // yes, no) to it.
    QStringList Options;
};

// The Project case breaks out to the final return, so project words also serve any value outside
// the switch.
TReferenceWords WordsOf(TReferenceKind kind) {
    switch (kind) {
        case TReferenceKind::Customer:
            return {"customer", QStringLiteral("Заказчик"), "Customer", "IDCustomer", "NameCustomer",
                    {"name", "phone", "address", "priority"}};
        case TReferenceKind::Person:
            return {"person", QStringLiteral("Контакт"), "Person", "IDPerson", "NamePerson",
                    {"name", "phone", "address", "priority", "customer"}};
        case TReferenceKind::Project:
            break;
    }
    return {"project", QStringLiteral("Проект"), "Project", "IDProject", "NameProject",
            {"name", "priority", "customer", "person"}};
}

// The record's own text and link columns; phone and address are absent for a project.
template <class TRecord>
struct TReferenceFields {
    QString TRecord::* Name;
    QString TRecord::* Phone;
    QString TRecord::* Address;
    int TRecord::* Priority;
    int TRecord::* Customer;
    int TRecord::* Person;
};

const TReferenceFields<TCustomer> kCustomerFields{&TCustomer::NameCustomer, &TCustomer::PhoneCustomer,
                                                  &TCustomer::AddressCustomer, &TCustomer::FIDImportance, nullptr,
                                                  nullptr};
const TReferenceFields<TPerson> kPersonFields{&TPerson::NamePerson, &TPerson::PhonePerson, &TPerson::AddressPerson,
                                              &TPerson::FIDImportance, &TPerson::FIDCustomer, nullptr};
const TReferenceFields<TProject> kProjectFields{&TProject::NameProject, nullptr, nullptr, &TProject::FIDImportance,
                                                &TProject::FIDCustomer, &TProject::FIDPerson};

// A customer has no defaults, so this overload does nothing; the other two forward the chosen
// flags to TReferenceDefaults::Apply.
void ApplyDefaults(const TReferenceDefaults&, TCustomer&, TReferenceDefaults::TChosen) {}
void ApplyDefaults(const TReferenceDefaults& defaults, TPerson& person, TReferenceDefaults::TChosen chosen) {
    defaults.Apply(person, chosen);
}
void ApplyDefaults(const TReferenceDefaults& defaults, TProject& project, TReferenceDefaults::TChosen chosen) {
    defaults.Apply(project, chosen);
}

// A link option's value: a record number, 0 removing the link; -1 when it is not one.
int LinkNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

// The priority named by its number or by its name (case aside); 0 with the reason when none or
// several match.
int FindPriority(TdmMain& data, const QString& text, QString& error) {
    const int number = LinkNumber(text);
    if (number >= 0) {
        // Zero needs no lookup, because it removes the priority instead of naming one.
        if (number == 0 || data.SelectValue(QStringLiteral("select 1 from Importance where IDImportance=?"), {number}).isValid())
            return number;
        error = QStringLiteral("Приоритет %1 не найден.").arg(number);
        return 0;
    }
    const QString wanted = text.trimmed().toCaseFolded();
    QList<int> found;
    for (auto rows = data.OpenImportance(); !rows->Eof(); rows->Next())
        if (rows->AsString(QStringLiteral("NameImportance")).trimmed().toCaseFolded() == wanted)
            found << rows->AsInteger(QStringLiteral("IDImportance"));
    // The name search fills found from every Importance row, so duplicate names produce the
    // "several" message instead of an arbitrary pick.
    if (found.size() == 1) return found.first();
    error = (found.isEmpty() ? QStringLiteral("Приоритет «%1» не найден.")
                             : QStringLiteral("Приоритетов «%1» несколько, укажите номер."))
                .arg(CliPlainText(text));
    return 0;
}

// Lists only the nonzero counters, for example Jobs=3, Persons=2 gives "дел: 3, контактов: 2". It
// returns an empty string when every counter is zero.
QString UseText(const TReferenceUse& use) {
    QStringList parts;
    if (use.Jobs > 0) parts << QStringLiteral("дел: %1").arg(use.Jobs);
    if (use.Tasks > 0) parts << QStringLiteral("задач: %1").arg(use.Tasks);
    if (use.Persons > 0) parts << QStringLiteral("контактов: %1").arg(use.Persons);
    if (use.Projects > 0) parts << QStringLiteral("проектов: %1").arg(use.Projects);
    return parts.join(QStringLiteral(", "));
}

// Adds (id 0) or changes the record from the options, with the links the given ones bring along.
template <class TRecord>
int SaveReference(TdmMain& data, const TCliArguments& args, QTextStream& out,
                  const std::function<int(const QString&)>& fail, TReferenceKind kind,
                  const TReferenceFields<TRecord>& fields, int id) {
    const TReferenceWords words = WordsOf(kind);
    // The checks of the links and the save share one write transaction: a customer another
    // program deletes meanwhile is never linked.
    TTransactionScope transaction(data);
    TRecord record(data, id);
    // For set, Load returning 0 means the record does not exist; an early return leaves the
    // transaction scope without Commit.
    if (id != 0 && record.Load() == 0) return fail(QStringLiteral("%1 %2 не найден.").arg(words.Noun).arg(id));

    // Only options that are present change a member, so set keeps every column the command line
    // does not name.
    auto text = [&](const char* option, QString TRecord::* member) {
        if (member && args.Has(QLatin1String(option))) record.*member = args.Value(QLatin1String(option));
    };
    text("name", fields.Name);
    text("phone", fields.Phone);
    text("address", fields.Address);
    TReferenceDefaults::TChosen chosen;
    if (args.Has(QStringLiteral("priority"))) {
        QString error;
        const int priority = FindPriority(data, args.Value(QStringLiteral("priority")), error);
        if (!error.isEmpty()) return fail(error);
        record.*fields.Priority = priority;
        chosen.Priority = true;
    }
    // RunReference has already rejected negative link values, so customer here is 0 (remove the
    // link) or a positive number that must exist.
    if (fields.Customer && args.Has(QStringLiteral("customer"))) {
        const int customer = LinkNumber(args.Value(QStringLiteral("customer")));
        if (customer > 0 && !TReferenceUse::Exists(data, TReferenceKind::Customer, customer))
            return fail(QStringLiteral("Заказчик %1 не найден.").arg(customer));
        record.*fields.Customer = customer;
        // The chosen flags record which links the options set explicitly; they are passed to
        // ApplyDefaults together with the record.
        chosen.Customer = true;
    }
    if (fields.Person && args.Has(QStringLiteral("person"))) {
        const int person = LinkNumber(args.Value(QStringLiteral("person")));
        if (person > 0 && !TReferenceUse::Exists(data, TReferenceKind::Person, person))
            return fail(QStringLiteral("Контакт %1 не найден.").arg(person));
        record.*fields.Person = person;
        chosen.Person = true;
    }
    // Defaults apply after all options, so they see the final values and the chosen flags.
    ApplyDefaults(TReferenceDefaults(data), record, chosen);
    const int saved = record.Save();
    if (saved == 0) return fail(QStringLiteral("%1 не сохранён.").arg(words.Noun));
    // Commit comes only after a nonzero Save, and the new or existing record number is printed
    // only after that.
    transaction.Commit();
    out << saved << '\n';
    return 0;
}

}  // namespace

int TCommandLine::RunReference(TdmMain& data, TReferenceKind kind) {
    const TReferenceWords words = WordsOf(kind);
    // Word(1) is the action; for set and delete, Word(2) is the record number.
    const QString action = FArgs.Word(1);
    if (!QStringList{"add", "set", "delete"}.contains(action))
        return Usage(words.Command + QStringLiteral(" add|set|delete"));
    // Delete accepts only the shared options, so something like "delete 5 --name x" is a usage
    // error.
    const QStringList unknown =
        FArgs.Unknown(QStringList{"home", "base", "yes", "no"} + (action == QLatin1String("delete") ? QStringList() : words.Options));
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    bool idOk = false;
    const int id = FArgs.Word(2).toInt(&idOk);
    // Add takes no number, so it expects 2 words; set and delete need a positive number as a third
    // word.
    if (action != QLatin1String("add") && (!idOk || id <= 0)) return Usage(QStringLiteral("нужен номер записи"));
    if (!CheckWordCount(action == QLatin1String("add") ? 2 : 3)) return 2;
    if (action == QLatin1String("add") && !FArgs.Has(QStringLiteral("name"))) return Usage(QStringLiteral("нужно --name"));
    if (FArgs.Has(QStringLiteral("name")) && FArgs.Value(QStringLiteral("name")).trimmed().isEmpty())
        return Usage(QStringLiteral("пустое имя в --name"));
    // The check applies to both link options for every kind. For a customer, FArgs.Unknown has
    // already rejected them because its option list omits them.
    for (const char* link : {"customer", "person"})
        if (FArgs.Has(link) && LinkNumber(FArgs.Value(link)) < 0)
            return Usage(QStringLiteral("--%1 номер записи (0 снимает связь)").arg(QLatin1String(link)));
    if (FArgs.Has(QStringLiteral("priority")) && FArgs.Value(QStringLiteral("priority")).trimmed().isEmpty())
        return Usage(QStringLiteral("--priority номер или название приоритета (0 снимает связь)"));
    // Every usage check comes before this call, so a malformed command never opens the base.
    if (!OpenBase(data)) return 1;

    if (action == QLatin1String("delete")) {
        TReferenceUse use;
        switch (TReferenceUse::DeleteUnused(data, kind, id, use)) {
            case TReferenceUse::TDeleteResult::Deleted:
                return 0;
            case TReferenceUse::TDeleteResult::Missing:
                return Fail(QStringLiteral("%1 %2 не найден.").arg(words.Noun).arg(id));
            // DeleteUnused fills use with the referencing counts; the name is read afterwards only
            // to build the message.
            case TReferenceUse::TDeleteResult::InUse: {
                const QString name =
                    data.SelectValue(QStringLiteral("select %1 from %2 where %3=?").arg(words.NameColumn, words.Table, words.Key),
                                     {id})
                        .toString();
                return Fail(QStringLiteral("%1 «%2» не удалён: он ещё используется (%3).")
                                .arg(words.Noun, CliPlainText(name), UseText(use)));
            }
            case TReferenceUse::TDeleteResult::Failed:
                break;
        }
        return Fail(QStringLiteral("%1 не удалён.").arg(words.Noun));
    }
    // Zero tells SaveReference to add a new record instead of loading one.
    const int recordId = action == QLatin1String("add") ? 0 : id;
    const auto fail = [this](const QString& message) { return Fail(message); };
    // Each case passes the field table whose type matches the record class; Project and any other
    // value fall through to the project table.
    switch (kind) {
        case TReferenceKind::Customer: return SaveReference(data, FArgs, FOut, fail, kind, kCustomerFields, recordId);
        case TReferenceKind::Person: return SaveReference(data, FArgs, FOut, fail, kind, kPersonFields, recordId);
        case TReferenceKind::Project: break;
    }
    return SaveReference(data, FArgs, FOut, fail, kind, kProjectFields, recordId);
}
