/*
 * Tests the due-reminder popup, a TFormShowReminder that lists due reminders and snoozes, stops,
 * opens or closes them. Show reloads the due list as the timer would and passes only the chosen
 * entry to a popup that Popup creates lazily and then reuses. FPopup becomes null once the popup
 * frees itself, which is how tests see it close. Broadcasts made with BroadcastToForms (minute
 * tick, reminder change, day change) drive its refreshes, and TMessageLog captures the broadcasts
 * that the popup's actions send. Prompt.Editor and SetShowReminderHook stand in for the editors
 * and for the timer's display of due entries.
 */
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "model/DmMain.h"
#include "model/Job.h"
#include "model/ReminderObject.h"
#include "reminders/widgets/FormShowReminder.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/ReminderRows.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

namespace {

// Monday, 10 March 2025, 09:00.
const TDateTime kNow = EncodeDate(2025, 3, 10) + EncodeTime(9, 0);

// Records the change messages that reach the windows.
class TMessageLog : public QWidget {
public:
    // Each entry is the triple {Message, WParam, LParam} of one change event, kept in arrival
    // order.
    QList<QList<long long>> Received;

protected:
    // Records and consumes every change event. Other events are handled as usual.
    bool event(QEvent* event) override {
        if (event->type() == TChangeEvent::EventType()) {
            const auto* change = static_cast<TChangeEvent*>(event);
            Received << QList<long long>{change->Message, change->WParam, change->LParam};
            return true;
        }
        return QWidget::event(event);
    }
};

}  // namespace

class TestFormShowReminder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Needed once, before any window, so that broadcasts reach both the popup and the log.
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void selectingShowsTheTextsAndHowFarTheMomentIs_data();
    void selectingShowsTheTextsAndHowFarTheMomentIs();
    void theMinuteTickRecomputesHowFar();
    void remindMovesTheReminderAndDropsTheItem();
    void stopDeletesTheReminderClearsTheJobsChoiceAndTellsTheWindows();
    void closingKeepsTheReminderButShowsItNoMore();
    void aReminderIsListedOnceAndAChangeRebuildsFromTheBase();
    void anActionOnAVanishedReminderOnlyDropsItsItem_data();
    void anActionOnAVanishedReminderOnlyDropsItsItem();
    void openOpensTheReminderOrItsJob_data();
    void openOpensTheReminderOrItsJob();
    void theDayChangeClosesTheWindow();

private:
    TdmMain& Data() { return FHome->Data(); }
    // Makes a reminder that belongs to no job.
    int AddFree(const QString& text, TDateTime moment);
    // A job of today starting at start (0: none) with a lead-time choice; returns its reminder.
    int AddJobReminder(const QString& text, TDateTime start, int remindFor, int* jobId = nullptr);
    TFormShowReminder* Popup();
    // Lists the due entry of the reminder as the timer would.
    void Show(int reminderId);
    QPushButton* Button(const QString& text);

    std::unique_ptr<TTestHome> FHome;
    // Guarded pointer: it turns null when the popup deletes itself after its last item goes, so
    // QTRY_VERIFY(!FPopup) detects the close.
    QPointer<TFormShowReminder> FPopup;
};

void TestFormShowReminder::init() {
    FHome = std::make_unique<TTestHome>();
    TClock::SetNow(kNow);
    Data();
}

void TestFormShowReminder::cleanup() {
    // A popup still open is deleted before the home it was built on. The pointer is null if it
    // already freed itself.
    delete FPopup.data();
    FHome.reset();
}

int TestFormShowReminder::AddFree(const QString& text, TDateTime moment) {
    return AddFreeReminder(Data(), text, moment);
}

int TestFormShowReminder::AddJobReminder(const QString& text, TDateTime start, int remindFor,
                                         int* jobId) {
    // AddJobWithReminder yields the job's id, and the reminder made for that job is looked up from
    // it.
    const int id = AddJobWithReminder(Data(), text, TClock::Today(), start, remindFor);
    if (jobId) *jobId = id;
    return ReminderOfJob(Data(), id);
}

