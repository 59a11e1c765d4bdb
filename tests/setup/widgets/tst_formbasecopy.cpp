/*
 * Tests the window that copies the open base into a new file or into an empty base on a server.
 * FilledBase adds 1200 customers so the progress bar has values between start and end. CopyAndWait
 * clicks the copy button, checks that nothing can be started or closed while the copy runs, and
 * waits for Finished. After each copy, CustomersIn counts the rows through a new connection to the
 * target. A second copy to the same target must be refused, with its reason shown, and must leave
 * the first copy's rows as they were.
 */
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "model/DmMain.h"
#include "setup/widgets/DialogServerBase.h"
#include "setup/widgets/FormBaseCopy.h"
#include "storage/PgConnection.h"
#include "storage/SqliteConnection.h"
#include "support/PgTestBase.h"
#include "support/TestHome.h"
#include "support/widgets/ModalScript.h"

class TestFormBaseCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copiesToANewFileAndRefusesItThen();
    void copiesToAServerBaseAndRefusesItThen();
    void wantsATarget();
    void theWindowsCommandCopiesTheOpenBase();
};

namespace {

constexpr int kCustomers = 1200;

// The open base with enough rows for the copy to report its progress on the way.
TdmMain& FilledBase(TTestHome& home) {
    TdmMain& data = home.Data();
    // One transaction holds all 1200 inserts.
    data.BeginTrans();
    for (int i = 1; i <= kCustomers; ++i)
        data.ExecSQL(QStringLiteral("insert into Customer (NameCustomer) values (?)"), {QStringLiteral("Заказчик %1").arg(i)});
    data.CommitTrans();
    return data;
}

qint64 CustomersIn(TBaseConnection& base) {
    return base.Value(QStringLiteral("select count(*) from Customer")).toLongLong();
}

// Clicks "Копировать" and waits for the copy's end; the copy runs while the window takes events.
bool CopyAndWait(TFormBaseCopy& form) {
    QSignalSpy finished(&form, &TFormBaseCopy::Finished);
    QTest::mouseClick(form.ButtonCopy(), Qt::LeftButton);
    // The click returns with the copy still running. Otherwise the checks on the running copy
    // below would prove nothing.
    if (!form.IsCopying()) return false;
    // Nothing can be started or closed meanwhile.
    if (form.ButtonCopy()->isEnabled() || form.ButtonClose()->isEnabled()) return false;
    // A close asked for during the copy must be refused, leaving the window shown.
    form.close();
    if (!form.isVisible()) return false;
    // Waits up to 60 s, taking events meanwhile. A copy that does not finish in time fails the
    // helper.
    if (!finished.wait(60000)) return false;
    return !form.IsCopying() && form.ButtonCopy()->isEnabled() && form.ButtonClose()->isEnabled();
}

}  // namespace

