#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "storage/MdbStreamParser.h"
#include "storage/OldBaseImportResult.h"

struct sqlite3;
struct sqlite3_stmt;

// Writes the tables of an old base, as the reader's stream brings them, into a new base file of the
// current structure: tables and columns matched by name regardless of case, ids kept, values turned
// into the new base's kinds with its zero and NULL rules, the job column fidbaseJob carried into
// Modified, and the old version values passed through the version gate.
class TOldBaseWriter : public TMdbStreamHandler {
public:
    explicit TOldBaseWriter(TOldBaseImportResult& result) : FResult(result) {}
    ~TOldBaseWriter() override;

    // Creates the empty base at path (an existing empty file) and starts its one transaction.
    bool Open(const QString& path);
    bool BeginTable(const QString& name, const QList<TMdbColumn>& columns) override;
    bool Row(const QVariantList& values) override;
    bool EndTable(qint64 rows) override;
    // Once the stream is complete: the version rows, the commit and the integrity check; the
    // file is closed afterwards either way.
    bool Finish();
    void Close();

    // The message for the user when the writer stopped the import; empty when the stream is to
    // blame.
    const QString& Error() const { return FError; }
    // True when the old file itself proved unusable (no table of ours, duplicate keys).
    bool OldFileUnusable() const { return FOldFileUnusable; }
    std::function<void(const QString& table, qint64 rows)> Progress;

private:
    struct TTarget {
        QString Name;
        QStringList Columns;  // as declared, in order
        QStringList Types;    // declared type per column: integer, real or text
    };
    struct TMapping {
        int Source;          // index in the stream's row
        int Target;          // index among the bound parameters
        QString Column;      // the new base's column
        QString Type;        // the new base's declared type
        QString SourceType;  // the stream's type
    };

    bool Fail(const QString& message);
    bool SqlFail();
    bool Exec(const QString& sql);
    bool ReadTargets();
    bool WriteConfig();
    QVariant Convert(const QVariant& value, const TMapping& mapping, bool& dropped) const;

    TOldBaseImportResult& FResult;
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FInsert = nullptr;
    QList<TTarget> FTargets;
    QHash<QString, int> FTargetByName;  // lower-case name -> index
    QStringList FSeenTables;            // lower-case names of our tables met in the stream
    // The table being read: its place among ours (-1 when not ours), the mapped columns, and for
    // jobs the column of the former modified mark.
    int FCurrent = -1;
    bool FIsConfig = false;
    QString FSourceTable;
    QList<TMapping> FMappings;
    int FBaseJobColumn = -1;
    QString FBaseJobType;
    int FModifiedParameter = -1;
    qint64 FRowCount = 0;
    // Config rows as read: key, number, text.
    QList<QVariantList> FConfigRows;
    QList<int>
        FConfigColumns;  // stream index of codestring, NumericConfig, NameString (-1 if absent)
    QString FError;
    bool FOldFileUnusable = false;
};
