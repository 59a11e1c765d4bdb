/*
 * Exercises the database layer through TdmMain: refusing unusable files, editable query cursors,
 * nested transactions, case-insensitive LIKE filters, Russian name ordering, SQL literal
 * formatting and two connections on one file. Most tests build a fresh TTestHome, take its open
 * connection from home.Data() and check results through SelectValue or by walking a cursor until
 * Eof. User dialogs go to a TScriptedPrompt, so questions, errors and messages are counted rather
 * than shown. Each data-driven test pairs a _data method, which adds named rows, with a body that
 * fetches those columns by name.
 */
#include <QCryptographicHash>
#include <QtTest>

#include "model/DmMain.h"
#include "storage/DatabaseError.h"
#include "storage/SqlFunctions.h"
#include "storage/TimeHelpers.h"
#include "storage/TransactionScope.h"
#include "support/TestEngine.h"
#include "support/TestHome.h"

class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedFiles_data();
    void refusedFiles();
    void queryReadsEditsAndInserts();
    void editOfDeletedRowIsRefused();
    void locateAndFieldsIgnoreCase();
    void nestedTransactionsRollBackInnerOnly();
    void failedInnerSaveLeavesOuterWorkIntact();
    void likeIgnoresCaseInCyrillic_data();
    void likeIgnoresCaseInCyrillic();
    void namesSortAsRussianReaderExpects();
    void filterCharactersMatchLiterally_data();
    void filterCharactersMatchLiterally();
    void literals();
    void execReturnsChangedRows();
    void secondConnectionWaitsForWriter();
};

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened, so a
// file that never exists compares equal before and after a refused open.
static QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// kind chooses how the file is prepared; reason is a fragment the error must contain, and it is
// empty for "newer" because that row compares the full version message instead.
void TestDatabase::refusedFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << "Файл не найден";
    QTest::newRow("not a base") << "text" << "Файл не является базой данных программы.";
    QTest::newRow("other sqlite file") << "sqlite" << "Файл не является базой данных программы.";
    QTest::newRow("base for a newer program") << "newer" << "";
}

void TestDatabase::refusedFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Only the newer-program case also runs on a server; the other kinds are about the contents of
    // a file on disk.
    if (kind != QLatin1String("newer")) SKIP_ON_SERVER("what is refused here is a file whatever the engine");
    TTestHome home;
    // On a server the base is made at an address, its minimum program version is raised, and a
    // second TdmMain must refuse it with one version error naming base 1.0.4, required 1.0.1 and
    // current 1.0.0.
    if (TestsOnServer()) {
        // A server base made by a newer program is refused as a file is.
        const QString address = home.CreateBase();
        TdmMain& setup = home.Data(false);
        QVERIFY(setup.OpenDatabaseFile(address));
        setup.SetMinProgramVersion(QStringLiteral("1.0.1"));
        setup.CloseConnection();
        TdmMain data;
        TScriptedPrompt prompt;
        data.SetPrompt(&prompt);
        QVERIFY(!data.OpenDatabaseFile(address));
        QVERIFY(!data.IsConnected());
        QCOMPARE(prompt.Errors, QStringList(QStringLiteral("Для работы с выбранной базой (версия 1.0.4) требуется более "
                                                           "новая версия программы (1.0.1) чем текущая (1.0.0)")));
        return;
    }
    // The relative name is what OpenDatabaseFile receives, while path is the absolute location the
    // error message must show.
    const QString name = QStringLiteral("data/other.zaro");
    const QString path = home.Path(name);
    QDir().mkpath(home.Path(QStringLiteral("data")));
    // "text" writes a plain letter, "sqlite" makes a real base and then drops Config, "newer"
    // raises the required program version, and "missing" writes nothing, so no file exists at all.
    if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Это не база, а письмо.\n");
    } else if (kind == QLatin1String("sqlite") || kind == QLatin1String("newer")) {
        home.CreateBase(name);
        TdmMain& setup = home.Data(false);
        QVERIFY(setup.OpenDatabaseFile(name));
        if (kind == QLatin1String("sqlite")) setup.ExecSQL(QStringLiteral("drop table Config"));
        else setup.SetMinProgramVersion(QStringLiteral("1.0.1"));
        setup.CloseConnection();
    }
    // Taken before the failed open, so the test can prove the refusal changed no bytes and added
    // no files beside the base, such as journals, and did not create the missing file.
    const QByteArray before = FileHash(path);
    const QStringList filesBefore = QDir(home.Path(QStringLiteral("data"))).entryList(QDir::Files);

    TdmMain data;
    TScriptedPrompt prompt;
    data.SetPrompt(&prompt);
    QVERIFY(!data.OpenDatabaseFile(name));
    QVERIFY(!data.IsConnected());
    // A refusal is exactly one error and never a question, so no row offers to convert or create
    // the file.
    QCOMPARE(prompt.Questions.size(), 0);
    QCOMPARE(prompt.Errors.size(), 1);
    if (kind == QLatin1String("newer")) {
        QCOMPARE(prompt.Errors[0], QStringLiteral("Для работы с выбранной базой (версия 1.0.4) требуется более "
                                                  "новая версия программы (1.0.1) чем текущая (1.0.0)"));
    } else {
        // The message names the file where it was looked for, not the name as stored.
        QVERIFY2(prompt.Errors[0].startsWith(QStringLiteral("Ошибка при открытии файла: ") + path + '\n'),
                 qPrintable(prompt.Errors[0]));
        QVERIFY2(prompt.Errors[0].contains(reason), qPrintable(prompt.Errors[0]));
    }
    QCOMPARE(FileHash(path), before);
    QCOMPARE(QDir(home.Path(QStringLiteral("data"))).entryList(QDir::Files), filesBefore);
}

