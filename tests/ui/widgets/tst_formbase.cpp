/*
 * Tests the dialog base classes through real widgets: window placement kept in the user settings
 * and restored by the next window, the question asked when a changed edit dialog closes, the
 * broadcast after a save, a failed save, and the date question dialog. Each test makes its own
 * TTestHome, so the settings and the base start empty. The scripted prompt answers the save
 * question from its queue and records each question asked, which the tests then count and compare.
 */
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/widgets/FormAskDateTime.h"
#include "ui/widgets/FormBaseEdit.h"
#include "model/Customer.h"
#include "storage/ChangeMessages.h"
#include "storage/UserSettings.h"
#include "support/TestHome.h"

// A customer editor reduced to its name, enough to drive the edit dialog's rules.
class TFormTestCustomer : public TFormBaseEdit {
    Q_OBJECT
public:
    // Name is built on MainPanel in the initializer list, so the body can lay it out.
    // ChangeMessage is what saveThenCloseBroadcastsOnce expects to be broadcast after a save.
    explicit TFormTestCustomer(TdmMain& data) : TFormBaseEdit(data), Name(new QLineEdit(MainPanel())) {
        ChangeMessage = WM_CUSTOMER_CHANGED;
        (new QVBoxLayout(MainPanel()))->addWidget(Name);
        // Each edit calls Changed, which enables Ok and makes closing ask; the tests see Ok
        // disabled after loading and enabled after typing.
        connect(Name, &QLineEdit::textChanged, this, [this] { Changed(); });
    }
    QLineEdit* Name;
    bool FailSave = false;

protected:
    void LoadFromObject() override {
        // setText fires textChanged here, yet the tests find the dialog unmodified after show, so
        // the base load runs last.
        Name->setText(static_cast<TCustomer*>(EditObject())->NameCustomer);
        TFormBaseEdit::LoadFromObject();
    }
    bool SaveToObject() override {
        // FailSave makes saving fail without touching the base.
        if (FailSave) return false;
        auto* customer = static_cast<TCustomer*>(EditObject());
        customer->NameCustomer = Name->text();
        // A Save that returns 0 counts as failure, and the base's step is skipped.
        if (customer->Save() == 0) return false;
        return TFormBaseEdit::SaveToObject();
    }
};

class TestFormBase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placementSurvivesRestart();
    void placementAtOrLeftOfZeroIsIgnored_data();
    void placementAtOrLeftOfZeroIsIgnored();
    void fixedBorderRestoresOnlyPosition();
    void closingAsksOnlyAfterChanges_data();
    void closingAsksOnlyAfterChanges();
    void saveThenCloseBroadcastsOnce();
    void failedSaveKeepsDialogOpen();
    void dateQuestionCancelsWithoutAsking_data();
    void dateQuestionCancelsWithoutAsking();
    void dateQuestionOk();
};

void TestFormBase::placementSurvivesRestart() {
    TTestHome home;
    {
        // The first window is destroyed at the end of this block, before the second is made. The
        // second resizes itself to 200x100, yet it must come back at 120,90 with 500x320.
        TFormBase window;
        window.resize(400, 300);
        window.show();
        window.move(120, 90);
        window.resize(500, 320);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    TFormBase window;
    window.resize(200, 100);
    window.show();
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(120, 90));
    QCOMPARE(window.size(), QSize(500, 320));
}

void TestFormBase::placementAtOrLeftOfZeroIsIgnored_data() {
    QTest::addColumn<int>("left");
    QTest::newRow("at zero") << 0;
    QTest::newRow("left monitor") << -800;
}

void TestFormBase::placementAtOrLeftOfZeroIsIgnored() {
    QFETCH(int, left);
    TTestHome home;
    auto settings = OpenUserSettings();
    settings->beginGroup(QStringLiteral("Position/TFormBase"));
    // The stored rectangle runs from left to left+300 and from 50 to 250, so it is 300x200. With
    // left at 0 or -800 it is ignored: the window keeps its own 222x111 and does not land at
    // (left, 50).
    for (const auto& [key, value] : {std::pair{"Show", 0}, {"Left", left}, {"Top", 50}, {"Right", left + 300}, {"Bottom", 250}})
        settings->setValue(QLatin1String(key), value);
    settings.reset();
    TFormBase window;
    window.resize(222, 111);
    window.show();
    QCOMPARE(window.size(), QSize(222, 111));
    QVERIFY(window.frameGeometry().topLeft() != QPoint(left, 50));
}

void TestFormBase::fixedBorderRestoresOnlyPosition() {
    TTestHome home;
    auto settings = OpenUserSettings();
    settings->beginGroup(QStringLiteral("Position/TFormBase"));
    // Stored edges 140,60 to 940,660 would give 800x600; a fixed-size window takes only the
    // position and stays 300x200.
    for (const auto& [key, value] : {std::pair{"Show", 0}, {"Left", 140}, {"Top", 60}, {"Right", 940}, {"Bottom", 660}})
        settings->setValue(QLatin1String(key), value);
    settings.reset();
    TFormBase window;
    window.setFixedSize(300, 200);
    window.show();
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(140, 60));
    QCOMPARE(window.size(), QSize(300, 200));
}

void TestFormBase::closingAsksOnlyAfterChanges_data() {
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("stored");
    // Answers are kept as int in the data table; none is -1 and queues no answer at all.
    const int none = -1, yes = int(TMsgButton::Yes), no = int(TMsgButton::No), cancel = int(TMsgButton::Cancel);
    // Unchanged dialogs close without a question. Cancel keeps a changed one open, No closes it
    // and keeps the original name, and Yes stores Novoe. "titlebar" closes through close(), as the
    // title bar does.
    QTest::newRow("unchanged, close button") << false << "button" << none << false << "Старое";
    QTest::newRow("unchanged, Esc") << false << "esc" << none << false << "Старое";
    QTest::newRow("changed, cancel keeps it open") << true << "button" << cancel << true << "Старое";
    QTest::newRow("changed, no drops the change") << true << "esc" << no << false << "Старое";
    QTest::newRow("changed, yes saves") << true << "titlebar" << yes << false << "Novoe";
}

