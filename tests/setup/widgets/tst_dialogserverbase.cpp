/*
 * Tests the dialog that names a base on a database server: the round trip between its fields and
 * the address, the message the check button gives, what the choose button does for each purpose,
 * and the password flow started from the main window. Tests that need a live server make a
 * TPgTestBase and skip when it is not ready. The password tests queue one TModalScript step for
 * each modal window they expect, in order. Done and Unexpected then tell whether the windows came
 * as planned. init clears remembered passwords and the server's environment, so only a password
 * typed into a prompt can reach the server.
 */
#include <QApplication>
#include <QDirIterator>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <functional>

#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "model/DmMain.h"
#include "setup/widgets/DialogServerBase.h"
#include "storage/ServerBase.h"
#include "storage/ServerPasswords.h"
#include "support/FilesHolding.h"
#include "support/PgTestBase.h"
#include "support/ScriptedPrompt.h"
#include "support/TestHome.h"
#include "support/widgets/ModalScript.h"
#include "ui/widgets/DialogPrompt.h"

class TestDialogServerBase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addressOfTheFields_data();
    void addressOfTheFields();
    void checkButtonTellsTheResult_data();
    void checkButtonTellsTheResult();
    void aBaseWithoutTheProgramsDataIsNotOpened();
    void passwordIsAskedMaskedAndKeptInMemoryOnly();
    void cancelledPasswordKeepsTheOpenBase();
};

namespace {

struct TServerFields {
    QString Host, Base, User;
    int Port = 0;
};

// The fields that reach the test server's base at address.
TServerFields FieldsOf(const QString& address) {
    // The base name is the URL path without its leading slash. QUrl::port() gives -1 when the
    // address has no port.
    const QUrl url(address);
    return {url.host(), url.path().mid(1), url.userName(), url.port()};
}

// Each text field is cleared before typing, so a dialog already holding an address is overwritten.
// The port is set directly on the spin box.
void Fill(TDialogServerBase& dialog, const TServerFields& fields) {
    for (auto [edit, text] : {std::pair{dialog.EditHost(), fields.Host}, std::pair{dialog.EditBase(), fields.Base},
                              std::pair{dialog.EditUser(), fields.User}}) {
        edit->clear();
        // The test's keyboard types Latin letters only.
        const bool latin = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
        // Typed keys reach the field as a user's would; the other branch inserts the text in one
        // call.
        if (latin) QTest::keyClicks(edit, text);
        else edit->insert(text);
    }
    dialog.EditPort()->setValue(fields.Port);
}

// The first QLineEdit under the input dialog is taken as the password field.
QLineEdit* PasswordField(QInputDialog* dialog) { return dialog->findChild<QLineEdit*>(); }

void TypePassword(QInputDialog* dialog, const QString& password) {
    QTest::keyClicks(PasswordField(dialog), password);
    // Return accepts the input dialog with the typed text.
    QTest::keyClick(PasswordField(dialog), Qt::Key_Return);
}

}  // namespace

void TestDialogServerBase::init() {
    // Passwords remembered by an earlier test would otherwise answer this test's prompts.
    TServerPasswords::ForgetAll();
    // Only a password typed into the program may reach the server.
    qunsetenv("PGPASSWORD");
    // The password file is pointed at a path that does not exist, so the client library finds no
    // stored password.
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
}

void TestDialogServerBase::cleanup() {
    TServerPasswords::ForgetAll();
    qunsetenv("PGPASSFILE");
}

void TestDialogServerBase::addressOfTheFields_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("address");
    QTest::newRow("name") << "db.example.org" << 5433 << "zaro" << "anna" << "postgresql://anna@db.example.org:5433/zaro";
    // An empty user leaves no "user@" part in the address.
    QTest::newRow("no user") << "127.0.0.1" << 5432 << "team" << "" << "postgresql://127.0.0.1:5432/team";
    // A host that is a socket folder has its slashes percent-encoded, so the address still parses
    // as a URL.
    QTest::newRow("socket folder") << "/var/run/postgresql" << 5432 << "zaro" << "anna"
                                   << "postgresql://anna@%2Fvar%2Frun%2Fpostgresql:5432/zaro";
    // An IPv6 host is bracketed so its colons are not read as the port separator.
    QTest::newRow("ipv6") << "::1" << 5432 << "zaro" << "anna" << "postgresql://anna@[::1]:5432/zaro";
    // Non-Latin names and an "@" inside the user are percent-encoded, and SetAddress must decode
    // them back to the same field text.
    QTest::newRow("odd names") << "localhost" << 5432 << "план работ" << "иван@офис"
                               << "postgresql://%D0%B8%D0%B2%D0%B0%D0%BD%40%D0%BE%D1%84%D0%B8%D1%81@localhost:5432/"
                                  "%D0%BF%D0%BB%D0%B0%D0%BD%20%D1%80%D0%B0%D0%B1%D0%BE%D1%82";
}