TFormShowReminder* TestFormShowReminder::Popup() {
    if (!FPopup) {
        // Built once on first use and shown at once. Later calls add to the same window.
        FPopup = new TFormShowReminder(Data());
        FPopup->show();
    }
    return FPopup;
}

void TestFormShowReminder::Show(int reminderId) {
    // The whole due list is reloaded, but only the matching entry is added. A reminder that is not
    // due yet adds nothing and creates no popup.
    Data().LoadDueReminders();
    for (const TReminder& entry : Data().Reminders())
        if (entry.FReminderId == reminderId) Popup()->AddReminder(entry);
}

QPushButton* TestFormShowReminder::Button(const QString& text) {
    // Matched by the visible caption, so it finds a button whether or not the test holds a field
    // for it. Returns nullptr when no caption matches.
    for (QPushButton* button : FPopup->findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

void TestFormShowReminder::selectingShowsTheTextsAndHowFarTheMomentIs_data() {
    QTest::addColumn<QString>("kind");
    // For a job, only the time of day is given, because the job itself is dated today. 0.0 means
    // the job has no start time.
    QTest::addColumn<TDateTime>("moment");  // a free reminder's moment, a job's start
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("howFar");
    QTest::newRow("free, past") << "free" << kNow - 5 * kOneMinute << "Позвонить"
                                << "Напоминание на понедельник, 10 марта 2025\nв 08:55"
                                << "5 минут назад";
    QTest::newRow("free, now") << "free" << kNow << "Позвонить"
                               << "Напоминание на понедельник, 10 марта 2025\nв 09:00"
                               << "сейчас";
    // A job's lower label says it is planned and gives the start time. A free reminder's label
    // says it is a reminder instead.
    QTest::newRow("job in 15 minutes") << "job" << EncodeTime(9, 15) << "Совещание"
                                       << "Запланировано на понедельник, 10 марта 2025\nв 09:15"
                                       << "Через 15 минут";
    // With no start, the distance is measured from the day itself (00:00), so at 09:00 it reads 9
    // hours ago and the label has no time line.
    QTest::newRow("job without a start") << "job" << 0.0 << "Совещание"
                                         << "Запланировано на понедельник, 10 марта 2025"
                                         << "9 часов назад";
}

void TestFormShowReminder::selectingShowsTheTextsAndHowFarTheMomentIs() {
    QFETCH(QString, kind);
    QFETCH(TDateTime, moment);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QFETCH(QString, howFar);
    const int id = kind == "free" ? AddFree(upper, moment) : AddJobReminder(upper, moment, 2);
    Show(id);
    QCOMPARE(FPopup->ReminderCount(), 1);
    QCOMPARE(FPopup->ListReminders->topLevelItem(0)->text(0), upper);
    QCOMPARE(FPopup->TimeTextAt(0), howFar);
    QCOMPARE(FPopup->LabelText->text(), upper);
    QCOMPARE(FPopup->LabelTime->text(), lower);
    // Nothing is chosen to snooze by until the user picks a lead time.
    QCOMPARE(FPopup->ComboInterval->count(), 7);
    QCOMPARE(FPopup->ComboInterval->currentIndex(), -1);
    // Snoozing needs a lead time, so Remind stays disabled, while Stop and Open work at once.
    QVERIFY(!FPopup->ButtonRemind->isEnabled());
    QVERIFY(FPopup->ButtonStop->isEnabled());
    QVERIFY(FPopup->ButtonOpen->isEnabled());
}

void TestFormShowReminder::theMinuteTickRecomputesHowFar() {
    Show(AddFree("Позвонить", kNow));
    QCOMPARE(FPopup->TimeTextAt(0), QString("сейчас"));
    TClock::SetNow(kNow + 2 * kOneHour);
    // Moving the clock alone does not change the shown distance. Only the minute tick recomputes
    // it.
    QCOMPARE(FPopup->TimeTextAt(0), QString("сейчас"));
    BroadcastToForms(WM_MINUTE_TICK, 0, 0);
    QCOMPARE(FPopup->TimeTextAt(0), QString("2 часа назад"));
}

void TestFormShowReminder::remindMovesTheReminderAndDropsTheItem() {
    const int first = AddFree("Первое", kNow - kOneMinute);
    const int second = AddFree("Второе", kNow);
    Show(first);
    Show(second);
    QCOMPARE(FPopup->ReminderCount(), 2);
    FPopup->SelectReminder(first);
    // Snooze is allowed only once an interval is chosen.
    FPopup->ComboInterval->setCurrentIndex(3);  // "1 час"
    QVERIFY(FPopup->ButtonRemind->isEnabled());
    QTest::mouseClick(FPopup->ButtonRemind, Qt::LeftButton);
    const TDateTime moved =
        Data()
            .SelectValue("select DateTimeReminder from Reminder where idReminder=?", {first})
            .toDouble();
    // The reminder is moved to the current time plus the interval, not to its own moment plus the
    // interval. It was due at 08:59 and now lands at 10:00, compared to the minute.
    QCOMPARE(qRound64(moved * 1440), qRound64((kNow + kOneHour) * 1440));
    QCOMPARE(FPopup->ReminderCount(), 1);
    QCOMPARE(FPopup->ReminderIdAt(0), second);
    // Other items remain, so the window stays open.
    QVERIFY(FPopup->isVisible());
    // The snoozed reminder is due again only an hour later.
    QList<int> shown;
    Data().SetShowReminderHook([&shown](const TReminder& entry) { shown << entry.FReminderId; });
    Data().ShowDueReminders();
    // Until 10:00 only the second reminder is due. Once the clock reaches 10:00, both are
    // reported, in the order asserted below.
    QCOMPARE(shown, QList<int>{second});
    TClock::SetNow(kNow + kOneHour);
    shown.clear();
    Data().ShowDueReminders();
    QCOMPARE(shown, (QList<int>{second, first}));
    // The last item gone, the window closes and frees itself.
    FPopup->SelectReminder(second);
    // The interval chosen earlier is still selected, so the last item can be snoozed without
    // picking again.
    QTest::mouseClick(FPopup->ButtonRemind, Qt::LeftButton);
    QTRY_VERIFY(!FPopup);
}

void TestFormShowReminder::stopDeletesTheReminderClearsTheJobsChoiceAndTellsTheWindows() {
    int jobId = 0;
    const int id = AddJobReminder("Совещание", EncodeTime(9, 15), 2, &jobId);
    QVERIFY(id > 0);
    Show(id);
    TMessageLog log;
    QTest::mouseClick(FPopup->ButtonStop, Qt::LeftButton);
    QCOMPARE(Data().SelectValue("select count(*) from Reminder").toInt(), 0);
    // Stopping a job's reminder also clears the job's lead-time choice.
    QVERIFY(Data().SelectValue("select RemindFor from Job where IDJob=?", {jobId}).isNull());
    // The job's windows are told through WM_JOB_CHANGED with the job id in WParam and 0 in LParam.
    QVERIFY(log.Received.contains(QList<long long>{WM_JOB_CHANGED, jobId, 0}));
    QTRY_VERIFY(!FPopup);
    // The stopped reminder must also be gone from the due list held in memory.
    for (const TReminder& entry : Data().Reminders()) QVERIFY(entry.FReminderId != id);
}

void TestFormShowReminder::closingKeepsTheReminderButShowsItNoMore() {
    const int id = AddFree("Позвонить", kNow);
    Show(id);
    QTest::mouseClick(FPopup->ButtonClose, Qt::LeftButton);
    QTRY_VERIFY(!FPopup);
    QCOMPARE(Data()
                 .SelectValue("select DateTimeReminder from Reminder where idReminder=?", {id})
                 .toDouble(),
             kNow);
    QList<int> shown;
    Data().SetShowReminderHook([&shown](const TReminder& entry) { shown << entry.FReminderId; });
    // Closed by the user, it waits for its next moment instead of coming back at the next tick.
    Data().ShowDueReminders();
    QVERIFY(shown.isEmpty());
}

void TestFormShowReminder::aReminderIsListedOnceAndAChangeRebuildsFromTheBase() {
    const int first = AddFree("Первое", kNow - kOneMinute);
    Show(first);
    Show(first);
    QCOMPARE(FPopup->ReminderCount(), 1);
    const int second = AddFree("Второе", kNow);
    AddFree("Позже", kNow + kOneHour);
    // A change broadcast rebuilds the list from the base. It picks up the new due reminder, skips
    // the one an hour ahead and does not list first twice.
    BroadcastToForms(WM_REMINDER_CHANGED, second, 0);
    QCOMPARE(FPopup->ReminderCount(), 2);
    QCOMPARE(FPopup->ReminderIdAt(0), first);
    QCOMPARE(FPopup->ReminderIdAt(1), second);
    // Every due reminder gone elsewhere, a change leaves nothing to show.
    Data().ExecSQL("delete from Reminder where DateTimeReminder<=?", {kNow});
    BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
    QTRY_VERIFY(!FPopup);
}

void TestFormShowReminder::anActionOnAVanishedReminderOnlyDropsItsItem_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("remind") << "Напомнить";
    QTest::newRow("stop") << "Прекратить";
    QTest::newRow("open") << "Открыть";
}

void TestFormShowReminder::anActionOnAVanishedReminderOnlyDropsItsItem() {
    QFETCH(QString, button);
    const int kept = AddFree("Остаётся", kNow - kOneMinute);
    const int gone = AddFree("Удалено", kNow);
    Show(kept);
    Show(gone);
    Data().ExecSQL("delete from Reminder where idReminder=?", {gone});
    int edited = 0;
    // Counts editor calls. Returning false means the edit is not accepted.
    FHome->Prompt.Editor = [&edited](TCustomObject&) { return ++edited, false; };
    // Chosen so that the Remind button is enabled and its click does something in the remind case.
    FPopup->ComboInterval->setCurrentIndex(0);
    TMessageLog log;
    // Each button applied to the deleted row must only drop that item. No editor opens, no
    // broadcast is sent and no prompt appears, and the kept row stays in the base.
    QTest::mouseClick(Button(button), Qt::LeftButton);
    QCOMPARE(FPopup->ReminderCount(), 1);
    QCOMPARE(FPopup->ReminderIdAt(0), kept);
    QCOMPARE(edited, 0);
    QCOMPARE(log.Received.size(), 0);
    QCOMPARE(Data().SelectValue("select count(*) from Reminder").toInt(), 1);
    QVERIFY(FHome->Prompt.All.isEmpty());
}

void TestFormShowReminder::openOpensTheReminderOrItsJob_data() {
    QTest::addColumn<bool>("ofJob");
    QTest::newRow("free reminder") << false;
    QTest::newRow("job reminder") << true;
}

void TestFormShowReminder::openOpensTheReminderOrItsJob() {
    QFETCH(bool, ofJob);
    int jobId = 0;
    const int id = ofJob ? AddJobReminder("Совещание", EncodeTime(9, 15), 2, &jobId)
                         : AddFree("Позвонить", kNow);
    Show(id);
    QString opened;
    int openedId = 0;
    FHome->Prompt.Editor = [&](TCustomObject& record) {
        // Tells apart which record the editor received, a job or a reminder, by its type.
        opened = dynamic_cast<TJob*>(&record)              ? "job"
                 : dynamic_cast<TReminderObject*>(&record) ? "reminder"
                                                           : "other";
        openedId = record.ID;
        return false;
    };
    QTest::mouseClick(FPopup->ButtonOpen, Qt::LeftButton);
    QCOMPARE(opened, QString(ofJob ? "job" : "reminder"));
    QCOMPARE(openedId, ofJob ? jobId : id);
    // Opening only shows the record. The item stays listed whichever record type is opened.
    QCOMPARE(FPopup->ReminderCount(), 1);
}

void TestFormShowReminder::theDayChangeClosesTheWindow() {
    Show(AddFree("Позвонить", kNow));
    // A new day closes the popup even though its reminder is still listed.
    BroadcastToForms(WM_DAY_CHANGED, 0, 0);
    QTRY_VERIFY(!FPopup);
}

QTEST_MAIN(TestFormShowReminder)
#include "tst_formshowreminder.moc"
