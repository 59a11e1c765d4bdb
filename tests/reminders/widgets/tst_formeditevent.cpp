/*
 * Drives TFormEditEvent through EditEvent. Each test queues a WhenModal callback that works the
 * form once it opens modally, then calls EditEvent and checks the stored Events row, the questions
 * and errors recorded in the test home's Prompt, and in one test the change messages a TMessageLog
 * widget receives. Started with --worker, the same executable acts as the second program: it opens
 * the database by its base path and changes an event's day or deletes the event while the editor
 * is open. init gives each test a fresh home with the real editor hook and a clock at 30 July
 * 2011, 10:00; cleanup closes the open windows and drops the home.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "../../editors/widgets/JobEditorTesting.h"
#include "model/CalendarEvent.h"
#include "reminders/widgets/EventEditorSetup.h"
#include "reminders/widgets/FormEditEvent.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/SecondProgram.h"
#include "support/TestHome.h"

// The event editor: a new event proposes today and gets its type, a stored one loads and saves
// only what changed, a date that cannot be is refused, and a second program changing or deleting
// the event meanwhile loses nothing and saves nothing over a deleted row.
class TestFormEditEvent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so change messages are set up before any window opens.
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void aNewEventProposesTodayAndGetsItsType_data();
    void aNewEventProposesTodayAndGetsItsType();
    void aStoredEventLoadsAndItsSaveIsBroadcastWithItsId();
    void aDateThatCannotBeIsRefused_data();
    void aDateThatCannotBeIsRefused();
    void anEventDeletedBeforeOpeningIsTold();
    void theHookOpensEventsAndPassesOtherRecordsOn();
    void aSecondProgramMeanwhile_data();
    void aSecondProgramMeanwhile();

private:
    // Valid only between init and cleanup, which create and reset FHome.
    TdmMain& Data() { return FHome->Data(); }
    // Inserts straight into Events without going through the editor, with type 1 unless another is
    // given.
    int AddEvent(const QString& name, int day, int month, int year, int type = 1) {
        return InsertRow(Data(), "Events",
                         {{"NameEvent", name},
                          {"DayEvent", day},
                          {"MonthEvent", month},
                          {"YearEvent", year},
                          {"TypeofEvent", type}});
    }
    // Returns five values in a fixed order, or an empty list once the row is gone, which is what
    // the deleted case expects.
    QVariantList Row(int id) {
        auto row = Data().OpenSQL(
            "select NameEvent, DayEvent, MonthEvent, YearEvent, TypeofEvent from Events "
            "where IDEvent=?",
            {id});
        if (row->IsEmpty()) return {};
        return {row->AsString("NameEvent"), row->AsInteger("DayEvent"),
                row->AsInteger("MonthEvent"), row->AsInteger("YearEvent"),
                row->AsInteger("TypeofEvent")};
    }

    std::unique_ptr<TTestHome> FHome;
};

namespace {

// Records the change messages that reach the windows.
class TMessageLog : public QWidget {
public:
    QList<QPair<int, long long>> Messages;

protected:
    // Records the message and its WParam, then hands the event on so normal widget handling still
    // runs.
    bool event(QEvent* event) override {
        if (event->type() == TChangeEvent::EventType()) {
            const auto* change = static_cast<TChangeEvent*>(event);
            Messages << qMakePair(change->Message, change->WParam);
        }
        return QWidget::event(event);
    }
};

// The second program: <base> day ID DAY | delete ID.
int RunWorker(const QStringList& arguments) {
    TTestHome home;
    TdmMain& data = home.Data(false);
    // The worker opens the database file at the base path the test passes first, and reports a
    // failed step through WorkerFailed.
    if (arguments.size() < 3 || !data.OpenDatabaseFile(arguments[0]))
        return WorkerFailed(home, "open");
    TCalendarEvent event(data, arguments[2].toInt());
    if (event.Load() == 0) return WorkerFailed(home, "load");
    // Any word other than day deletes the event.
    if (arguments[1] == QLatin1String("day")) {
        event.DayEvent = arguments[3].toInt();
        if (event.Save() == 0) return WorkerFailed(home, "save");
    } else if (!data.DeleteEvent(event.ID)) {
        return WorkerFailed(home, "delete");
    }
    return 0;
}

}  // namespace

// A fresh home per test keeps rows and recorded prompts apart; the real hook makes edit requests
// open TFormEditEvent, and the clock fixes the proposed date at 30 July 2011.
void TestFormEditEvent::init() {
    FHome = std::make_unique<TTestHome>();
    FHome->Prompt.Editor = EventEditorHook();
    TClock::SetNow(EncodeDate(2011, 7, 30) + EncodeTime(10, 0));
}

void TestFormEditEvent::cleanup() {
    // Leftover windows are closed and their pending events processed before the home and its
    // database go.
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::processEvents();
    FHome.reset();
}

void TestFormEditEvent::aNewEventProposesTodayAndGetsItsType_data() {
    // 7 stands for a type other than 1 or 2 and must be stored as 1.
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("stored");
    QTest::newRow("type 1") << 1 << 1;
    QTest::newRow("type 2") << 2 << 2;
    QTest::newRow("any other: type 1") << 7 << 1;
}

void TestFormEditEvent::aNewEventProposesTodayAndGetsItsType() {
    QFETCH(int, requested);
    QFETCH(int, stored);
    QString caption;
    QList<int> proposed;
    bool okAtOnce = true;
    // The callback is queued first because EditEvent opens the form modally and returns only after
    // it closes.
    WhenModal<TFormEditEvent>([&](TFormEditEvent& form) {
        caption = form.windowTitle();
        proposed = {form.seDayEvent->value(), form.seMonthEvent->value(),
                    form.seYaerEvent->value()};
        okAtOnce = form.ButtonOk()->isEnabled();
        TypeText(form.EditNameEvent, "День основания");
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    });
    // Id 0 asks for a new event.
    const int id = EditEvent(Data(), 0, requested, nullptr);
    QCOMPARE(caption, QString("Новое событие"));
    QCOMPARE(proposed, QList<int>({30, 7, 2011}));
    QVERIFY(!okAtOnce);
    QVERIFY(id > 0);
    QCOMPARE(Row(id), QVariantList({"День основания", 30, 7, 2011, stored}));
}

void TestFormEditEvent::aStoredEventLoadsAndItsSaveIsBroadcastWithItsId() {
    const int id = AddEvent("Юбилей фирмы", 31, 7, 1971, 2);
    TMessageLog log;
    QString caption;
    QList<int> loaded;
    bool modifiedAfterLoad = true;
    WhenModal<TFormEditEvent>([&](TFormEditEvent& form) {
        caption = form.windowTitle();
        loaded = {form.seDayEvent->value(), form.seMonthEvent->value(), form.seYaerEvent->value()};
        // A freshly loaded form counts as unmodified.
        modifiedAfterLoad = form.Modified();
        form.seMonthEvent->setValue(8);
        QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
        QTest::mouseClick(form.ButtonClose(), Qt::LeftButton);
    });
    QCOMPARE(EditEvent(Data(), id, 1, nullptr), id);
    QCOMPARE(caption, QString("Юбилей фирмы"));
    QCOMPARE(loaded, QList<int>({31, 7, 1971}));
    QVERIFY(!modifiedAfterLoad);
    QCOMPARE(Row(id), QVariantList({"Юбилей фирмы", 31, 8, 1971, 2}));
    // Saving broadcasts exactly one WM_MINUTE_TICK, with the event id as WParam, and closing after
    // the save asks nothing.
    QCOMPARE(log.Messages, (QList<QPair<int, long long>>{{WM_MINUTE_TICK, id}}));
    QVERIFY(FHome->Prompt.Questions.isEmpty());
}

void TestFormEditEvent::aDateThatCannotBeIsRefused_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("stored");
    // 29 February is accepted although the proposed year 2011 is not a leap year, so the day is
    // checked against the month alone.
    QTest::newRow("31 April") << 31 << 4 << false;
    QTest::newRow("30 February") << 30 << 2 << false;
    QTest::newRow("day 0") << 0 << 5 << false;
    QTest::newRow("month 13") << 5 << 13 << false;
    QTest::newRow("29 February") << 29 << 2 << true;
}

void TestFormEditEvent::aDateThatCannotBeIsRefused() {
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(bool, stored);
    bool openAfterOk = false;
    WhenModal<TFormEditEvent>([&](TFormEditEvent& form) {
        TypeText(form.EditNameEvent, "Событие");
        form.seDayEvent->setValue(day);
        form.seMonthEvent->setValue(month);
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
        openAfterOk = form.isVisible() && form.Modified();
        // Clearing the flag leaves no unsaved change behind when the form closes.
        form.SetModified(false);
    });
    const int id = EditEvent(Data(), 0, 1, nullptr);
    QCOMPARE(id > 0, stored);
    QCOMPARE(openAfterOk, !stored);
    QCOMPARE(Data().SelectValue("select count(*) from Events").toInt(), stored ? 1 : 0);
    QCOMPARE(FHome->Prompt.Errors,
             stored
                 ? QStringList()
                 : QStringList{QString("Такой даты нет: день %1, месяц %2.").arg(day).arg(month)});
}

void TestFormEditEvent::anEventDeletedBeforeOpeningIsTold() {
    const int id = AddEvent("Ушедшее", 1, 1, 0);
    // The event is gone before EditEvent runs; the counting hook would show it if any editor were
    // opened.
    Data().DeleteEvent(id);
    int opened = 0;
    FHome->Prompt.Editor = [&](TCustomObject&) { return ++opened > 0; };
    QCOMPARE(EditEvent(Data(), id, 1, nullptr), 0);
    QCOMPARE(opened, 0);
    QCOMPARE(FHome->Prompt.Errors, QStringList{"Событие удалено другой программой."});
}

void TestFormEditEvent::theHookOpensEventsAndPassesOtherRecordsOn() {
    int passedOn = 0;
    TEventEditorHook editor = [&](TCustomObject&) { return ++passedOn > 0; };
    // The installed hook opens calendar events in TFormEditEvent itself and passes other records,
    // here a contact, on to editor, whose calls are counted.
    InstallEventEditor(editor);
    FHome->Prompt.Editor = editor;
    const int id = AddEvent("Праздник", 4, 11, 0);
    QString caption;
    WhenModal<TFormEditEvent>([&](TFormEditEvent& form) { caption = form.windowTitle(); });
    EditObjectById<TCalendarEvent>(Data(), id);
    QCOMPARE(caption, QString("Праздник"));
    QCOMPARE(passedOn, 0);
    TPerson person(Data());
    person.Edit();
    QCOMPARE(passedOn, 1);
}

void TestFormEditEvent::aSecondProgramMeanwhile_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("changes the day: both changes kept")
        << "day" << QVariantList({"Встреча выпускников", 9, 7, 1990, 1}) << QStringList();
    QTest::newRow("deletes it: nothing saved, told")
        << "delete" << QVariantList()
        << QStringList{"Запись удалена другой программой. Изменения не сохранены."};
}

void TestFormEditEvent::aSecondProgramMeanwhile() {
    QFETCH(QString, change);
    QFETCH(QVariantList, row);
    QFETCH(QStringList, errors);
    const int id = AddEvent("Выпускной", 15, 7, 1990);
    bool finished = false;
    WhenModal<TFormEditEvent>([&](TFormEditEvent& form) {
        form.EditNameEvent->setText("Встреча выпускников");
        // The worker gets the same database base path, the change and the id, plus the new day 9
        // for the day case.
        QStringList arguments{BasePath(*FHome), change, QString::number(id)};
        if (change == "day") arguments << "9";
        auto second = StartWorker(arguments);
        // The worker runs while the form holds its edit, so OK then saves against a row the worker
        // has changed or deleted.
        finished = Finished(*second);
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
        form.SetModified(false);
    });
    EditEvent(Data(), id, 1, nullptr);
    QVERIFY(finished);
    QCOMPARE(Row(id), row);
    QCOMPARE(FHome->Prompt.Errors, errors);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Started with --worker, the executable acts as the second program on the arguments after that
    // flag instead of running the tests.
    if (argc > 1 && qstrcmp(argv[1], "--worker") == 0) return RunWorker(app.arguments().mid(2));
    TestFormEditEvent test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formeditevent.moc"