void TestFormBase::closingAsksOnlyAfterChanges() {
    QFETCH(bool, change);
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, open);
    QFETCH(QString, stored);
    TTestHome home;
    TdmMain& data = home.Data();
    TCustomer customer(data);
    customer.NameCustomer = QStringLiteral("Старое");
    customer.Save();
    TFormTestCustomer dialog(data);
    dialog.SetEditObject(&customer);
    dialog.show();
    // A freshly loaded dialog has Ok disabled; typing must enable it.
    QVERIFY(!dialog.ButtonOk()->isEnabled());
    if (change) {
        dialog.Name->clear();
        QTest::keyClicks(dialog.Name, QStringLiteral("Novoe"));
        QVERIFY(dialog.ButtonOk()->isEnabled());
    }
    // The answer is queued before closing, so the single question takes it.
    if (answer >= 0) home.Prompt.Answers.push_back(TMsgButton(answer));
    if (how == QLatin1String("button")) QTest::mouseClick(dialog.ButtonClose(), Qt::LeftButton);
    else if (how == QLatin1String("esc")) QTest::keyClick(&dialog, Qt::Key_Escape);
    else dialog.close();
    QCOMPARE(home.Prompt.Questions.size(), change ? 1 : 0);
    if (change) QCOMPARE(home.Prompt.Questions[0], QStringLiteral("Данные были изменены, сохранить?"));
    QCOMPARE(dialog.isVisible(), open);
    QCOMPARE(data.SelectValue(QStringLiteral("select NameCustomer from Customer")).toString(), stored);
    // A closed dialog counts as accepted only after Yes; every other way of closing, with or
    // without a question, rejects.
    if (!open) QCOMPARE(dialog.result(), answer == int(TMsgButton::Yes) ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void TestFormBase::saveThenCloseBroadcastsOnce() {
    TTestHome home;
    TdmMain& data = home.Data();
    QList<QList<long long>> messages;
    // The hook records each broadcast as message, w, l. Save keeps the dialog open and disables
    // itself. Close then asks nothing, and the list must hold exactly one WM_CUSTOMER_CHANGED with
    // the customer's new ID, so closing after a save broadcasts nothing more.
    SetBroadcastHook([&](int message, long long w, long long l) { messages.append({message, w, l}); });
    TCustomer customer(data);
    TFormTestCustomer dialog(data);
    dialog.SetEditObject(&customer);
    dialog.show();
    QTest::keyClicks(dialog.Name, QStringLiteral("IP Petrov"));
    QTest::mouseClick(dialog.ButtonSave(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.ButtonSave()->isEnabled());
    QTest::mouseClick(dialog.ButtonClose(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(home.Prompt.Questions.isEmpty());
    QCOMPARE(messages, (QList<QList<long long>>{{WM_CUSTOMER_CHANGED, customer.ID, 0}}));
    SetBroadcastHook(nullptr);
}

void TestFormBase::failedSaveKeepsDialogOpen() {
    TTestHome home;
    TdmMain& data = home.Data();
    TCustomer customer(data);
    TFormTestCustomer dialog(data);
    dialog.SetEditObject(&customer);
    dialog.show();
    QTest::keyClicks(dialog.Name, QStringLiteral("x"));
    // FailSave is set after typing, so the dialog is already modified; Ok must leave it open and
    // modified, without a question.
    dialog.FailSave = true;
    QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.Modified());
    QVERIFY(home.Prompt.Questions.isEmpty());
    // Closing it still asks, and a save that fails again keeps it open.
    home.Prompt.Answers.push_back(TMsgButton::Yes);
    QTest::mouseClick(dialog.ButtonClose(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(home.Prompt.Questions.size(), 1);
}

void TestFormBase::dateQuestionCancelsWithoutAsking_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close button") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("title bar") << "titlebar";
}

void TestFormBase::dateQuestionCancelsWithoutAsking() {
    QFETCH(QString, how);
    TTestHome home;
    TdmMain& data = home.Data();
    TFormAskDateTime dialog(data);
    // The date is set before show, so Ok starts enabled. All three ways of closing reject without
    // a question, unlike a changed edit dialog.
    dialog.SetDate(EncodeDate(2026, 12, 14));
    dialog.show();
    QVERIFY(dialog.ButtonOk()->isEnabled());
    if (how == QLatin1String("button")) QTest::mouseClick(dialog.ButtonClose(), Qt::LeftButton);
    else if (how == QLatin1String("esc")) QTest::keyClick(&dialog, Qt::Key_Escape);
    else dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(home.Prompt.Questions.isEmpty());
}

void TestFormBase::dateQuestionOk() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormAskDateTime dialog(data);
    dialog.SetDate(EncodeDate(2026, 12, 14));
    dialog.SetLabel(QStringLiteral("Позвонить"));
    dialog.show();
    // Picking the 20th on the calendar and pressing Ok accepts the dialog, and GetDate returns
    // that day as EncodeDate gives it.
    dialog.Calendar()->setSelectedDate(QDate(2026, 12, 20));
    QTest::mouseClick(dialog.ButtonOk(), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetDate(), EncodeDate(2026, 12, 20));
}

// QTEST_MAIN supplies main, which runs each private slot as a test, with its _data function
// feeding the rows.
QTEST_MAIN(TestFormBase)
#include "tst_formbase.moc"
