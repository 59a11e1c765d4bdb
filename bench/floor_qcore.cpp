// The floor of a Qt command: a QCoreApplication that opens the base with SQLite and runs one statement.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BASE\n", argv[0]);
        return 2;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(app.arguments().at(1)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "select NumericConfig from Config where codestring='datesequence'", -1, &stmt,
                                nullptr);
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) std::printf("%.0f\n", sqlite3_column_double(stmt, 0));
    if (rc != SQLITE_OK) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
