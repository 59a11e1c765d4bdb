/*
 * Opens TFormListEvents on events inserted straight into the database and checks what its two
 * frames show: FrameEvents1 holds type 2 events and FrameEvents2 type 1. Mode 0 gives the
 * announcement of the days around today with the month panel hidden; mode 1 lists a month range
 * chosen with the spins and ButtonSet. Commands reach a frame as key presses on its grid, editing
 * goes through the real TFormEditEvent via the hook set in init, and questions and errors are read
 * from the test home's Prompt. init pins the clock to 30 July 2011, 10:00, and the expected days
 * count from it unless a test sets another date.
 */
#include <QAction>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

#include "../../editors/widgets/JobEditorTesting.h"
#include "lists/widgets/Grid.h"
#include "reminders/widgets/EventEditorSetup.h"
#include "reminders/widgets/FormEditEvent.h"
#include "reminders/widgets/FormListEvents.h"
#include "reminders/widgets/FrameListEvents.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

// The events window driven as a user would: the announcement of the days around today, the list of
// a month range with its add, edit and delete commands, and events whose day cannot be a date.
class TestFormListEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void announcementListsEachTypeInItsPanelInOrder_data();
    void announcementListsEachTypeInItsPanelInOrder();
    void untouchedDaysAheadAnnouncesAWeek();
    void announcementWindowIsModalAndCentred();
    void theDayChangeReachesBothListsAndMovesTheAnnouncement();
    void listShowsTheMonthRangeAndSetReadsItAgain();
    void addSavesThroughTheEditorAndSelectsTheNewEvent_data();
    void addSavesThroughTheEditorAndSelectsTheNewEvent();
    void editShowsTheSavedValuesInTheRow();
    void editingAnEventDeletedMeanwhileTellsAndDropsTheRow();
    void deleteAsksAndRemovesOnlyOnYes_data();
    void deleteAsksAndRemovesOnlyOnYes();
    void anImpossibleDateIsMarkedWhileTheOthersShow();

private:
    TdmMain& Data() { return FHome->Data(); }
    int AddEvent(const QString& name, int day, int month, int year, int type) {
        return InsertRow(Data(), "Events",
                         {{"NameEvent", name},
                          {"DayEvent", day},
                          {"MonthEvent", month},
                          {"YearEvent", year},
                          {"TypeofEvent", type}});
    }
    // The events window in the mode, shown and waiting.
    std::unique_ptr<TFormListEvents> Open(int mode) {
        // Returns a window that is already shown, since key presses and geometry checks need an
        // exposed window; a failed wait only warns.
        auto window = std::make_unique<TFormListEvents>(Data());
        window->SetWindowMode(mode);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("events window not shown");
        return window;
    }
    // Reads NameEvent from each grid row in display order.
    static QStringList Names(TFrameListEvents& frame) {
        QStringList names;
        for (int row = 0; row < frame.Grid()->RowCount(); ++row)
            names << frame.Grid()->Rows().Value(row, "NameEvent").toString();
        return names;
    }
    // The grid gets focus first so the key goes to it.
    static void Press(TFrameListEvents& frame, Qt::Key key) {
        frame.GetGrid()->setFocus();
        QTest::keyClick(frame.GetGrid(), key);
    }

    std::unique_ptr<TTestHome> FHome;
};

void TestFormListEvents::init() {
    FHome = std::make_unique<TTestHome>();
    FHome->Prompt.Editor = EventEditorHook();
    TClock::SetNow(EncodeDate(2011, 7, 30) + EncodeTime(10, 0));
}

void TestFormListEvents::cleanup() {
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::processEvents();
    FHome.reset();
}

