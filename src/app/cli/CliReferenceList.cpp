/*
 * Lists all customers, persons or projects, either as text lines or as JSON objects. ListingOf
 * supplies the kind's query, JSON keys, id and name column numbers and labelled extra columns.
 * RunReferences sorts the rows by name and then by id, and reads the columns by their position in
 * the query. Each listing's Keys, IdColumn, NameColumn and Shown indexes must stay in step with
 * the column order of its select.
 */
#include <vector>

#include "app/cli/CliFormat.h"
#include "app/cli/CliJsonWriter.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CliRows.h"
#include "app/cli/CommandLine.h"
#include "model/DmMain.h"
#include "model/ReferenceUse.h"
#include "storage/Schema.h"

namespace {

// One listing of customers, persons or projects. The statement's columns come in the order of
// Keys, alphabetical as the JSON writer wants them; a link to a deleted row reads as 0 and an
// empty name, since the ids are taken from the joined rows.
struct TReferenceListing {
    QString Select;
    QString OrderColumn;
    QString Key;
    // Keys[i] names column i of Select, so adding a column means inserting a key at the same
    // position.
    std::vector<const char*> Keys;
    // Example: for customers 2 and 3 select Customer.IDCustomer and Customer.NameCustomer.
    int IdColumn;
    int NameColumn;
    // The other columns of the plain listing, in the order shown, each with its label.
    std::vector<std::pair<int, QString>> Shown;
};

TReferenceListing ListingOf(TReferenceKind kind) {
    switch (kind) {
        case TReferenceKind::Customer:
            // Importance is left-joined, so a customer without a priority still appears, with 0
            // and an empty priority name.
            return {QStringLiteral("select Customer.AddressCustomer, Importance.IDImportance, Customer.IDCustomer, "
                                   "Customer.NameCustomer, Importance.NameImportance, Customer.PhoneCustomer from "
                                   "Customer left join Importance on Importance.IDImportance=Customer.FIDImportance"),
                    QStringLiteral("Customer.NameCustomer"), QStringLiteral("Customer.IDCustomer"),
                    {"AddressCustomer", "FIDImportance", "IDCustomer", "NameCustomer", "NameImportance", "PhoneCustomer"},
                    2, 3,
                    {{5, QStringLiteral("тел. ")}, {0, QStringLiteral("адрес: ")}, {4, QStringLiteral("приоритет: ")}}};
        case TReferenceKind::Person:
            // A person's customer and priority are both left-joined, so a missing link does not
            // drop the person from the list.
            return {QStringLiteral("select Person.AddressPerson, Customer.IDCustomer, Importance.IDImportance, "
                                   "Person.IDPerson, Customer.NameCustomer, Importance.NameImportance, "
                                   "Person.NamePerson, Person.PhonePerson from Person left join Customer on "
                                   "Customer.IDCustomer=Person.FIDCustomer left join Importance on "
                                   "Importance.IDImportance=Person.FIDImportance"),
                    QStringLiteral("Person.NamePerson"), QStringLiteral("Person.IDPerson"),
                    {"AddressPerson", "FIDCustomer", "FIDImportance", "IDPerson", "NameCustomer", "NameImportance",
                     "NamePerson", "PhonePerson"},
                    3, 6,
                    {{4, QStringLiteral("заказчик: ")}, {7, QStringLiteral("тел. ")}, {0, QStringLiteral("адрес: ")},
                     {5, QStringLiteral("приоритет: ")}}};
        case TReferenceKind::Project:
            break;
    }
    return {QStringLiteral("select Customer.IDCustomer, Importance.IDImportance, Person.IDPerson, Project.IDProject, "
                           "Customer.NameCustomer, Importance.NameImportance, Person.NamePerson, Project.NameProject "
                           "from Project left join Customer on Customer.IDCustomer=Project.FIDCustomer left join "
                           "Person on Person.IDPerson=Project.FIDPerson left join Importance on "
                           "Importance.IDImportance=Project.FIDImportance"),
            QStringLiteral("Project.NameProject"), QStringLiteral("Project.IDProject"),
            {"FIDCustomer", "FIDImportance", "FIDPerson", "IDProject", "NameCustomer", "NameImportance", "NamePerson",
             "NameProject"},
            3, 7,
            {{6, QStringLiteral("контакт: ")}, {4, QStringLiteral("заказчик: ")}, {5, QStringLiteral("приоритет: ")}}};
}

// Key names starting with 'I' or 'F' are written as JSON integers; every other key in these
// listings starts with a different letter and is written as text.
bool IsIdKey(const char* key) { return key[0] == 'I' || key[0] == 'F'; }

}  // namespace

int TCommandLine::RunReferences(TdmMain& data, TReferenceKind kind) {
    // Listing takes no record number, so only the command word is allowed, and --json is the only
    // option beyond the shared ones.
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no", "json"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (!CheckWordCount(1)) return 2;
    if (!OpenBase(data)) return 1;
    const TReferenceListing listing = ListingOf(kind);
    // The id after the name keeps rows with equal names in a fixed order.
    TCliRows rows(data,
                  listing.Select + QStringLiteral(" order by ") + NameOrderTerm(listing.OrderColumn) +
                      QStringLiteral(", ") + listing.Key,
                  {});
    if (FArgs.Flag(QStringLiteral("json"))) {
        TCliOutput out(FOut);
        TCliJsonWriter json(out);
        // Writing stops once the output fails; Finish is still called afterwards.
        while (rows.Next() && !out.Failed()) {
            json.BeginObject();
            for (int column = 0; column < int(listing.Keys.size()); ++column) {
                const char* key = listing.Keys[size_t(column)];
                if (IsIdKey(key)) json.Field(key, rows.Integer(column));
                else json.Field(key, rows.Utf8(column));
            }
            json.EndObject();
        }
        json.Finish();
        return 0;
    }
    while (rows.Next() && FOut.status() == QTextStream::Ok) {
        // Example line: "#7 Альфа  тел. 123  приоритет: Высокий". Each empty column is left out
        // together with its label.
        FOut << '#' << rows.Integer(listing.IdColumn) << ' ' << CliPlainText(rows.Text(listing.NameColumn));
        for (const auto& [column, label] : listing.Shown) {
            const QString value = rows.Text(column);
            if (!value.isEmpty()) FOut << "  " << label << CliPlainText(value);
        }
        FOut << '\n';
    }
    return 0;
}