void TestDatabase::queryReadsEditsAndInserts() {
    TTestHome home;
    TdmMain& data = home.Data();
    // "where 1=0" gives an empty cursor that still carries every Customer column, so Append has
    // fields to fill.
    auto query = data.OpenSQL(QStringLiteral("select * from Customer where 1=0"));
    QVERIFY(query->IsEmpty());
    query->Append();
    query->SetValue(QStringLiteral("NameCustomer"), QStringLiteral("ООО «Ромашка»"));
    query->Post();
    // After Post the generated key is readable from the cursor; the second insert must get the
    // next number, first + 1.
    const int first = query->AsInteger(QStringLiteral("IDCustomer"));
    QVERIFY(first > 0);
    query->Append();
    query->SetValue(QStringLiteral("NameCustomer"), QStringLiteral("Второй"));
    query->Post();
    QCOMPARE(query->AsInteger(QStringLiteral("IDCustomer")), first + 1);
    QCOMPARE(query->RecordCount(), 2);

    // The cursor joins a computed column; Post writes only Customer's own columns, so the value
    // set on Extra is dropped and the name stays unchanged.
    auto joined = data.OpenSQL(QStringLiteral("select Customer.*, 'x' as Extra from Customer where IDCustomer=?"), {first});
    QCOMPARE(joined->RecordCount(), 1);
    joined->Edit();
    joined->SetValue(QStringLiteral("PhoneCustomer"), QStringLiteral("123"));
    joined->SetValue(QStringLiteral("Extra"), QStringLiteral("ignored"));
    joined->Post();
    QCOMPARE(data.SelectValue(QStringLiteral("select PhoneCustomer from Customer where IDCustomer=?"), {first}).toString(),
             QStringLiteral("123"));
    QCOMPARE(data.SelectValue(QStringLiteral("select NameCustomer from Customer where IDCustomer=?"), {first}).toString(),
             QStringLiteral("ООО «Ромашка»"));

    // Delete removes the single joined row, leaving that cursor empty and one customer in the
    // table.
    joined->Delete();
    QVERIFY(joined->IsEmpty());
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Customer")).toInt(), 1);

    bool hookRan = false;
    auto hooked = data.OpenSQL(QStringLiteral("select * from Customer"));
    // BeforePost runs inside Post before the row is written, so a value it sets is saved even
    // though nothing else was edited between Edit and Post.
    hooked->BeforePost = [&](TMyQuery& q) {
        hookRan = true;
        q.SetValue(QStringLiteral("AddressCustomer"), QStringLiteral("из обработчика"));
    };
    hooked->Edit();
    hooked->Post();
    QVERIFY(hookRan);
    QCOMPARE(data.SelectValue(QStringLiteral("select AddressCustomer from Customer")).toString(),
             QStringLiteral("из обработчика"));
    // An unknown field and an unknown table both raise EDatabaseError rather than giving an empty
    // result.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, hooked->Field(QStringLiteral("NoSuchField")));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, data.OpenSQL(QStringLiteral("select * from NoSuchTable")));
}

