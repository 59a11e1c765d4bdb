// The floor of a command through Qt SQL: a QCoreApplication that opens the base with the QSQLITE
// driver (a plugin loaded at run time) and runs one statement.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BASE\n", argv[0]);
        return 2;
    }
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(app.arguments().at(1));
        ok = db.open();
        if (ok) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("select NumericConfig from Config where codestring='datesequence'"));
            if (ok && query.next()) std::printf("%.0f\n", query.value(0).toDouble());
        }
        if (!ok) std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    return ok ? 0 : 1;
}
