/*
 * Tests the modal reminder editor against a fresh TTestHome per test, with the clock fixed at
 * kNow. Each test builds a TReminderObject (id 0 for a new one, otherwise a row made by AddFree),
 * loads it, and hands it to a TFormReminder through Show. The tests check what the fields display,
 * how a bad date or time is refused on leaving a field and again on saving, and that a good save
 * stores the row, sends one WM_REMINDER_CHANGED and puts the reminder in today's due list.
 * TReminderMessages is created as a window so that the test can see the change broadcasts.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "../../editors/widgets/JobEditorTesting.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/ReminderObject.h"
#include "reminders/widgets/FormReminder.h"
#include "reminders/widgets/ReminderEditorSetup.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/ReminderRows.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

namespace {

// Monday, 10 March 2025, 09:00.
const TDateTime kNow = EncodeDate(2025, 3, 10) + EncodeTime(9, 0);

// Counts the reminder change messages that reach the windows.
class TReminderMessages : public QWidget {
public:
    // WParam of each WM_REMINDER_CHANGED received, in arrival order; it holds the id of the
    // changed reminder.
    QList<long long> Ids;

protected:
    // Consumes every change event, whatever its message, but records only reminder changes. Any
    // other event goes to QWidget as usual.
    bool event(QEvent* event) override {
        if (event->type() == TChangeEvent::EventType()) {
            const auto* change = static_cast<TChangeEvent*>(event);
            if (change->Message == WM_REMINDER_CHANGED) Ids << change->WParam;
            return true;
        }
        return QWidget::event(event);
    }
};

}  // namespace

class TestFormReminder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Change events must be installed once, before any form or log window is created, or no
    // broadcast reaches them.
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup() { FHome.reset(); }
    void theRecordIsShownInTheFields_data();
    void theRecordIsShownInTheFields();
    void leavingABadFieldTellsAndKeepsTheFocus_data();
    void leavingABadFieldTellsAndKeepsTheFocus();
    void aBadDateOrTimeIsRefusedAndTheDialogStaysOpen_data();
    void aBadDateOrTimeIsRefusedAndTheDialogStaysOpen();
    void aGoodOneIsStoredBroadcastAndDueAtOnce_data();
    void aGoodOneIsStoredBroadcastAndDueAtOnce();
    void theEditorOpensThroughTheRecord();

private:
    // Goes through the current FHome, so it is valid only between init and cleanup.
    TdmMain& Data() { return FHome->Data(); }
    int AddFree(const QString& text, TDateTime moment, int jobId = 0);
    // The record is attached before show, so the fields are filled from it by the time the window
    // is visible. If activation times out, this only warns, and focus checks made later may fail.
    static void Show(TFormReminder& form, TReminderObject& reminder) {
        form.SetEditObject(&reminder);
        form.show();
        if (!QTest::qWaitForWindowActive(&form)) qWarning("editor not active");
    }
    // Selects the whole content and types over it, so the field changes through key input the way
    // a user would change it, not through a direct set.
    static void Retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        TypeText(field, text);
    }

    // Rebuilt by init and destroyed by cleanup, so no rows or prompts carry over from one test to
    // the next.
    std::unique_ptr<TTestHome> FHome;
};

void TestFormReminder::init() {
    FHome = std::make_unique<TTestHome>();
    TClock::SetNow(kNow);
    // Reached only after the clock is fixed, so anything it sets up already sees kNow.
    Data();
}

int TestFormReminder::AddFree(const QString& text, TDateTime moment, int jobId) {
    return AddFreeReminder(Data(), text, moment, jobId);
}

void TestFormReminder::theRecordIsShownInTheFields_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // A stored reminder takes its text as the window title. A new one shows a fixed caption and an
    // empty text.
    QTest::newRow("stored") << true << "Позвонить"
                            << "Позвонить";
    QTest::newRow("new") << false << "Новое напоминание"
                         << "";
}

void TestFormReminder::theRecordIsShownInTheFields() {
    QFETCH(bool, stored);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    const TDateTime moment = EncodeDate(2025, 3, 11) + EncodeTime(14, 5);
    // Id 0 stands for a record not yet in the base. Its date and time default to kNow, which is
    // why the expected fields are 10.03.25 and 09:00.
    TReminderObject reminder(Data(), stored ? AddFree("Позвонить", moment) : 0);
    reminder.Load();
    TFormReminder form(Data());
    Show(form, reminder);
    QCOMPARE(form.windowTitle(), caption);
    QCOMPARE(form.EditText->text(), text);
    QCOMPARE(form.EditDate->text(), QString(stored ? "11.03.25" : "10.03.25"));
    QCOMPARE(form.EditTime->text(), QString(stored ? "14:05" : "09:00"));
    // Filling the fields from the record must not count as an edit, so OK stays disabled until the
    // user changes something.
    QVERIFY(!form.Modified());
    QVERIFY(!form.ButtonOk()->isEnabled());
}

void TestFormReminder::leavingABadFieldTellsAndKeepsTheFocus_data() {
    QTest::addColumn<bool>("dateField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("told");
    QTest::newRow("no such day") << true << "31.02.25"
                                 << "Дата задана неправильно";
    QTest::newRow("letters in the date") << true << "10.март.25"
                                         << "Дата задана неправильно";
    QTest::newRow("no such hour") << false << "25:00"
                                  << "Время задано неправильно";
    QTest::newRow("no minutes") << false << "14"
                                << "Время задано неправильно";
    // Accepted forms include a four-digit year and day and month without leading zeros, for
    // example 1.4.2025, and an hour of one digit, such as 7:30.
    QTest::newRow("good date") << true << "1.4.2025"
                               << "";
    QTest::newRow("good time") << false << "7:30"
                               << "";
}

void TestFormReminder::leavingABadFieldTellsAndKeepsTheFocus() {
    QFETCH(bool, dateField);
    QFETCH(QString, typed);
    QFETCH(QString, told);
    TReminderObject reminder(Data());
    TFormReminder form(Data());
    Show(form, reminder);
    QLineEdit* field = dateField ? form.EditDate : form.EditTime;
    Retype(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    // Prompt.All collects every message the home was asked to show. A good value must leave it
    // empty, and a bad one adds exactly one message.
    QCOMPARE(FHome->Prompt.All, told.isEmpty() ? QStringList() : QStringList{told});
    if (told.isEmpty())
        QVERIFY(!field->hasFocus());
    else
        QTRY_VERIFY(field->hasFocus());
}

void TestFormReminder::aBadDateOrTimeIsRefusedAndTheDialogStaysOpen_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("told");
    QTest::newRow("bad date") << "32.01.25"
                              << "10:00"
                              << "Дата задана неправильно";
    QTest::newRow("empty date") << ""
                                << "10:00"
                                << "Дата задана неправильно";
    QTest::newRow("bad time") << "11.03.25"
                              << "10:60"
                              << "Время задано неправильно";
}

void TestFormReminder::aBadDateOrTimeIsRefusedAndTheDialogStaysOpen() {
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, told);
    // kOneHour is in the same day units as TDateTime, so this is 10:00 on the same day.
    const TDateTime moment = kNow + kOneHour;
    TReminderObject reminder(Data(), AddFree("Позвонить", moment));
    reminder.Load();
    TFormReminder form(Data());
    Show(form, reminder);
    form.EditText->setText("Перезвонить");
    // Set without typing and without leaving the field, so no check runs until OK is clicked.
    form.EditDate->setText(date);
    form.EditTime->setText(time);
    // Clicked straight from the bad field, the refusal is told once, by the save.
    QLineEdit* bad = told.startsWith("Дата") ? form.EditDate : form.EditTime;
    bad->setFocus();
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    // One message only. Leaving the bad field for the button must not report the fault on its own
    // before the save reports it.
    QCOMPARE(FHome->Prompt.All, QStringList{told});
    QVERIFY(form.isVisible());
    QVERIFY(form.Modified());
    QTRY_VERIFY(bad->hasFocus());
    // The refused save wrote nothing: both the old text and the exact old moment are still in the
    // base.
    QCOMPARE(Data().SelectValue("select TextReminder from Reminder").toString(),
             QString("Позвонить"));
    QCOMPARE(Data().SelectValue("select DateTimeReminder from Reminder").toDouble(), moment);
}

void TestFormReminder::aGoodOneIsStoredBroadcastAndDueAtOnce_data() {
    QTest::addColumn<int>("jobId");
    QTest::newRow("free") << 0;
    // 1 only switches the case on. It is replaced by the id of the job actually saved.
    QTest::newRow("of a job") << 1;
}

void TestFormReminder::aGoodOneIsStoredBroadcastAndDueAtOnce() {
    QFETCH(int, jobId);
    if (jobId) {
        TJob job(Data());
        job.PlanJob = "Совещание";
        job.JobDate = TClock::Today() + 1;
        // The job is dated tomorrow, matching the reminder's first moment.
        jobId = job.Save();
    }
    // Due tomorrow, so not in today's due list until it is moved to today.
    const int id = AddFree("Позвонить", kNow + 1, jobId);
    Data().LoadDueReminders();
    QVERIFY(Data().Reminders().isEmpty());
    TReminderObject reminder(Data(), id);
    reminder.Load();
    TFormReminder form(Data());
    Show(form, reminder);
    // Created after the form is shown, so only messages caused by the edit and the save are
    // counted.
    TReminderMessages messages;
    Retype(form.EditText, "Перезвонить");
    Retype(form.EditDate, "10.03.25");
    // 10.03.25 8:30 is kNow less 30 minutes, a moment already past, so the saved reminder is due
    // at once.
    Retype(form.EditTime, "8:30");
    QVERIFY(form.ButtonOk()->isEnabled());
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    QVERIFY(FHome->Prompt.All.isEmpty());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    auto row = Data().OpenReminders(QString::number(id));
    QCOMPARE(row->AsString("TextReminder"), QString("Перезвонить"));
    // A TDateTime counts days, and there are 1440 minutes in a day. Rounding the product compares
    // the two moments to the minute, without exact floating equality.
    QCOMPARE(qRound64(row->AsFloat("DateTimeReminder") * 1440),
             qRound64((kNow - 30 * kOneMinute) * 1440));
    QCOMPARE(row->AsInteger("FIDJob"), jobId);
    // Exactly one broadcast is expected, carrying the saved id.
    QCOMPARE(messages.Ids, QList<long long>{id});
    // The save itself refreshed the due list, because the test never calls LoadDueReminders again.
    QCOMPARE(Data().Reminders().size(), 1);
    QCOMPARE(Data().Reminders().first().FReminderId, id);
}

void TestFormReminder::theEditorOpensThroughTheRecord() {
    // Makes editing a record go through the real reminder editor instead of the test's prompt
    // stub.
    FHome->Prompt.Editor = ReminderEditorHook();
    bool shown = false;
    WhenModal<TFormReminder>(
        [&shown](TFormReminder& form) { shown = form.windowTitle() == "Новое напоминание"; });
    // Id 0 asks for a new reminder. The call is expected to return 0 here.
    QCOMPARE(EditObjectById<TReminderObject>(Data(), 0), 0);
    QVERIFY(shown);
}

QTEST_MAIN(TestFormReminder)
#include "tst_formreminder.moc"