// The row vanishes after the cursor read it; Post must throw the deleted-by-another-program
// message rather than report success, and must not re-insert the row, so the count stays 0.
void TestDatabase::editOfDeletedRowIsRefused() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("insert into JobPlace (NameJobPlace) values ('Офис')"));
    auto places = data.OpenSQL(QStringLiteral("select * from JobPlace"));
    // Another program deletes the row while it is shown.
    data.ExecSQL(QStringLiteral("delete from JobPlace"));
    places->Edit();
    places->SetValue(QStringLiteral("NameJobPlace"), QStringLiteral("Дом"));
    try {
        places->Post();
        QFAIL("the edit of a deleted row was taken as saved");
    } catch (const EDatabaseError& error) {
        QVERIFY2(error.Message().startsWith(QStringLiteral("Запись удалена другой программой")), qPrintable(error.Message()));
    }
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from JobPlace")).toInt(), 0);
}

// Locate matches the field name in any letter case, and so do AsString lookups; a failed Locate
// returns false and a later Locate still finds its row.
void TestDatabase::locateAndFieldsIgnoreCase() {
    TTestHome home;
    TdmMain& data = home.Data();
    auto config = data.OpenSQL(QStringLiteral("select * from config"));
    QVERIFY(config->Locate(QStringLiteral("CODESTRING"), QStringLiteral("minverprog")));
    QCOMPARE(config->AsString(QStringLiteral("namestring")), QStringLiteral("1.0.0"));
    QVERIFY(!config->Locate(QStringLiteral("codestring"), QStringLiteral("nothing")));
    QVERIFY(config->Locate(QStringLiteral("codestring"), QStringLiteral("verbase")));
    QCOMPARE(config->AsString(QStringLiteral("NameString")), QStringLiteral("1.0.4"));
}

// Trace: 'внешний' stays, 'внутренний' goes with the inner rollback, 'второй внутренний' is kept
// by both commits, giving 2; a rollback at the top level then discards 'пропадёт', leaving 2.
void TestDatabase::nestedTransactionsRollBackInnerOnly() {
    TTestHome home;
    TdmMain& data = home.Data();
    auto count = [&] { return data.SelectValue(QStringLiteral("select count(*) from KindJob")).toInt(); };
    data.BeginTrans();
    data.ExecSQL(QStringLiteral("insert into KindJob (NameKindJob) values ('внешний')"));
    data.BeginTrans();
    data.ExecSQL(QStringLiteral("insert into KindJob (NameKindJob) values ('внутренний')"));
    QCOMPARE(data.TransactionLevel(), 2);
    data.RollbackTrans();
    QCOMPARE(count(), 1);
    data.BeginTrans();
    data.ExecSQL(QStringLiteral("insert into KindJob (NameKindJob) values ('второй внутренний')"));
    data.CommitTrans();
    data.CommitTrans();
    QVERIFY(!data.InTransaction());
    QCOMPARE(count(), 2);

    data.BeginTrans();
    data.ExecSQL(QStringLiteral("insert into KindJob (NameKindJob) values ('пропадёт')"));
    data.RollbackTrans();
    QCOMPARE(count(), 2);
}