void TestDialogServerBase::addressOfTheFields() {
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, base);
    QFETCH(QString, user);
    QFETCH(QString, address);
    TTestHome home;
    TScriptedPrompt prompt;
    TDialogServerBase dialog(TDialogServerBase::TPurpose::Open, prompt);
    Fill(dialog, {host, base, user, port});
    QCOMPARE(dialog.Address(), address);
    // An address read back fills the same fields.
    TDialogServerBase other(TDialogServerBase::TPurpose::Open, prompt);
    // A second dialog is used so no field keeps text from the first.
    other.SetAddress(address);
    QCOMPARE(other.EditHost()->text(), host);
    QCOMPARE(other.EditPort()->value(), port);
    QCOMPARE(other.EditBase()->text(), base);
    QCOMPARE(other.EditUser()->text(), user);
}

void TestDialogServerBase::checkButtonTellsTheResult_data() {
    QTest::addColumn<QString>("base");  // "" the test base, else another name
    QTest::addColumn<bool>("withSchema");
    QTest::addColumn<QString>("expected");
    QTest::newRow("program base") << "" << true << "Соединение установлено, в базе есть данные программы.";
    QTest::newRow("empty base") << "" << false << "Соединение установлено, база пуста.";
    QTest::newRow("no such base") << "zaro_no_such_base" << false << "Нет связи с сервером базы";
    // "-" stands for an empty base field.
    QTest::newRow("no base named") << "-" << false << "Укажите имя базы на сервере.";
}

void TestDialogServerBase::checkButtonTellsTheResult() {
    QFETCH(QString, base);
    QFETCH(bool, withSchema);
    QFETCH(QString, expected);
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    // Only the first row puts the program's tables into the test base. The other rows rely on the
    // base as TPgTestBase gives it.
    if (withSchema) QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    TServerFields fields = FieldsOf(pg.Address());
    if (base == QLatin1String("-")) fields.Base.clear();
    else if (!base.isEmpty()) fields.Base = base;
    TTestHome home;
    TScriptedPrompt prompt;
    TDialogServerBase dialog(TDialogServerBase::TPurpose::CopyTarget, prompt);
    dialog.show();
    Fill(dialog, fields);
    QVERIFY(dialog.LabelResult()->text().isEmpty());
    QTest::mouseClick(dialog.ButtonCheck(), Qt::LeftButton);
    QVERIFY2(dialog.LabelResult()->text().startsWith(expected), qPrintable(dialog.LabelResult()->text()));
    // The check reached its result without asking for a password.
    QVERIFY(prompt.SecretQuestions.isEmpty());
    // Editing a field clears the result, which was about the fields as they were.
    QTest::keyClick(dialog.EditUser(), Qt::Key_A);
    QVERIFY(dialog.LabelResult()->text().isEmpty());
}

void TestDialogServerBase::aBaseWithoutTheProgramsDataIsNotOpened() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    TTestHome home;
    TScriptedPrompt prompt;
    // To copy into, an empty base is chosen; to open, it is not.
    for (auto purpose : {TDialogServerBase::TPurpose::CopyTarget, TDialogServerBase::TPurpose::Open}) {
        TDialogServerBase dialog(purpose, prompt);
        dialog.show();
        Fill(dialog, FieldsOf(pg.Address()));
        QTest::mouseClick(dialog.ButtonChoose(), Qt::LeftButton);
        // Open keeps the dialog up over a base without the program's data. Its result reads
        // Rejected only because it was never accepted. CopyTarget accepts and closes.
        QCOMPARE(dialog.isVisible(), purpose == TDialogServerBase::TPurpose::Open);
        QCOMPARE(dialog.result(), purpose == TDialogServerBase::TPurpose::Open ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }
}

