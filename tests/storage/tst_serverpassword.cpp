/*
 * Checks what happens when the server wants a password that no libpq source supplies. The program
 * asks through the test prompt and asks again after a rejected answer. It keeps an accepted
 * password in memory under the address and never writes it to settings or any file. init and
 * cleanup clear the remembered passwords and make every libpq source empty, so each test starts
 * without a password. The thread test shows that a base copy on another thread succeeds only once
 * the password is in memory.
 */
#include <QDirIterator>
#include <QSettings>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include "model/DmMain.h"
#include "storage/BaseCopy.h"
#include "storage/PgConnection.h"
#include "storage/ServerBase.h"
#include "storage/ServerPasswords.h"
#include "support/FilesHolding.h"
#include "support/PgTestBase.h"
#include "support/TestHome.h"

// A password the server wants and no libpq source gives: asked for through the prompt, kept in
// memory for the program's later connections, never written.
class TestServerPassword : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void askedAgainAfterAWrongOneAndKeptInMemory();
    void noAnswerKeepsTheServersReason_data();
    void noAnswerKeepsTheServersReason();
    void aCopyOnAThreadTakesThePasswordFromMemory();
};

namespace {

// The test base's address with the login that must give a password.
QString PasswordAddress(const TPgTestBase& pg) {
    // Setting the user through QUrl replaces any login in the test address with the one that must
    // give a password.
    QUrl url(pg.Address());
    url.setUserName(pg.PasswordLogin());
    return url.toString();
}

}  // namespace

void TestServerPassword::init() {
    // Runs before each test. It empties the in-memory store, removes PGPASSWORD and points the
    // password file at a path that does not exist.
    TServerPasswords::ForgetAll();
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
}

void TestServerPassword::cleanup() {
    TServerPasswords::ForgetAll();
    qunsetenv("PGPASSFILE");
}

void TestServerPassword::askedAgainAfterAWrongOneAndKeptInMemory() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    const QString address = PasswordAddress(pg);
    TTestHome home;
    TdmMain& data = home.Data(false);
    // Answers are used in order: the first is rejected and the second accepted, so exactly two
    // questions are expected.
    home.Prompt.Secrets = {QStringLiteral("wrong"), QStringLiteral("secret")};
    // The address is put in the settings so the saved ini can be checked below.
    data.Settings().SetDatabase(address);
    QVERIFY2(data.OpenDatabaseFile(address), qPrintable(home.Prompt.Errors.join('\n')));
    QCOMPARE(home.Prompt.SecretQuestions.size(), 2);
    // The first question announces the request and names the base; the second says the password
    // was not accepted.
    QVERIFY(home.Prompt.SecretQuestions[0].startsWith(QStringLiteral("Сервер базы просит пароль.\nБаза: ")));
    QVERIFY(home.Prompt.SecretQuestions[1].startsWith(QStringLiteral("Сервер базы не принял пароль. Введите его ещё раз.")));
    QVERIFY(home.Prompt.Errors.isEmpty());
    // The accepted password is found by the same address string used to open.
    QCOMPARE(TServerPasswords::Find(address), QStringLiteral("secret"));
    // Opened again, it asks nothing.
    data.CloseConnection();
    QVERIFY(data.OpenDatabaseFile(address));
    // The count is still two: the second opening took the password from memory.
    QCOMPARE(home.Prompt.SecretQuestions.size(), 2);
    data.Settings().Save();
    data.CloseConnection();
    // The saved ini must hold exactly the address, with no password added to it.
    QCOMPARE(QSettings(home.Path("ZARO.ini"), QSettings::IniFormat).value("Defaults/Database").toString(), address);
    for (const QString& password : {QStringLiteral("secret"), QStringLiteral("wrong")}) {
        // FilesHolding lists files under the home folder that contain the text. Neither password
        // may be in any file or in any prompt text.
        QVERIFY2(FilesHolding(home.Path(), password).isEmpty(), qPrintable(FilesHolding(home.Path(), password).join(' ')));
        QVERIFY(!home.Prompt.All.join('\n').contains(password));
    }
}

void TestServerPassword::noAnswerKeepsTheServersReason_data() {
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("reason");
    // With no answers there is one unanswered question, and the server's own reason is kept.
    QTest::newRow("none given") << QStringList() << "Сервер базы просит пароль, а его нет";
    // One wrong answer and then none gives two questions and the general no-connection reason.
    QTest::newRow("wrong, then none") << QStringList{"wrong"} << "Нет связи с сервером базы";
}

void TestServerPassword::noAnswerKeepsTheServersReason() {
    QFETCH(QStringList, answers);
    QFETCH(QString, reason);
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    const QString address = PasswordAddress(pg);
    TTestHome home;
    TdmMain& data = home.Data(false);
    for (const QString& answer : answers) home.Prompt.Secrets.push_back(answer);
    QVERIFY(!data.OpenDatabaseFile(address));
    // There is always one question more than the answers, because the last question goes
    // unanswered.
    QCOMPARE(home.Prompt.SecretQuestions.size(), answers.size() + 1);
    const QString errors = home.Prompt.Errors.join('\n');
    QVERIFY2(errors.contains(reason), qPrintable(errors));
    QVERIFY(!errors.contains(QStringLiteral("wrong")));
    // A wrong password is not kept.
    QVERIFY(TServerPasswords::Find(address).isEmpty());
}

void TestServerPassword::aCopyOnAThreadTakesThePasswordFromMemory() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    const QString address = PasswordAddress(pg);
    // This login may make the structure in the empty base it copies into.
    QVERIFY(pg.Exec(QStringLiteral("grant create on schema public to zaro_password")));
    TTestHome home;
    const QString file = home.CreateBase(QStringLiteral("source.zaro"));
    bool copied = false;
    QString error;
    qint64 rows = 0;
    // Runs TBaseCopy::Run on a new thread and waits for it. The lambda captures by reference, and
    // wait() returns only after the thread ends, so copied, error and rows are read after the copy
    // has finished.
    auto copy = [&] {
        std::unique_ptr<QThread> thread(QThread::create([&] { copied = TBaseCopy::Run(file, address, error, rows); }));
        thread->start();
        thread->wait();
    };
    copy();
    // With nothing remembered, the copy must fail with the password-wanted reason.
    QVERIFY(!copied);
    QVERIFY2(error.contains(QStringLiteral("Сервер базы просит пароль")), qPrintable(error));
    // After Remember, the same copy on a thread must succeed and move at least one row.
    TServerPasswords::Remember(address, QStringLiteral("secret"));
    copy();
    QVERIFY2(copied, qPrintable(error));
    QVERIFY(rows > 0);
}

// Creates the application object the prompt and thread tests need, then runs the tests.
QTEST_MAIN(TestServerPassword)
#include "tst_serverpassword.moc"