// The inner scope is left by the exception without Commit, so only its level is undone: 'дом'
// disappears, the level drops back to 1, and the outer commit keeps 'офис' alone.
void TestDatabase::failedInnerSaveLeavesOuterWorkIntact() {
    TTestHome home;
    TdmMain& data = home.Data();
    TTransactionScope outer(data);
    data.ExecSQL(QStringLiteral("insert into JobPlace (NameJobPlace) values ('офис')"));
    try {
        TTransactionScope inner(data);
        data.ExecSQL(QStringLiteral("insert into JobPlace (NameJobPlace) values ('дом')"));
        data.ExecSQL(QStringLiteral("insert into NoSuchTable values (1)"));
        inner.Commit();
        QFAIL("the inner save should have failed");
    } catch (const EDatabaseError&) {
    }
    QCOMPARE(data.TransactionLevel(), 1);
    outer.Commit();
    QCOMPARE(data.SelectValue(QStringLiteral("select group_concat(NameJobPlace) from JobPlace")).toString(),
             QStringLiteral("офис"));
}

// Filters use * as the wildcard; the rows show Cyrillic and Latin case folding, ё treated as е,
// and a pattern with no leading * anchored at the start, so "Годовой Отчет" is not found by
// "отчет*".
void TestDatabase::likeIgnoresCaseInCyrillic_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("lower finds capital") << "*отчет*" << QStringList{"Годовой Отчет", "ОТЧЕТ за май"};
    QTest::newRow("upper finds lower") << "*ГОДОВОЙ*" << QStringList{"Годовой Отчет"};
    QTest::newRow("latin") << "*report*" << QStringList{"Weekly REPORT"};
    QTest::newRow("prefix") << "отчет*" << QStringList{"ОТЧЕТ за май"};
    QTest::newRow("ё and е alike") << "*отчёт*" << QStringList{"Годовой Отчет", "ОТЧЕТ за май"};
}

void TestDatabase::likeIgnoresCaseInCyrillic() {
    QFETCH(QString, filter);
    QFETCH(QStringList, found);
    TTestHome home;
    TdmMain& data = home.Data();
    for (const char* name : {"Годовой Отчет", "ОТЧЕТ за май", "Weekly REPORT", "Звонок"})
        data.ExecSQL(QStringLiteral("insert into Task (NameTask) values (?)"), {QString::fromUtf8(name)});
    // The pattern is bound as a parameter, and escape '\' must match the escape character
    // FilterToLikePattern uses; ordering by IDTask keeps results in insertion order.
    auto rows = data.OpenSQL(QStringLiteral("select NameTask from Task where NameTask like ? escape '\\' order by IDTask"),
                             {FilterToLikePattern(filter)});
    QStringList names;
    for (; !rows->Eof(); rows->Next()) names << rows->AsString(QStringLiteral("NameTask"));
    QCOMPARE(names, found);
}

// Expected order puts Latin before Cyrillic, ignores case and sorts ё as е: "Ёж" reads as "еж", a
// prefix of "ежевика", so it comes first, and "ёлка" precedes "ель" because к sorts before ь.
void TestDatabase::namesSortAsRussianReaderExpects() {
    TTestHome home;
    TdmMain& data = home.Data();
    for (const char* name : {"ёлка", "Яблоко", "ель", "Ежевика", "арбуз", "Ёж", "банан", "Zebra", "apple"})
        data.ExecSQL(QStringLiteral("insert into Customer (NameCustomer) values (?)"), {QString::fromUtf8(name)});
    // The program's own lookup orders names; the column itself carries no collation.
    auto rows = data.OpenCustomers(QString());
    QStringList names;
    for (; !rows->Eof(); rows->Next()) names << rows->AsString(QStringLiteral("NameCustomer"));
    QCOMPARE(names, (QStringList{"apple", "Zebra", "арбуз", "банан", "Ёж", "Ежевика", "ёлка", "ель", "Яблоко"}));
    // CompareRussian gives 0 for strings that differ only in case and in ё against е.
    QCOMPARE(CompareRussian(QStringLiteral("Ёж"), QStringLiteral("еж")), 0);
}

// Quote, % and _ must match themselves, so "*50%*" skips "Скидка 500" and "*a_b*" skips "file
// axb"; the injection row finds nothing because the whole text is bound as one value.
void TestDatabase::filterCharactersMatchLiterally_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("quote") << "*O'Brien*" << QStringList{"Звонок O'Brien"};
    QTest::newRow("percent") << "*50%*" << QStringList{"Скидка 50%"};
    QTest::newRow("underscore") << "*a_b*" << QStringList{"file a_b"};
    QTest::newRow("injection stays text") << "*' or 1=1 --*" << QStringList{};
}

