/*
 * Drives the customer, person and project commands against a fresh base made for each test. Rows
 * are put straight into the database with InsertRow; the command then runs in process through Run,
 * and its output and the rows of the same TdmMain are checked. Some fixtures afterwards delete a
 * referenced customer or priority by plain SQL, leaving links to missing rows that the lists and
 * the defaults must treat as empty. The concurrency tests instead start the real program several
 * times over one home with StartZaro and look at the base only once every process has finished.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>
#include <vector>

#include "app/cli/CommandLine.h"
#include "support/CliRun.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"

// Customers, persons and projects on the command line: the lists, the links a save fills in by
// itself, and deletes refused while the record is in use.
class TestCliReferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsSortByRussianNamesAndShowDeletedLinksEmpty();
    void linksBringTheirDefaults_data();
    void linksBringTheirDefaults();
    void wrongCallsChangeNothing_data();
    void wrongCallsChangeNothing();
    void deleteInUseIsRefusedWithCounts();
    void twoProgramsAtOnceBothLand();
    void deleteRacingALinkNeverLeavesItDangling();

private:
    using TResult = TCliResult;
    // Runs one call of the command line in this process against the given home and returns its
    // exit code and both outputs.
    TResult Run(TTestHome& home, QStringList arguments);
};

namespace {

// Text that is not a JSON array gives an empty array, so a broken listing shows up as missing
// rows.
QJsonArray JsonList(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).array(); }

// A row lacking the key contributes an empty string, keeping the list aligned with the rows.
QStringList Names(const QJsonArray& rows, const char* key) {
    QStringList names;
    for (const auto& row : rows) names << row.toObject()[QLatin1String(key)].toString();
    return names;
}

// The table name is pasted into the SQL, so only the fixed table names used here go in.
int Count(TdmMain& data, const QString& table) {
    return data.SelectValue(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// Runs the real program; the process is started and left running.
std::unique_ptr<QProcess> StartZaro(const TTestHome& home, const QStringList& arguments) {
    // Returns as soon as the process is started, without waiting; each caller waits for it and
    // reads its exit code and output.
    auto process = std::make_unique<QProcess>();
    // --home comes first so the real program opens the same base the test has just filled.
    process->start(QStringLiteral(ZARO_BINARY), QStringList{"--home", home.Path()} + arguments);
    return process;
}

}  // namespace

TestCliReferences::TResult TestCliReferences::Run(TTestHome& home, QStringList arguments) {
    return RunCommandLine(home, arguments);
}

// The customers' names mix capitals, small letters and ё. The expected order Альфа, банк, Ежевика,
// ёлка, Жук, Яблоко ignores case and puts ё right after е; plain code-point order would instead
// give Альфа, Ежевика, Жук, Яблоко, банк, ёлка.
void TestCliReferences::listsSortByRussianNamesAndShowDeletedLinksEmpty() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int high = InsertRow(data, "Importance", {{"NameImportance", "Высокий"}, {"Weight", 10}});
    for (const char* name : {"Яблоко", "ёлка", "Альфа", "Ежевика", "Жук", "банк"})
        InsertRow(data, "Customer", {{"NameCustomer", QString::fromUtf8(name)}, {"FIDImportance", high}});
    // This customer is linked from the person and the project and then deleted, as is every
    // priority, so the lists meet links that point at missing rows.
    const int gone = InsertRow(data, "Customer", {{"NameCustomer", "Удалённый"}});
    const int person = InsertRow(data, "Person", {{"NamePerson", "Иванов"}, {"FIDCustomer", gone}, {"PhonePerson", "123"}});
    const int project = InsertRow(data, "Project", {{"NameProject", "Сайт"}, {"FIDCustomer", gone}, {"FIDPerson", person}});
    data.ExecSQL("delete from Customer where IDCustomer=?", {gone});
    data.ExecSQL("delete from Importance");

    const TResult customers = Run(home, {"customers", "--json"});
    QCOMPARE(customers.Code, 0);
    const QJsonArray rows = JsonList(customers.Out);
    QCOMPARE(Names(rows, "NameCustomer"), (QStringList{"Альфа", "банк", "Ежевика", "ёлка", "Жук", "Яблоко"}));
    // A link to a deleted row reads as 0 with an empty name, not as the stale number.
    QCOMPARE(rows[0].toObject()["FIDImportance"].toInt(), 0);  // the priority was deleted
    QCOMPARE(rows[0].toObject()["NameImportance"].toString(), QString());

    const QJsonObject personRow = JsonList(Run(home, {"persons", "--json"}).Out).at(0).toObject();
    QCOMPARE(personRow["IDPerson"].toInt(), person);
    QCOMPARE(personRow["FIDCustomer"].toInt(), 0);
    QCOMPARE(personRow["NameCustomer"].toString(), QString());
    QCOMPARE(personRow["PhonePerson"].toString(), QStringLiteral("123"));
    const QJsonObject projectRow = JsonList(Run(home, {"projects", "--json"}).Out).at(0).toObject();
    QCOMPARE(projectRow["IDProject"].toInt(), project);
    // The project's person still exists, so its name shows even though the customer beside it is
    // gone.
    QCOMPARE(projectRow["NamePerson"].toString(), QStringLiteral("Иванов"));
    QCOMPARE(projectRow["NameCustomer"].toString(), QString());

    const TResult plain = Run(home, {"persons"});
    QCOMPARE(plain.Code, 0);
    // The plain list prints the id, the name, two spaces and then the phone, one line per record.
    QCOMPARE(plain.Out, QStringLiteral("#%1 Иванов  тел. 123\n").arg(person));
    // The program writes the same as the command does in process.
    auto zaro = StartZaro(home, {"customers", "--json"});
    // The real program's output must be byte for byte the one the in-process run gave.
    QVERIFY(zaro->waitForFinished(30000));
    QCOMPARE(zaro->exitCode(), 0);
    QCOMPARE(QString::fromUtf8(zaro->readAllStandardOutput()), customers.Out);
}

// The fixture of the defaults: priorities HIGH and LOW; customer C1 with HIGH, C2 without; person
// P1 of C1 with LOW, P2 of C2 without a priority, P3 of C1 without a priority, P4 with LOW and no
// customer, P5 of a customer since deleted, P6 with HIGH and no customer; project J1 of C1 with LOW.
void TestCliReferences::linksBringTheirDefaults_data() {
    // Each row gives a call, the table it writes and the fixture keys of the customer and priority
    // the saved record must then hold, "0" meaning none. For example, "person without priority or
    // customer's" adds a project for P2: it takes customer C2, and since neither P2 nor C2 has a
    // priority, the priority stays 0.
    QTest::addColumn<QStringList>("call");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("priority");
    const QString person = QStringLiteral("Person"), project = QStringLiteral("Project");
    QTest::newRow("person takes the customer's priority") << QStringList{"person", "add", "--name", "Н", "--customer", "C1"} << person << "C1" << "HIGH";
    QTest::newRow("customer's priority replaces the person's") << QStringList{"person", "set", "P4", "--customer", "C1"} << person << "C1" << "HIGH";
    QTest::newRow("customer without priority keeps the person's") << QStringList{"person", "set", "P4", "--customer", "C2"} << person << "C2" << "LOW";
    QTest::newRow("person's priority given wins") << QStringList{"person", "add", "--name", "Н", "--customer", "C1", "--priority", "LOW"} << person << "C1" << "LOW";
    QTest::newRow("priority by name") << QStringList{"person", "add", "--name", "Н", "--priority", "низкий"} << person << "0" << "LOW";
    QTest::newRow("person's customer removed") << QStringList{"person", "set", "P1", "--customer", "0"} << person << "0" << "LOW";
    QTest::newRow("project takes the customer's priority") << QStringList{"project", "add", "--name", "Н", "--customer", "C1"} << project << "C1" << "HIGH";
    QTest::newRow("project keeps its own priority") << QStringList{"project", "set", "J1", "--customer", "C1"} << project << "C1" << "LOW";
    QTest::newRow("person brings customer and priority") << QStringList{"project", "add", "--name", "Н", "--person", "P1"} << project << "C1" << "LOW";
    QTest::newRow("person's customer brings its priority") << QStringList{"project", "add", "--name", "Н", "--person", "P3"} << project << "C1" << "HIGH";
    QTest::newRow("person's priority replaces the project's") << QStringList{"project", "set", "J1", "--person", "P6"} << project << "C1" << "HIGH";
    QTest::newRow("person without priority or customer's") << QStringList{"project", "add", "--name", "Н", "--person", "P2"} << project << "C2" << "0";
    QTest::newRow("customer given stays") << QStringList{"project", "add", "--name", "Н", "--person", "P1", "--customer", "C2"} << project << "C2" << "LOW";
    QTest::newRow("priority given stays") << QStringList{"project", "add", "--name", "Н", "--person", "P3", "--priority", "LOW"} << project << "C1" << "LOW";
    QTest::newRow("deleted customer is not taken") << QStringList{"project", "add", "--name", "Н", "--person", "P5"} << project << "0" << "0";
    QTest::newRow("person removed keeps the rest") << QStringList{"project", "set", "J1", "--person", "0"} << project << "C1" << "LOW";
}

void TestCliReferences::linksBringTheirDefaults() {
    QFETCH(QStringList, call);
    QFETCH(QString, table);
    QFETCH(QString, customer);
    QFETCH(QString, priority);
    TTestHome home;
    TdmMain& data = home.Data();
    // "0" maps to 0, so an expected "none" compares with the coalesced column, and a "0" in a call
    // stays literal as the value that removes a link.
    QHash<QString, int> ids{{"0", 0}};
    ids["HIGH"] = InsertRow(data, "Importance", {{"NameImportance", "Высокий"}, {"Weight", 10}});
    ids["LOW"] = InsertRow(data, "Importance", {{"NameImportance", "Низкий"}, {"Weight", 1}});
    ids["C1"] = InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}, {"FIDImportance", ids["HIGH"]}});
    ids["C2"] = InsertRow(data, "Customer", {{"NameCustomer", "Лютик"}});
    // This customer has HIGH but is deleted below, so P5 points at a missing row, and "deleted
    // customer is not taken" expects neither the customer nor its HIGH to be copied.
    const int gone = InsertRow(data, "Customer", {{"NameCustomer", "Удалённый"}, {"FIDImportance", ids["HIGH"]}});
    ids["P1"] = InsertRow(data, "Person", {{"NamePerson", "П1"}, {"FIDCustomer", ids["C1"]}, {"FIDImportance", ids["LOW"]}});
    ids["P2"] = InsertRow(data, "Person", {{"NamePerson", "П2"}, {"FIDCustomer", ids["C2"]}});
    ids["P3"] = InsertRow(data, "Person", {{"NamePerson", "П3"}, {"FIDCustomer", ids["C1"]}});
    ids["P4"] = InsertRow(data, "Person", {{"NamePerson", "П4"}, {"FIDImportance", ids["LOW"]}});
    ids["P5"] = InsertRow(data, "Person", {{"NamePerson", "П5"}, {"FIDCustomer", gone}});
    ids["P6"] = InsertRow(data, "Person", {{"NamePerson", "П6"}, {"FIDImportance", ids["HIGH"]}});
    ids["J1"] = InsertRow(data, "Project", {{"NameProject", "Проект"}, {"FIDCustomer", ids["C1"]}, {"FIDImportance", ids["LOW"]}});
    data.ExecSQL("delete from Customer where IDCustomer=?", {gone});
    // Fixture keys in the call, such as C1, P4 or LOW, become the ids just inserted. Other words
    // pass unchanged, so "--priority низкий" must find the priority by its name, "Низкий",
    // regardless of case.
    for (QString& word : call)
        if (ids.contains(word) && word != QLatin1String("0")) word = QString::number(ids[word]);

    const TResult result = Run(home, call);
    QVERIFY2(result.Code == 0, qPrintable(result.Err));
    // The command prints the id of the record it added or changed, which selects the row to check.
    const int id = result.Out.trimmed().toInt();
    QVERIFY(id > 0);
    // arg("%1", table) fills %2 with the table and leaves %1 in place, giving e.g. "select
    // coalesce(%1, 0) from Person where IDPerson=?"; each column is filled in next, and coalesce
    // turns a null link into 0.
    const QString select = QStringLiteral("select coalesce(%1, 0) from %2 where ID%2=?").arg("%1", table);
    QCOMPARE(data.SelectValue(select.arg("FIDCustomer"), {id}).toInt(), ids[customer]);
    QCOMPARE(data.SelectValue(select.arg("FIDImportance"), {id}).toInt(), ids[priority]);
}

void TestCliReferences::wrongCallsChangeNothing_data() {
    QTest::addColumn<QStringList>("call");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Exit code 1 marks a call whose referenced record does not exist; code 2 marks a call that is
    // malformed, with a bad number, an empty or missing name, or an option that does not belong to
    // the record. Each message is a prefix of the error text.
    QTest::newRow("unknown priority number") << QStringList{"customer", "add", "--name", "Н", "--priority", "99"} << 1 << "Приоритет 99 не найден.";
    QTest::newRow("unknown priority name") << QStringList{"customer", "set", "1", "--priority", "Срочный"} << 1 << "Приоритет «Срочный» не найден.";
    QTest::newRow("unknown customer") << QStringList{"person", "add", "--name", "Н", "--customer", "99"} << 1 << "Заказчик 99 не найден.";
    QTest::newRow("unknown person") << QStringList{"project", "add", "--name", "Н", "--person", "99"} << 1 << "Контакт 99 не найден.";
    QTest::newRow("set unknown record") << QStringList{"project", "set", "99", "--name", "Н"} << 1 << "Проект 99 не найден.";
    QTest::newRow("delete unknown record") << QStringList{"person", "delete", "99"} << 1 << "Контакт 99 не найден.";
    QTest::newRow("customer not a number") << QStringList{"person", "add", "--name", "Н", "--customer", "abc"} << 2 << "Неверный вызов";
    QTest::newRow("add without name") << QStringList{"customer", "add", "--phone", "1"} << 2 << "Неверный вызов";
    QTest::newRow("empty name") << QStringList{"customer", "set", "1", "--name", " "} << 2 << "Неверный вызов";
    QTest::newRow("option of another record") << QStringList{"customer", "add", "--name", "Н", "--person", "1"} << 2 << "Неверный вызов";
    QTest::newRow("delete with options") << QStringList{"customer", "delete", "1", "--name", "Н"} << 2 << "Неверный вызов";
}

void TestCliReferences::wrongCallsChangeNothing() {
    QFETCH(QStringList, call);
    QFETCH(int, code);
    QFETCH(QString, message);
    TTestHome home;
    TdmMain& data = home.Data();
    // One customer and one person and no project: after any refused call these must be exactly as
    // they were.
    InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}});
    InsertRow(data, "Person", {{"NamePerson", "Иванов"}});
    const TResult result = Run(home, call);
    QCOMPARE(result.Code, code);
    QVERIFY2(result.Err.startsWith(message), qPrintable(result.Err));
    // A refused call prints nothing on standard output, not even a partial id.
    QCOMPARE(result.Out, QString());
    QCOMPARE(data.SelectValue("select group_concat(NameCustomer) from Customer").toString(), QStringLiteral("Ромашка"));
    QCOMPARE(Count(data, "Person"), 1);
    QCOMPARE(Count(data, "Project"), 0);
}

void TestCliReferences::deleteInUseIsRefusedWithCounts() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int customer = InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}});
    const int person = InsertRow(data, "Person", {{"NamePerson", "Иванов"}, {"FIDCustomer", customer}});
    InsertRow(data, "Person", {{"NamePerson", "Петров"}, {"FIDCustomer", customer}});
    const int project = InsertRow(data, "Project", {{"NameProject", "Сайт"}, {"FIDPerson", person}});
    // Job's link columns are spelled FidCustomer and FidProject. The three jobs use both the
    // customer and the project, so the refusals count jobs, tasks, persons and projects
    // separately.
    for (int i = 0; i < 3; ++i) InsertRow(data, "Job", {{"PlanJob", "Звонок"}, {"FidCustomer", customer}, {"FidProject", project}});
    InsertRow(data, "Task", {{"NameTask", "Отчёт"}, {"FIDCustomer", customer}});

    struct TRefusal {
        QStringList Call;
        QString Message;
    };
    const TRefusal refusals[] = {
        {{"customer", "delete", QString::number(customer)},
         "Заказчик «Ромашка» не удалён: он ещё используется (дел: 3, задач: 1, контактов: 2)."},
        {{"person", "delete", QString::number(person)}, "Контакт «Иванов» не удалён: он ещё используется (проектов: 1)."},
        {{"project", "delete", QString::number(project)}, "Проект «Сайт» не удалён: он ещё используется (дел: 3)."},
    };
    for (const TRefusal& refusal : refusals) {
        const TResult result = Run(home, refusal.Call);
        QCOMPARE(result.Code, 1);
        // Trimmed to drop the trailing newline; the message must otherwise match exactly, counts
        // included.
        QCOMPARE(result.Err.trimmed(), refusal.Message);
    }
    // The customer, both persons and the project (1 + 2 + 1 = 4) are all still there after the
    // three refusals.
    QCOMPARE(Count(data, "Customer") + Count(data, "Person") + Count(data, "Project"), 4);

    // Once nothing points to it, the project goes.
    data.ExecSQL("update Job set FidProject=null");
    // With the jobs unlinked, nothing refers to the project, so the same delete now succeeds
    // quietly.
    const TResult deleted = Run(home, {"project", "delete", QString::number(project)});
    QCOMPARE(deleted.Code, 0);
    QCOMPARE(deleted.Err, QString());
    QCOMPARE(Count(data, "Project"), 0);
}

void TestCliReferences::twoProgramsAtOnceBothLand() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int customer = InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}});
    const int person = InsertRow(data, "Person", {{"NamePerson", "Иванов"}, {"FIDCustomer", customer}});
    const QString c = QString::number(customer), p = QString::number(person);
    // Pairs of calls change different fields of one record, such as the customer's phone and
    // address, so a process that wrote back a whole row it had read earlier would lose the other's
    // change.
    const QList<QStringList> calls{
        {"customer", "set", c, "--phone", "111"},  {"customer", "set", c, "--address", "Москва"},
        {"person", "set", p, "--phone", "222"},    {"person", "set", p, "--address", "Тверь"},
        {"customer", "add", "--name", "Лютик"},    {"person", "add", "--name", "Петров", "--customer", c},
        {"project", "add", "--name", "Сайт", "--person", p}, {"project", "add", "--name", "Отчёт", "--customer", c},
    };
    std::vector<std::unique_ptr<QProcess>> programs;
    // All eight processes start before any is waited for, so their writes contend for the same
    // base.
    for (const QStringList& call : calls) programs.push_back(StartZaro(home, call));
    for (auto& program : programs) {
        QVERIFY(program->waitForFinished(60000));
        // The error text of a failed process becomes the failure message.
        QVERIFY2(program->exitCode() == 0, program->readAllStandardError().constData());
    }
    QCOMPARE(data.SelectValue("select PhoneCustomer || '|' || AddressCustomer from Customer where IDCustomer=?", {customer})
                 .toString(),
             QStringLiteral("111|Москва"));
    QCOMPARE(data.SelectValue("select PhonePerson || '|' || AddressPerson from Person where IDPerson=?", {person}).toString(),
             QStringLiteral("222|Тверь"));
    QCOMPARE(Count(data, "Customer"), 2);
    QCOMPARE(Count(data, "Person"), 2);
    // One project names the customer directly; the other gets it from person p, who belongs to
    // that customer.
    QCOMPARE(data.SelectValue("select count(*) from Project where FIDCustomer=?", {customer}).toInt(), 2);
}

void TestCliReferences::deleteRacingALinkNeverLeavesItDangling() {
    TTestHome home;
    TdmMain& data = home.Data();
    // Four rounds, each with a new customer, since one round may happen to order the two programs
    // the same way every time.
    for (int round = 0; round < 4; ++round) {
        const QString customer = QString::number(InsertRow(data, "Customer", {{"NameCustomer", "Ромашка"}}));
        // Holding the write lock lines both programs up at their writes; released, they go at once.
        data.BeginTrans();
        auto remover = StartZaro(home, {"customer", "delete", customer});
        auto adder = StartZaro(home, {"person", "add", "--name", "Иванов", "--customer", customer});
        // 400 ms gives both processes time to start and reach the lock before it is released.
        QTest::qWait(400);
        data.CommitTrans();
        QVERIFY(remover->waitForFinished(60000) && adder->waitForFinished(60000));
        // Exactly one wins: the delete sees the person, or the person finds no customer.
        QCOMPARE(remover->exitCode() + adder->exitCode(), 1);
    }
    // Every person here is added with a customer, so any person left without a matching customer
    // row would be one the delete stranded.
    QCOMPARE(data.SelectValue("select count(*) from Person left join Customer on IDCustomer=FIDCustomer "
                              "where IDCustomer is null")
                 .toInt(),
             0);
}

QTEST_GUILESS_MAIN(TestCliReferences)
#include "tst_clireferences.moc"