void TestFormBaseCopy::copiesToANewFileAndRefusesItThen() {
    TTestHome home;
    TdmMain& data = FilledBase(home);
    TFormBaseCopy form(data.DatabasePath(), home.Prompt);
    form.show();
    const QString target = home.Path(QStringLiteral("copies/home"));
    // The folder must exist for the file dialog to select a file in it.
    QVERIFY(QDir().mkpath(home.Path(QStringLiteral("copies"))));
    // The file chosen in the dialog gets the base's extension.
    QTimer::singleShot(0, [target] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->selectFile(target);
        // accept is called through the meta-object as a slot, from inside the dialog's loop.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(form.ButtonFile(), Qt::LeftButton);
    QCOMPARE(form.EditTarget()->text(), target + QStringLiteral(".zaro"));
    QList<int> shown;
    connect(form.Progress(), &QProgressBar::valueChanged, [&shown](int value) { shown << value; });
    QVERIFY(CopyAndWait(form));
    // The result is checked by its start only, as the label goes on with the count.
    QVERIFY2(form.LabelResult()->text().startsWith(QStringLiteral("Скопировано записей: ")), qPrintable(form.LabelResult()->text()));
    QVERIFY(home.Prompt.Errors.isEmpty());
    QCOMPARE(form.Progress()->value(), form.Progress()->maximum());
    // The bar moved on the way, not only at the end.
    QVERIFY(std::any_of(shown.cbegin(), shown.cend(), [&form](int value) { return value > 0 && value < form.Progress()->maximum(); }));
    TSqliteConnection copy;
    copy.Open(target + QStringLiteral(".zaro"), true, 1000);
    QCOMPARE(CustomersIn(copy), kCustomers);
    copy.Close();

    // The same target again holds a base now, and is refused with the copy's reason.
    QVERIFY(CopyAndWait(form));
    QVERIFY2(form.LabelResult()->text().startsWith(QStringLiteral("База не скопирована: База, в которую копируют, не пуста")),
             qPrintable(form.LabelResult()->text()));
    // The refusal is also told once through the prompt, with the same text as the label.
    QCOMPARE(home.Prompt.Errors, QStringList{form.LabelResult()->text()});
    // A refused copy leaves the progress bar at zero.
    QCOMPARE(form.Progress()->value(), 0);
    copy.Open(target + QStringLiteral(".zaro"), true, 1000);
    // The refused copy left the earlier copy's rows unchanged.
    QCOMPARE(CustomersIn(copy), kCustomers);
}

void TestFormBaseCopy::copiesToAServerBaseAndRefusesItThen() {
    TPgTestBase pg;
    if (!pg.IsReady()) QSKIP(qPrintable(pg.SkipReason()));
    TTestHome home;
    TdmMain& data = FilledBase(home);
    TFormBaseCopy form(data.DatabasePath(), home.Prompt);
    form.show();
    // The server's base is entered as in the window that opens one.
    const QUrl url(pg.Address());
    TModalScript script;
    // Each field is typed from the test server's address. The base name is the URL path without
    // its slash.
    script.Then<TDialogServerBase>([&url](TDialogServerBase* dialog) {
        QTest::keyClicks(dialog->EditHost(), url.host());
        dialog->EditPort()->setValue(url.port());
        QTest::keyClicks(dialog->EditBase(), url.path().mid(1));
        QTest::keyClicks(dialog->EditUser(), url.userName());
        QTest::mouseClick(dialog->ButtonChoose(), Qt::LeftButton);
    });
    script.Start();
    QTest::mouseClick(form.ButtonServer(), Qt::LeftButton);
    QVERIFY2(script.Done() && script.Unexpected.isEmpty(), qPrintable(script.Unexpected.join('\n')));
    // Choosing a server base puts its address, not a file path, into the target field.
    QVERIFY(TPgConnection::IsServerAddress(form.EditTarget()->text()));
    QVERIFY(CopyAndWait(form));
    QVERIFY2(form.LabelResult()->text().startsWith(QStringLiteral("Скопировано записей: ")), qPrintable(form.LabelResult()->text()));
    TPgConnection server;
    server.Open(form.EditTarget()->text());
    QCOMPARE(CustomersIn(server), kCustomers);

    QVERIFY(CopyAndWait(form));
    QVERIFY2(form.LabelResult()->text().startsWith(QStringLiteral("База не скопирована: База, в которую копируют, не пуста")),
             qPrintable(form.LabelResult()->text()));
    // The refused copy to the server left its rows unchanged.
    QCOMPARE(CustomersIn(server), kCustomers);
}

void TestFormBaseCopy::wantsATarget() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormBaseCopy form(data.DatabasePath(), home.Prompt);
    form.show();
    QTest::mouseClick(form.ButtonCopy(), Qt::LeftButton);
    // An empty target starts no copy and only shows what is missing.
    QVERIFY(!form.IsCopying());
    QCOMPARE(form.LabelResult()->text(), QStringLiteral("Укажите, куда копировать базу: новый файл или базу на сервере."));
}

void TestFormBaseCopy::theWindowsCommandCopiesTheOpenBase() {
    TTestHome home;
    TdmMain& data = FilledBase(home);
    TFormMain window(data, CreateMainView);
    window.ConfirmExit = [] { return true; };
    window.show();
    window.OpenBase(false);
    // The path is typed with its extension already on, so it is used as written.
    const QString target = home.Path(QStringLiteral("taken-home.zaro"));
    QString source;
    bool copied = false;
    TModalScript script;
    script.Then<TFormBaseCopy>([&](TFormBaseCopy* form) {
        // The first QLabel found under the window is taken as the line naming the base being
        // copied.
        source = form->findChild<QLabel*>()->text();
        QTest::keyClicks(form->EditTarget(), target);
        copied = CopyAndWait(*form);
        // The copy window is modal, so it is closed to let the command return.
        form->close();
    });
    script.Start();
    window.ActionCopyBase->trigger();
    QVERIFY2(script.Done() && script.Unexpected.isEmpty(), qPrintable(script.Unexpected.join('\n')));
    QVERIFY(copied);
    QCOMPARE(source, QStringLiteral("Копируется открытая база: ") + data.DatabasePath());
    // The open base stays open, and the copy holds its rows.
    QVERIFY(data.IsConnected());
    TSqliteConnection copy;
    copy.Open(target, true, 1000);
    QCOMPARE(CustomersIn(copy), kCustomers);
}

QTEST_MAIN(TestFormBaseCopy)
#include "tst_formbasecopy.moc"