void TestDatabase::filterCharactersMatchLiterally() {
    QFETCH(QString, filter);
    QFETCH(QStringList, found);
    TTestHome home;
    TdmMain& data = home.Data();
    for (const char* name : {"Звонок O'Brien", "Скидка 50%", "Скидка 500", "file a_b", "file axb"})
        data.ExecSQL(QStringLiteral("insert into Job (PlanJob) values (?)"), {QString::fromUtf8(name)});
    auto rows = data.OpenSQL(QStringLiteral("select PlanJob from Job where PlanJob like ? escape '\\' order by IDJob"),
                             {FilterToLikePattern(filter)});
    QStringList names;
    for (; !rows->Eof(); rows->Next()) names << rows->AsString(QStringLiteral("PlanJob"));
    QCOMPARE(names, found);
}

void TestDatabase::literals() {
    // DateToSQL drops the time of day: 14:30 on a date gives just that date's day number.
    QCOMPARE(TFormBaseData::DateToSQL(EncodeDate(2011, 12, 31) + EncodeTime(14, 30)),
             QString::number(EncodeDate(2011, 12, 31)));
    // FloatToSQL prints at most 15 significant digits with trailing zeros removed: 0.375 stays
    // "0.375", 0 becomes "0", and 5/24 becomes "0.208333333333333".
    QCOMPARE(TFormBaseData::FloatToSQL(0.375), QStringLiteral("0.375"));
    QCOMPARE(TFormBaseData::FloatToSQL(0), QStringLiteral("0"));
    QCOMPARE(TFormBaseData::FloatToSQL(5.0 / 24), QStringLiteral("0.208333333333333"));
    // The Russian locale uses a comma as decimal separator, and the output must still use a point;
    // the default is set back to C before the engine is queried.
    QLocale::setDefault(QLocale(QLocale::Russian));
    QVERIFY(!TFormBaseData::FloatToSQL(1.0 / 86400).contains(','));
    QLocale::setDefault(QLocale::c());
    TTestHome home;
    TdmMain& data = home.Data();
    // The printed literal, parsed back by SQLite, must equal 1.15740740740741e-5, the 15-digit
    // form of 1/86400.
    QCOMPARE(data.SelectValue(QStringLiteral("select ") + TFormBaseData::FloatToSQL(1.0 / 86400)).toDouble(),
             1.15740740740741e-5);
}

void TestDatabase::execReturnsChangedRows() {
    TTestHome home;
    TdmMain& data = home.Data();
    // ExecSQL returns the number of changed rows: deleting an absent id gives 0, and the update
    // touches both inserted rows, giving 2.
    QCOMPARE(data.ExecSQL(QStringLiteral("delete from Job where IDJob=?"), {42}), 0);
    data.ExecSQL(QStringLiteral("insert into Job (PlanJob) values ('a'), ('b')"));
    QCOMPARE(data.ExecSQL(QStringLiteral("update Job set Completed=1")), 2);
}

// A second TdmMain opens the same file from the first one's settings; it reads 0 while the first
// holds an uncommitted insert, writes once that commit is done, and the first then counts both
// rows.
void TestDatabase::secondConnectionWaitsForWriter() {
    TTestHome home;
    TdmMain& first = home.Data();
    TdmMain second;
    TScriptedPrompt prompt;
    second.SetPrompt(&prompt);
    QVERIFY(second.OpenDatabaseFile(first.Settings().GetDatabase()));
    first.BeginTrans();
    first.ExecSQL(QStringLiteral("insert into JobPlace (NameJobPlace) values ('x')"));
    // Readers are not blocked by the writer under WAL.
    QCOMPARE(second.SelectValue(QStringLiteral("select count(*) from JobPlace")).toInt(), 0);
    first.CommitTrans();
    second.BeginTrans();
    second.ExecSQL(QStringLiteral("insert into JobPlace (NameJobPlace) values ('y')"));
    second.CommitTrans();
    QCOMPARE(first.SelectValue(QStringLiteral("select count(*) from JobPlace")).toInt(), 2);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
