/*
 * Makes writes fail on purpose, in the dialect of the engine the base is on. A file base gets an
 * SQLite trigger that calls raise(abort), and a server base gets a plpgsql function that raises
 * plus a row trigger that calls it. A connection can also be switched to reading only and back.
 * The name, table, message and condition are pasted into the SQL text as they are, so the message
 * must not contain a single quote.
 */
#include "support/RefusingTrigger.h"

#include "storage/FormBaseData.h"

void AddRefusingTrigger(TFormBaseData& data, const QString& name, const QString& timing, const QString& table,
                        const QString& message, const QString& condition) {
    // An empty condition adds nothing; "new.x > 5" becomes " when (new.x > 5)".
    const QString when = condition.isEmpty() ? QString() : QStringLiteral(" when (%1)").arg(condition);
    if (!data.IsServerBase()) {
        data.ExecSQL(QStringLiteral("create trigger %1 %2 on %3%4 begin select raise(abort, '%5'); end")
                         .arg(name, timing, table, when, message));
        return;
    }
    // PostgreSQL triggers can only call a function, so each trigger gets its own function named
    // after it with the suffix _refuse.
    data.ExecSQL(QStringLiteral("create function %1_refuse() returns trigger language plpgsql as "
                                "$$ begin raise exception '%2'; end $$")
                     .arg(name, message));
    data.ExecSQL(QStringLiteral("create trigger %1 %2 on %3 for each row%4 execute function %1_refuse()")
                     .arg(name, timing, table, when));
}

void DropRefusingTrigger(TFormBaseData& data, const QString& name, const QString& table) {
    // PostgreSQL trigger names belong to a table, so dropping one needs the table; SQLite's drop
    // takes the name alone.
    if (data.IsServerBase())
        data.ExecSQL(QStringLiteral("drop trigger %1 on %2").arg(name, table));
    else
        data.ExecSQL(QStringLiteral("drop trigger %1").arg(name));
}

void RefuseWritesOfConnection(TFormBaseData& data, bool refuse) {
    if (data.IsServerBase())
        data.ExecSQL(refuse ? QStringLiteral("set default_transaction_read_only = on")
                            : QStringLiteral("set default_transaction_read_only = off"));
    else
        data.ExecSQL(refuse ? QStringLiteral("pragma query_only=1") : QStringLiteral("pragma query_only=0"));
}