void TestDialogServerBase::passwordIsAskedMaskedAndKeptInMemoryOnly() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    TServerFields fields = FieldsOf(pg.Address());
    // A login that the server accepts only with a password, so the prompts below appear.
    fields.User = pg.PasswordLogin();
    TTestHome home;
    TdmMain& data = home.Data();
    TDialogPrompt dialogs;
    data.SetPrompt(&dialogs);
    TFormMain window(data, CreateMainView);
    // Closing the window asks nothing, so the test cannot block on an exit question.
    window.ConfirmExit = [] { return true; };
    window.show();
    // The home's file base is opened first, so the server base must replace a base already open.
    window.OpenBase(false);
    QVERIFY(data.IsConnected());

    QStringList labels;
    QList<QLineEdit::EchoMode> echoes;
    TModalScript script;
    script.Then<TDialogServerBase>([&](TDialogServerBase* dialog) {
        Fill(*dialog, fields);
        QTest::mouseClick(dialog->ButtonChoose(), Qt::LeftButton);
    });
    for (const QString& password : {QStringLiteral("wrong"), QStringLiteral("secret")})
        script.Then<QInputDialog>([&, password](QInputDialog* dialog) {
            labels << dialog->labelText();
            echoes << PasswordField(dialog)->echoMode();
            TypePassword(dialog, password);
        });
    script.Start();
    // The whole modal chain runs inside this call: the server dialog, then two password prompts.
    window.ActionOpenServer->trigger();
    QVERIFY2(script.Done(), qPrintable(script.Unexpected.join('\n')));
    QVERIFY2(script.Unexpected.isEmpty(), qPrintable(script.Unexpected.join('\n')));
    QCOMPARE(echoes, (QList<QLineEdit::EchoMode>{QLineEdit::Password, QLineEdit::Password}));
    QVERIFY2(labels.value(0).startsWith(QStringLiteral("Сервер базы просит пароль.")), qPrintable(labels.value(0)));
    QVERIFY2(labels.value(1).startsWith(QStringLiteral("Сервер базы не принял пароль. Введите его ещё раз.")),
             qPrintable(labels.value(1)));
    // Neither label repeats the password that was typed.
    for (const QString& label : labels) QVERIFY2(!label.contains(QStringLiteral("secret")), qPrintable(label));

    QVERIFY(data.IsConnected());
    QVERIFY(data.IsServerBase());
    TDialogServerBase expected(TDialogServerBase::TPurpose::Open, dialogs);
    Fill(expected, fields);
    // The address stored as the open base and as the default is the one the fields give, with no
    // password in it.
    QCOMPARE(data.DatabasePath(), expected.Address());
    QCOMPARE(QSettings(home.Path("ZARO.ini"), QSettings::IniFormat).value("Defaults/Database").toString(),
             expected.Address());
    // Opened again, the base takes the password from memory and asks nothing.
    int asked = 0;
    QTimer refuse;
    // Polls every 30 ms for a password prompt and rejects any it finds, so a prompt cannot block
    // the test, and counts it.
    connect(&refuse, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            ++asked;
            dialog->reject();
        }
    });
    refuse.start(30);
    window.OpenBase(false);
    QVERIFY(data.IsConnected());
    QCOMPARE(asked, 0);
    window.close();
    // Settings are saved before the search, so everything the program writes is on disk when it is
    // scanned.
    data.Settings().Save();
    // Nothing the program wrote holds either password.
    for (const QString& password : {QStringLiteral("secret"), QStringLiteral("wrong")})
        QVERIFY2(FilesHolding(home.Path(), password).isEmpty(), qPrintable(FilesHolding(home.Path(), password).join(' ')));
}

void TestDialogServerBase::cancelledPasswordKeepsTheOpenBase() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    QString error;
    QVERIFY2(CreateServerBase(pg.Address(), error), qPrintable(error));
    TServerFields fields = FieldsOf(pg.Address());
    fields.User = pg.PasswordLogin();
    TTestHome home;
    TdmMain& data = home.Data();
    // The file base open before the attempt, against which the end state is compared.
    const QString file = data.DatabasePath();
    TDialogPrompt dialogs;
    data.SetPrompt(&dialogs);
    TFormMain window(data, CreateMainView);
    window.ConfirmExit = [] { return true; };
    window.show();
    window.OpenBase(false);

    QString told;
    TModalScript script;
    script.Then<TDialogServerBase>([&](TDialogServerBase* dialog) {
        Fill(*dialog, fields);
        QTest::mouseClick(dialog->ButtonChoose(), Qt::LeftButton);
    });
    // A wrong password makes the prompt appear again. Rejecting that second prompt ends the
    // attempt.
    script.Then<QInputDialog>([](QInputDialog* dialog) { TypePassword(dialog, QStringLiteral("wrong")); });
    script.Then<QInputDialog>([](QInputDialog* dialog) { dialog->reject(); });
    // The server's window stays with the reason, and is closed.
    script.Then<TDialogServerBase>([&](TDialogServerBase* dialog) {
        told = dialog->LabelResult()->text();
        dialog->reject();
    });
    script.Start();
    window.ActionOpenServer->trigger();
    QVERIFY2(script.Done(), qPrintable(script.Unexpected.join('\n')));
    QVERIFY2(script.Unexpected.isEmpty(), qPrintable(script.Unexpected.join('\n')));
    QVERIFY2(told.startsWith(QStringLiteral("Нет связи с сервером базы")), qPrintable(told));
    // The reason shown does not repeat the rejected password.
    QVERIFY(!told.contains(QStringLiteral("wrong")));
    QVERIFY(data.IsConnected());
    QCOMPARE(data.DatabasePath(), file);
    // The failed attempt keeps the main view of the base that stayed open.
    QVERIFY(window.MainView() != 0);
}

QTEST_MAIN(TestDialogServerBase)
#include "tst_dialogserverbase.moc"