void TestFormListEvents::announcementListsEachTypeInItsPanelInOrder_data() {
    QTest::addColumn<TDateTime>("today");
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<bool>("yesterday");
    QTest::addColumn<QStringList>("upper");
    QTest::addColumn<QStringList>("lower");
    // 30 July 2011 is a Saturday; type 2 events go to the upper frame and type 1 to the lower,
    // each ordered from yesterday forward.
    const TDateTime july30 = EncodeDate(2011, 7, 30);
    // With seven days ahead, the 1971 anniversary on 31.07 is 2011 − 1971 = 40 years; 02.08 is 3
    // days and 05.08 is 6 days away, while 10.08, 11 days away, is left out.
    QTest::newRow("7 days and yesterday")
        << july30 << 7 << true << QStringList{"Сегодня (30.07 сб) День рождения"}
        << QStringList{"Вчера (29.07 пт) Сдача отчёта",
                       "Завтра (31.07 вс) Юбилей фирмы (40-я годовщина)",
                       "Через 3 дня (02.08 вт) Встреча", "Через 6 дней (05.08 пт) Отпуск"};
    // With two days and no yesterday only today and tomorrow remain: 02.08, 3 days away, falls
    // outside.
    QTest::newRow("2 days from today")
        << july30 << 2 << false << QStringList{"Сегодня (30.07 сб) День рождения"}
        << QStringList{"Завтра (31.07 вс) Юбилей фирмы (40-я годовщина)"};
    // From 30.12 the range crosses the year, so 03.01 is 4 days ahead, and the type 2 birthday on
    // 30.07 is far off, leaving the upper frame empty.
    QTest::newRow("the year's turn") << EncodeDate(2011, 12, 30) << 7 << true << QStringList{}
                                     << QStringList{"Сегодня (30.12 пт) Годовой отчёт",
                                                    "Через 4 дня (03.01 вт) Новогодняя встреча"};
}

void TestFormListEvents::announcementListsEachTypeInItsPanelInOrder() {
    QFETCH(TDateTime, today);
    QFETCH(int, daysAhead);
    QFETCH(bool, yesterday);
    QFETCH(QStringList, upper);
    QFETCH(QStringList, lower);
    TClock::SetNow(today + EncodeTime(9, 0));
    Data().Settings().DaysBefor = daysAhead;
    Data().Settings().EventYestoday = yesterday;
    AddEvent("Отпуск", 5, 8, 0, 1);
    AddEvent("Юбилей фирмы", 31, 7, 1971, 1);
    AddEvent("Встреча", 2, 8, 0, 1);
    AddEvent("Сдача отчёта", 29, 7, 0, 1);
    AddEvent("Далеко впереди", 10, 8, 0, 1);
    AddEvent("День рождения", 30, 7, 0, 2);
    AddEvent("Годовой отчёт", 30, 12, 0, 1);
    AddEvent("Новогодняя встреча", 3, 1, 0, 1);
    // Day 32 passes the window's day comparison but is no date: left out, the others shown.
    AddEvent("Тридцать второе", 32, 7, 0, 1);
    AddEvent("Тридцать второе", 32, 12, 0, 1);

    // Mode 0 hides the month panel, gives the upper frame type 2 and less height than the lower
    // one, and shows the lower list without a header.
    auto window = Open(0);
    QCOMPARE(window->windowTitle(), QString("Ближайшие события"));
    QVERIFY(!window->PanelMonths->isVisible());
    QCOMPARE(window->FrameEvents1->EventType(), 2);
    QCOMPARE(window->FrameEvents2->EventType(), 1);
    QVERIFY(window->PanelEvents1->height() < window->PanelEvents2->height());
    QCOMPARE(window->FrameEvents1->AnnouncementLines(), upper);
    QCOMPARE(window->FrameEvents2->AnnouncementLines(), lower);
    QVERIFY(window->FrameEvents2->AnnouncementView()->isHeaderHidden());
    QVERIFY(window->FrameEvents2->AnnouncementView()->isVisible());
}

void TestFormListEvents::untouchedDaysAheadAnnouncesAWeek() {
    // The settings box holds 1 to 20 days: a stored 0 is the default nobody changed.
    Data().Settings().DaysBefor = 0;
    AddEvent("Встреча", 2, 8, 0, 1);
    AddEvent("Отпуск", 6, 8, 0, 1);
    AddEvent("Далеко впереди", 7, 8, 0, 1);
    auto window = Open(0);
    // A stored 0 is read as 7 days: 02.08 (3 days) and 06.08 (7 days) are in, 07.08 (8 days) is
    // out.
    QCOMPARE(window->FrameEvents2->DaysAhead(), 7);
    const QStringList lines = window->FrameEvents2->AnnouncementLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith("Встреча"));
    QVERIFY(lines.at(1).endsWith("Отпуск"));
}

