/*
 * Reads and writes key–value settings in the Config table. Each row there is found by codestring
 * and holds text in NameString or a number in NumericConfig. The getters run a single select and
 * fall back to the caller's value when no row exists. The setters go through WriteConfig, which
 * inserts or edits the row inside a transaction. The named settings are thin wrappers over these
 * getters and setters.
 */
#include "model/DmMain.h"
#include "storage/DatabaseError.h"
#include "storage/TransactionScope.h"

namespace {
const QString kSelectConfig = QStringLiteral("select * from Config where codestring=?");
}

QString TdmMain::GetConfigText(const QString& key, const QString& missing) {
    auto row = OpenSQL(kSelectConfig, {key});
    // Only a missing row gives the fallback; a row that exists is read as it is, even when its
    // NameString is null.
    return row->IsEmpty() ? missing : row->AsString(QStringLiteral("NameString"));
}

double TdmMain::GetConfigNumber(const QString& key, double missing) {
    auto row = OpenSQL(kSelectConfig, {key});
    return row->IsEmpty() ? missing : row->AsFloat(QStringLiteral("NumericConfig"));
}

// Read and written under the write lock: two programs setting a key not stored yet leave one row,
// and a value already stored is not written again.
static void WriteConfig(TdmMain& data, const QString& key, const QString& column, const QVariant& value) {
    TTransactionScope transaction(data);
    auto row = data.OpenSQL(kSelectConfig, {key});
    // Any value not held as a QString, such as the double from SetConfigNumber, is compared as a
    // number.
    const bool numeric = value.typeId() != QMetaType::QString;
    if (row->IsEmpty()) {
        row->Append();
        row->SetValue(QStringLiteral("codestring"), key);
    } else if (!row->IsNull(column) && (numeric ? row->AsFloat(column) == value.toDouble()
                                                : row->AsString(column) == value.toString())) {
        // An equal stored value ends the call with a commit and no write.
        transaction.Commit();
        return;
    } else {
        // A row that exists but holds null in this column is edited, not appended.
        row->Edit();
    }
    row->SetValue(column, value);
    row->Post();
    transaction.Commit();
}

void TdmMain::SetConfigText(const QString& key, const QString& value) {
    WriteConfig(*this, key, QStringLiteral("NameString"), value);
}

void TdmMain::SetConfigNumber(const QString& key, double value) {
    WriteConfig(*this, key, QStringLiteral("NumericConfig"), value);
}

QString TdmMain::GetBaseVersion() { return GetConfigText(QStringLiteral("verbase"), QStringLiteral("0.0.0")); }

void TdmMain::SetBaseVersion(const QString& version) { SetConfigText(QStringLiteral("verbase"), version); }

QString TdmMain::GetMinProgramVersion() {
    return GetConfigText(QStringLiteral("minverprog"), QStringLiteral("0.0.0"));
}

void TdmMain::SetMinProgramVersion(const QString& version) {
    SetConfigText(QStringLiteral("minverprog"), version);
}

TDateTime TdmMain::GetCheckUpdateDate() {
    // The stored number is cut to a whole day count. When no row exists, the result is whatever
    // GetConfigNumber's default for its second argument gives.
    return static_cast<qint64>(GetConfigNumber(QStringLiteral("chekupdatedate")));
}

void TdmMain::SetCheckUpdateDate(TDateTime date) {
    try {
        const qint64 day = static_cast<qint64>(DateOf(date));
        // Compared under the write lock, so another program's later date is never taken back.
        TTransactionScope transaction(*this);
        auto row = OpenSQL(kSelectConfig, {QStringLiteral("chekupdatedate")});
        // A stored date on or after the new day wins. For example, with 45010 stored and 45005
        // passed in, nothing is written.
        if (!row->IsEmpty() && row->AsInteger(QStringLiteral("NumericConfig")) >= day) return;
        SetConfigNumber(QStringLiteral("chekupdatedate"), day);
        transaction.Commit();
    } catch (const EDatabaseError&) {
        // The date of the last check only saves a request; failing to store it is harmless.
    }
}

bool TdmMain::IsDemoBase() {
    auto row = OpenSQL(kSelectConfig, {QStringLiteral("demobase")});
    // Only a stored number of exactly 1 marks a demo base. A missing row, a null or any other
    // number does not.
    return !row->IsEmpty() && !row->IsNull(QStringLiteral("NumericConfig")) &&
           row->AsFloat(QStringLiteral("NumericConfig")) == 1.0;
}
