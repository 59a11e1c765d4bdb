/*
 * Checks how EDatabaseError turns what the engine or the file system reports into Russian text for
 * the user. FromEngine takes a SQLite result code with the engine's message; FileErrorText takes
 * an errno value with a file path. The rows show that known failures give a Russian sentence
 * followed on a new line by the engine's words in brackets, a missing table or column gives a
 * sentence naming it alone, any other failure keeps the engine's words after a general prefix, and
 * an empty engine text gives a general sentence.
 */
#include <sqlite3.h>

#include <QtTest>
#include <cerrno>

#include "storage/DatabaseError.h"

// What the engine says reaches the user in Russian; the engine's words follow where they add something.
class TestDatabaseError : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void engineTexts_data();
    void engineTexts();
    void fileTexts_data();
    void fileTexts();
};

void TestDatabaseError::engineTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing table") << SQLITE_ERROR << "no such table: Job" << "В базе нет таблицы Job.";
    QTest::newRow("missing column") << SQLITE_ERROR << "no such column: Modified" << "В базе нет столбца Modified.";
    QTest::newRow("cannot open") << SQLITE_CANTOPEN << "unable to open database file"
                                 << "Не удаётся открыть файл базы.\n(unable to open database file)";
    QTest::newRow("busy") << SQLITE_BUSY << "database is locked"
                          << "База занята другой программой: повторите действие немного позже.\n(database is locked)";
    QTest::newRow("full") << SQLITE_FULL << "database or disk is full"
                          << "Диск переполнен: изменения не записаны.\n(database or disk is full)";
    // SQLITE_IOERR_WRITE is an extended code; the row expects the same sentence a plain I/O error
    // would get.
    QTest::newRow("i/o, extended code") << SQLITE_IOERR_WRITE << "disk I/O error"
                                        << "Ошибка чтения или записи диска: возможно, диск переполнен или недоступен.\n"
                                           "(disk I/O error)";
    QTest::newRow("not a base") << SQLITE_NOTADB << "file is not a database"
                                << "Файл базы повреждён или не является базой программы.\n(file is not a database)";
    QTest::newRow("malformed") << SQLITE_CORRUPT << "database disk image is malformed"
                               << "Файл базы повреждён или не является базой программы.\n"
                                  "(database disk image is malformed)";
    QTest::newRow("read-only") << SQLITE_READONLY << "attempt to write a readonly database"
                               << "База открыта только для чтения: изменения не сохранятся.\n"
                                  "(attempt to write a readonly database)";
    // The lock text is recognised even when the code is only SQLITE_ERROR.
    QTest::newRow("known text without its code") << SQLITE_ERROR << "database is locked"
                                                  << "База занята другой программой: повторите действие немного "
                                                     "позже.\n(database is locked)";
    // The file-exists case is likewise recognised from the text alone.
    QTest::newRow("file exists") << SQLITE_ERROR << "File exists" << "Файл уже существует.\n(File exists)";
    QTest::newRow("other error keeps the engine's words") << SQLITE_CONSTRAINT << "NOT NULL constraint failed: Job.x"
                                                          << "Ошибка базы данных: NOT NULL constraint failed: Job.x";
    // With no engine text there is no colon and no bracketed part.
    QTest::newRow("nothing said") << SQLITE_ERROR << "" << "Ошибка базы данных.";
}

void TestDatabaseError::engineTexts() {
    QFETCH(int, code);
    QFETCH(QString, engine);
    QFETCH(QString, expected);
    QCOMPARE(EDatabaseError::FromEngine(code, engine).Message(), expected);
}

void TestDatabaseError::fileTexts_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("expected");
    // Each errno value maps to its own sentence followed by a colon and the path exactly as given.
    QTest::newRow("exists") << EEXIST << "Файл уже существует: /b/qel.zaro";
    QTest::newRow("full") << ENOSPC << "Диск переполнен: файл не записан: /b/qel.zaro";
    QTest::newRow("no rights") << EACCES << "Нет прав на запись: /b/qel.zaro";
    QTest::newRow("read-only disk") << EROFS << "Диск доступен только для чтения: /b/qel.zaro";
}

void TestDatabaseError::fileTexts() {
    QFETCH(int, error);
    QFETCH(QString, expected);
    QCOMPARE(EDatabaseError::FileErrorText(error, QStringLiteral("/b/qel.zaro")), expected);
}

QTEST_APPLESS_MAIN(TestDatabaseError)
#include "tst_databaseerror.moc"