void TestFormListEvents::announcementWindowIsModalAndCentred() {
    AddEvent("День рождения", 30, 7, 0, 2);
    QStringList lines;
    bool modal = false;
    QPoint offCentre;
    WhenModal<TFormListEvents>([&](TFormListEvents& window) {
        // The callback reads the window's state and then closes it with Escape, which lets
        // ShowEventsWindow return.
        modal = window.isModal();
        lines = window.FrameEvents1->AnnouncementLines();
        offCentre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    ShowEventsWindow(Data(), 0, nullptr);
    QVERIFY(modal);
    QCOMPARE(lines, QStringList{"Сегодня (30.07 сб) День рождения"});
    // The window must be centred on the screen's available area to within two pixels.
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QString("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void TestFormListEvents::theDayChangeReachesBothListsAndMovesTheAnnouncement() {
    Data().Settings().DaysBefor = 3;
    Data().Settings().EventYestoday = false;
    AddEvent("День рождения", 30, 7, 0, 2);
    AddEvent("Юбилей фирмы", 31, 7, 1971, 1);
    auto window = Open(0);
    // Just past midnight on 31.07 the birthday of 30.07 becomes yesterday, hidden because
    // EventYestoday is off, and the anniversary becomes today; the broadcast alone must refresh
    // both frames without reopening.
    TClock::SetNow(EncodeDate(2011, 7, 31) + EncodeTime(0, 1));
    BroadcastToForms(WM_DAY_CHANGED, 0, 0);
    QCOMPARE(window->FrameEvents1->AnnouncementLines(), QStringList());
    QCOMPARE(window->FrameEvents2->AnnouncementLines(),
             QStringList{"Сегодня (31.07 вс) Юбилей фирмы (40-я годовщина)"});
}

void TestFormListEvents::listShowsTheMonthRangeAndSetReadsItAgain() {
    AddEvent("Весна", 8, 3, 0, 1);
    AddEvent("Конец июля", 31, 7, 0, 1);
    AddEvent("Начало июля", 1, 7, 2000, 1);
    AddEvent("Август", 15, 8, 0, 1);
    AddEvent("Зима", 25, 12, 0, 1);
    AddEvent("Июль другого типа", 10, 7, 0, 2);

    // Mode 1 starts with the current month, July, as both ends of the range and orders rows by day
    // within it.
    auto window = Open(1);
    QCOMPARE(window->windowTitle(), QString("События"));
    QVERIFY(window->PanelMonths->isVisible());
    QCOMPARE(window->SpinMonthFrom->value(), 7);
    QCOMPARE(window->SpinMonthTo->value(), 7);
    TFrameListEvents& lower = *window->FrameEvents2;
    QCOMPARE(Names(lower), QStringList({"Начало июля", "Конец июля"}));
    // The July event of type 2 appears only in the upper frame.
    QCOMPARE(Names(*window->FrameEvents1), QStringList({"Июль другого типа"}));
    QHeaderView* header = lower.Grid()->View()->header();
    QVERIFY(header->isVisible());
    QStringList titles;
    for (int column = 0; column < header->count(); ++column)
        titles << header->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(titles, QStringList({"Месяц", "день", "год", "Событие"}));
    QCOMPARE(lower.Grid()->Rows().Value(0, "YearEvent").toInt(), 2000);

    // Changing the spins alone does not reload the list; ButtonSet reads the range again, ordered
    // by month and then day.
    window->SpinMonthFrom->setValue(3);
    window->SpinMonthTo->setValue(8);
    QCOMPARE(Names(lower).size(), 2);
    QTest::mouseClick(window->ButtonSet, Qt::LeftButton);
    QCOMPARE(Names(lower), QStringList({"Весна", "Начало июля", "Конец июля", "Август"}));

    // A start after the end, 9 to 8, yields no rows.
    window->SpinMonthFrom->setValue(9);
    QTest::mouseClick(window->ButtonSet, Qt::LeftButton);
    QCOMPARE(Names(lower), QStringList());
}

void TestFormListEvents::addSavesThroughTheEditorAndSelectsTheNewEvent_data() {
    QTest::addColumn<bool>("upper");
    QTest::addColumn<int>("type");
    QTest::newRow("lower panel: type 1") << false << 1;
    QTest::newRow("upper panel: type 2") << true << 2;
}

void TestFormListEvents::addSavesThroughTheEditorAndSelectsTheNewEvent() {
    QFETCH(bool, upper);
    QFETCH(int, type);
    AddEvent("Начало июля", 1, 7, 0, type);
    AddEvent("Конец июля", 31, 7, 0, type);
    auto window = Open(1);
    TFrameListEvents& frame = upper ? *window->FrameEvents1 : *window->FrameEvents2;
    QString caption;
    WhenModal<TFormEditEvent>([&](TFormEditEvent& form) {
        caption = form.windowTitle();
        TypeText(form.EditNameEvent, "Годовщина свадьбы");
        // The month stays at the proposed July, and day 12 places the new event between 1 and 31
        // July.
        form.seDayEvent->setValue(12);
        form.seYaerEvent->setValue(1990);
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    });
    // Insert opens the editor for a new event whose type follows the frame it was pressed in;
    // after the save the new row is current.
    Press(frame, Qt::Key_Insert);
    QCOMPARE(caption, QString("Новое событие"));
    const int id =
        Data()
            .SelectValue("select IDEvent from Events where NameEvent=?", {"Годовщина свадьбы"})
            .toInt();
    QVERIFY(id > 0);
    QCOMPARE(Data().SelectValue("select TypeofEvent from Events where IDEvent=?", {id}).toInt(),
             type);
    QCOMPARE(Names(frame), QStringList({"Начало июля", "Годовщина свадьбы", "Конец июля"}));
    QCOMPARE(frame.GetCurrentId(), id);
    QCOMPARE(frame.Grid()->CurrentValue("YearEvent").toInt(), 1990);
}

void TestFormListEvents::editShowsTheSavedValuesInTheRow() {
    AddEvent("Начало июля", 1, 7, 0, 1);
    const int id = AddEvent("Середина июля", 15, 7, 0, 1);
    AddEvent("Конец июля", 31, 7, 0, 1);
    auto window = Open(1);
    TFrameListEvents& frame = *window->FrameEvents2;
    frame.LocateId(id);
    QString caption;
    WhenModal<TFormEditEvent>([&](TFormEditEvent& form) {
        caption = form.windowTitle();
        form.EditNameEvent->setText("Встреча выпускников");
        form.seDayEvent->setValue(20);
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    });
    // F2 edits the current row; the saved values replace the row in place and it stays current.
    Press(frame, Qt::Key_F2);
    QCOMPARE(caption, QString("Середина июля"));
    QCOMPARE(Names(frame), QStringList({"Начало июля", "Встреча выпускников", "Конец июля"}));
    QCOMPARE(frame.GetCurrentId(), id);
    QCOMPARE(frame.Grid()->CurrentValue("DayEvent").toInt(), 20);
}

void TestFormListEvents::editingAnEventDeletedMeanwhileTellsAndDropsTheRow() {
    AddEvent("Начало июля", 1, 7, 0, 1);
    const int id = AddEvent("Середина июля", 15, 7, 0, 1);
    auto window = Open(1);
    TFrameListEvents& frame = *window->FrameEvents2;
    frame.LocateId(id);
    // The row is deleted behind the window's back, so the grid still lists it when F2 is pressed.
    Data().ExecSQL("delete from Events where IDEvent=?", {id});
    int opened = 0;
    FHome->Prompt.Editor = [&](TCustomObject&) { return ++opened > 0; };
    Press(frame, Qt::Key_F2);
    QCOMPARE(opened, 0);
    // No editor opens: the error is shown and the stale row is dropped from the grid.
    QCOMPARE(FHome->Prompt.Errors, QStringList{"Событие удалено другой программой."});
    QCOMPARE(Names(frame), QStringList{"Начало июля"});
}

void TestFormListEvents::deleteAsksAndRemovesOnlyOnYes_data() {
    QTest::addColumn<TMsgButton>("answer");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("current");
    QTest::newRow("yes: the next row becomes current")
        << TMsgButton::Yes << QStringList({"Начало июля", "Конец июля"}) << "Конец июля";
    QTest::newRow("no: kept") << TMsgButton::No
                              << QStringList({"Начало июля", "Середина июля", "Конец июля"})
                              << "Середина июля";
}

void TestFormListEvents::deleteAsksAndRemovesOnlyOnYes() {
    QFETCH(TMsgButton, answer);
    QFETCH(QStringList, names);
    QFETCH(QString, current);
    AddEvent("Начало июля", 1, 7, 0, 1);
    const int id = AddEvent("Середина июля", 15, 7, 0, 1);
    AddEvent("Конец июля", 31, 7, 0, 1);
    auto window = Open(1);
    TFrameListEvents& frame = *window->FrameEvents2;
    frame.LocateId(id);
    // The queued answer goes to the delete question, whose default must be No.
    FHome->Prompt.Answers = {answer};
    Press(frame, Qt::Key_Delete);
    // The expected question text ends with a hyphen and the record id.
    QCOMPARE(FHome->Prompt.Questions,
             QStringList{QString("Вы действительно хотите удалить текущую запись?-%1").arg(id)});
    QCOMPARE(FHome->Prompt.Defaults, QList<TMsgButton>{TMsgButton::No});
    QCOMPARE(Names(frame), names);
    QCOMPARE(frame.Grid()->CurrentValue("NameEvent").toString(), current);
    QCOMPARE(Data().SelectValue("select count(*) from Events where IDEvent=?", {id}).toInt(),
             answer == TMsgButton::Yes ? 0 : 1);
}

void TestFormListEvents::anImpossibleDateIsMarkedWhileTheOthersShow() {
    AddEvent("Високосный день", 29, 2, 0, 1);
    AddEvent("Тридцать первое апреля", 31, 4, 0, 1);
    AddEvent("Пятнадцатое апреля", 15, 4, 0, 1);
    AddEvent("Тринадцатый месяц", 5, 13, 0, 1);
    auto window = Open(1);
    // The range 1 to 12 lists every month, impossible dates included, ordered by month and day:
    // 29.02, 15.04, 31.04, then 05.13.
    window->SpinMonthFrom->setValue(1);
    window->SpinMonthTo->setValue(12);
    QTest::mouseClick(window->ButtonSet, Qt::LeftButton);
    TFrameListEvents& frame = *window->FrameEvents2;
    QCOMPARE(Names(frame), QStringList({"Високосный день", "Пятнадцатое апреля",
                                        "Тридцать первое апреля", "Тринадцатый месяц"}));
    QStringList warnings;
    // Only 31 April and month 13 carry the warning; 29 February is a real date.
    for (int row = 0; row < frame.Grid()->RowCount(); ++row) warnings << frame.RowWarning(row);
    QCOMPARE(warnings, QStringList({"", "", "Такой даты нет", "Такой даты нет"}));

    QTreeView* view = frame.Grid()->View();
    // Row 2 is 31 April and column 3 holds the event name; a tooltip help event at that cell's
    // centre must show the row warning.
    const QPoint cell = view->visualRect(view->model()->index(2, 3)).center();
    QHelpEvent help(QEvent::ToolTip, cell, view->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(view->viewport(), &help);
    QCOMPARE(QToolTip::text(), QString("Такой даты нет"));
}

// QTEST_MAIN gives these widget tests a QApplication.
QTEST_MAIN(TestFormListEvents)
#include "tst_formlistevents.moc"
