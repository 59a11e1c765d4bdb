/*
 * Tests the multi-page job view: relative day pages against a chosen week with its neighbours,
 * filters shared by all pages, the name-length rule, keeping the period pickers in order, and
 * refreshes on broadcasts. It also covers a deleted customer filter, a new day and deleting
 * several rows. init seeds places, customers, a project and nine jobs, and routes each broadcast
 * both into FBroadcasts and into the frame's HandleMessage. Show fixes the clock, then builds,
 * initialises, shows and refreshes the frame. Names switches to a page before reading it, because
 * only the shown page loads its jobs.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "editors/widgets/JobEditorTesting.h"
#include "ui/widgets/LookupEdit.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListJobs.h"
#include "lists/widgets/Grid.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/TestHome.h"

namespace {

// Dates in March 2027; March(5) is a Friday.
QDate March(int day) { return QDate(2027, 3, day); }

// One recorded broadcast; the defaulted equality lets recorded lists be compared.
struct TBroadcast {
    int Message;
    long long WParam, LParam;
    bool operator==(const TBroadcast&) const = default;
};

}  // namespace

Q_DECLARE_METATYPE(TBroadcast)

// Friday 5 March 2027 unless a test says otherwise. Places 1 Офис, 2 Дом; customers 1 Альфа,
// 2 Бета; project 1 Сайт. Jobs:
//   1 "Отчет за квартал"   5 March, Офис, Альфа, Сайт
//   2 "Звонок клиенту"     5 March, Дом, Бета
//   3 "Письмо партнеру"    5 March, completed
//   4..9 one a day on 4, 6, 7, 8 March, 26 February and 3 March
class TestFrameListJobs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pages_data();
    void pages();
    void filtersNarrowEveryPage_data();
    void filtersNarrowEveryPage();
    void nameRule_data();
    void nameRule();
    void movingTheStartPastTheEnd();
    void refreshesOnChanges_data();
    void refreshesOnChanges();
    void aDeletedCustomerIsNoLongerAFilter();
    void aNewDayMovesTheRelativePages();
    void deletingThreeSelectedJobsAsksOnceAndBroadcastsOnce();

private:
    // The clock is set to the day plus 0.4 of a day (09:36) before the frame is built, so the
    // pages are worked out from that day.
    TFrameListJobs& Show(QDate today = March(5)) {
        TClock::SetNow(DateToDays(today) + 0.4);
        FFrame = std::make_unique<TFrameListJobs>(FHome->Data());
        FFrame->resize(1200, 600);
        FFrame->Init();
        FFrame->show();
        FFrame->Refresh();
        // Later mouse and key events need a shown window, so the test run stops here otherwise.
        if (!QTest::qWaitForWindowExposed(FFrame.get())) qFatal("the view was not shown");
        return *FFrame;
    }
    // The job texts of a page, sorted; the page is shown first, as only the page shown reads its jobs.
    QStringList Names(int page) const {
        FFrame->PageControl1->setCurrentIndex(page);
        auto* list = FFrame->PageControl1->widget(page)->findChild<TFrameListJob*>();
        QStringList names;
        for (int row = 0; row < list->RowCount(); ++row)
            names << list->Grid()->Rows().Value(row, QStringLiteral("PlanJob")).toString();
        // Sorted, so the tests compare a page's content rather than its display order.
        names.sort();
        return names;
    }
    // Only visible tabs count, so a hidden Monday page drops out of the captions.
    QStringList Captions() const {
        QStringList captions;
        for (int page = 0; page < FFrame->PageControl1->count(); ++page)
            if (FFrame->PageControl1->isTabVisible(page)) captions << FFrame->PageControl1->tabText(page);
        return captions;
    }
    QList<QStringList> ShownPages() const {
        QList<QStringList> pages;
        for (int page = 0; page < FFrame->PageControl1->count(); ++page)
            if (FFrame->PageControl1->isTabVisible(page)) pages << Names(page);
        return pages;
    }
    // References default to null; the new id is read back as max(IDJob), which relies on ids
    // growing with each insert.
    int AddJob(QDate date, const QString& text, QVariant place = {}, QVariant customer = {}, QVariant project = {},
               int completed = 0) {
        FHome->Data().ExecSQL("insert into Job (JobDate, PlanJob, FIDJobPlace, FidCustomer, FidProject, Completed) "
                              "values (?, ?, ?, ?, ?, ?)",
                              {DateToDays(date), text, place, customer, project, completed});
        return FHome->Data().SelectValue("select max(IDJob) from Job").toInt();
    }

    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TFrameListJobs> FFrame;
    QList<TBroadcast> FBroadcasts;
};

void TestFrameListJobs::init() {
    FHome = std::make_unique<TTestHome>();
    TdmMain& data = FHome->Data();
    data.ExecSQL("insert into JobPlace (NameJobPlace) values ('Офис'), ('Дом')");
    data.ExecSQL("insert into Customer (NameCustomer) values ('Альфа'), ('Бета')");
    data.ExecSQL("insert into Project (NameProject) values ('Сайт')");
    AddJob(March(5), "Отчет за квартал", 1, 1, 1);
    AddJob(March(5), "Звонок клиенту", 2, 2);
    AddJob(March(5), "Письмо партнеру", {}, {}, {}, 1);
    AddJob(March(4), "Вчерашнее дело");
    AddJob(March(6), "Завтрашнее дело");
    AddJob(March(7), "Воскресное дело");
    AddJob(March(8), "Понедельничное дело");
    AddJob(QDate(2027, 2, 26), "Прошлая неделя");
    AddJob(March(3), "Среднее дело");
    FBroadcasts.clear();
    // As the main window does: every job change reaches its view.
    SetBroadcastHook([this](int message, long long w, long long l) {
        FBroadcasts << TBroadcast{message, w, l};
        // Broadcasts can arrive when no frame exists, before Show or after cleanup resets it.
        if (FFrame) FFrame->HandleMessage(message, w, l);
    });
}

void TestFrameListJobs::cleanup() {
    // The frame goes before the hook and the home, and the fixed clock is reset for the next test.
    FFrame.reset();
    SetBroadcastHook(nullptr);
    TClock::Reset();
    FHome.reset();
}

void TestFrameListJobs::pages_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<QStringList>>("pages");
    // On Friday 5 March: yesterday is 4 March, today lists its two open jobs (Письмо партнеру is
    // completed), tomorrow is 6, the Monday page is 8 and the week page holds Sunday 7.
    QTest::newRow("Friday: next Monday, and the week is its Sunday")
        << March(5) << true << QStringList{"Вчера", "Сегодня", "Завтра", "Понедельник", "Неделя"}
        << QList<QStringList>{{"Вчерашнее дело"}, {"Звонок клиенту", "Отчет за квартал"}, {"Завтрашнее дело"},
                              {"Понедельничное дело"}, {"Воскресное дело"}};
    // On Wednesday 3 March: 2 March has no jobs, tomorrow is 4 March, no Monday page shows, and
    // the week page spans 5 to 7 March.
    QTest::newRow("Wednesday: no Monday, the week from Friday to Sunday")
        << March(3) << true << QStringList{"Вчера", "Сегодня", "Завтра", "Неделя"}
        << QList<QStringList>{{},
                              {"Среднее дело"},
                              {"Вчерашнее дело"},
                              {"Воскресное дело", "Завтрашнее дело", "Звонок клиенту", "Отчет за квартал"}};
    // Unticked, the pages are the weeks around 1..7 March: 26 February falls in the previous one
    // and 8 March in the next; the completed job stays out.
    QTest::newRow("the week chosen, 1 to 7 March, with the weeks around it")
        << March(5) << false << QStringList{"Предыдущий", "Текущий", "Следующий"}
        << QList<QStringList>{{"Прошлая неделя"},
                              {"Воскресное дело", "Вчерашнее дело", "Завтрашнее дело", "Звонок клиенту",
                               "Отчет за квартал", "Среднее дело"},
                              {"Понедельничное дело"}};
}

void TestFrameListJobs::pages() {
    QFETCH(QDate, today);
    QFETCH(bool, relative);
    TFrameListJobs& frame = Show(today);
    // The start picker stays disabled while the relative pages are on.
    QVERIFY(!frame.DateTimePickerStart->isEnabled());
    // Page 1, "Сегодня", is current after Show.
    QCOMPARE(frame.PageControl1->currentIndex(), 1);
    // The pickers start on this week, so unticking "Сегодня" lists it.
    QCOMPARE(frame.DateTimePickerStart->date(), March(1));
    QCOMPARE(frame.DateTimePickerEnd->date(), March(7));
    // A click unticks CheckBoxToDay and switches to the picker period.
    if (!relative) QTest::mouseClick(frame.CheckBoxToDay, Qt::LeftButton);
    QCOMPARE(frame.DateTimePickerStart->isEnabled(), !relative);
    QTEST(Captions(), "captions");
    QTEST(ShownPages(), "pages");
    QVERIFY(frame.FilterApplied());
    // As the main window gives its view the focus.
    frame.GetGrid()->clearFocus();
    frame.setFocus();
    // Focus given to the frame passes on to its grid.
    QCOMPARE(QApplication::focusWidget(), frame.GetGrid());
    // Ticked again, the relative pages come back.
    if (!relative) {
        QTest::mouseClick(frame.CheckBoxToDay, Qt::LeftButton);
        QCOMPARE(Captions(), (QStringList{"Вчера", "Сегодня", "Завтра", "Понедельник", "Неделя"}));
    }
}

void TestFrameListJobs::filtersNarrowEveryPage_data() {
    QTest::addColumn<QString>("how");
    // today is the expected content of page 1, and elsewhere the total of pages 0, 2, 3 and 4.
    QTest::addColumn<QStringList>("today");
    QTest::addColumn<int>("elsewhere");
    const QStringList open{"Звонок клиенту", "Отчет за квартал"};
    // With no filter, each of 4, 6, 7 and 8 March lists one open job, four in all outside today.
    QTest::newRow("nothing chosen: open jobs") << "" << open << 4;
    // No job outside 5 March has a place, customer or project, so those filters leave the other
    // pages empty.
    QTest::newRow("place Дом ticked") << "place" << QStringList{"Звонок клиенту"} << 0;
    QTest::newRow("customer Альфа from the drop-down") << "customer" << QStringList{"Отчет за квартал"} << 0;
    QTest::newRow("customer Бета from the list (F4)") << "customer list" << QStringList{"Звонок клиенту"} << 0;
    QTest::newRow("customer chosen, then cleared (Ctrl+Del)") << "customer cleared" << open << 4;
    QTest::newRow("project Сайт") << "project" << QStringList{"Отчет за квартал"} << 0;
    // A click greys "Завершенные" (every state), a second one ticks it.
    QTest::newRow("completed greyed: every state")
        << "completed" << QStringList{"Звонок клиенту", "Отчет за квартал", "Письмо партнеру"} << 4;
    QTest::newRow("completed ticked") << "completed twice" << QStringList{"Письмо партнеру"} << 0;
    QTest::newRow("name typed, Enter") << "name" << QStringList{"Звонок клиенту"} << 0;
}

void TestFrameListJobs::filtersNarrowEveryPage() {
    QFETCH(QString, how);
    TFrameListJobs& frame = Show();
    QComboBox* customer = frame.DBLookupComboboxEhCustomer->Combo;
    if (how == "place") {
        frame.CheckListBoxPlace->setFocus();
        frame.CheckListBoxPlace->setCurrentItem(frame.CheckListBoxPlace->findItems("Дом", Qt::MatchExactly).value(0));
        QTest::keyClick(frame.CheckListBoxPlace, Qt::Key_Space);
    } else if (how == "customer" || how == "customer cleared") {
        customer->setFocus();
        // Down picks the first customer, Альфа, and the filter applies at once, before any
        // clearing.
        QTest::keyClick(customer, Qt::Key_Down);
        QCOMPARE(Names(1), QStringList{"Отчет за квартал"});
        // Ctrl+Del empties the customer box, which lifts that filter.
        if (how == "customer cleared") QTest::keyClick(customer, Qt::Key_Delete, Qt::ControlModifier);
    } else if (how == "customer list") {
        customer->setFocus();
        // The chooser handler is set up before F4 opens the list; it makes customer 2 current and
        // confirms it with Return.
        WhenModal<TFormBaseList>([](TFormBaseList& chooser) {
            chooser.Frame()->LocateId(2);
            QTest::keyClick(chooser.Frame()->GetGrid(), Qt::Key_Return);
        });
        QTest::keyClick(customer, Qt::Key_F4);
        QCOMPARE(frame.DBLookupComboboxEhCustomer->Id(), 2);
    } else if (how == "project") {
        frame.DBLookupComboboxEhProject->Combo->setFocus();
        QTest::keyClick(frame.DBLookupComboboxEhProject->Combo, Qt::Key_Down);
    } else if (how.startsWith("completed")) {
        // A click on CheckBoxComplited first greys it (any state), and a second click ticks it
        // (completed only).
        QTest::mouseClick(frame.CheckBoxComplited, Qt::LeftButton);
        if (how == "completed twice") QTest::mouseClick(frame.CheckBoxComplited, Qt::LeftButton);
    } else if (how == "name") {
        // The name field opens empty: no condition, every name.
        QCOMPARE(frame.EditFiltr->text(), QString());
        frame.EditFiltr->setFocus();
        frame.EditFiltr->selectAll();
        TypeText(frame.EditFiltr, "*ЗВОН*");
        // Typed text waits for Enter.
        QCOMPARE(Names(1).size(), 2);
        QTest::keyClick(frame.EditFiltr, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), frame.GetGrid());
    }
    QTEST(Names(1), "today");
    int elsewhere = 0;
    // On Friday these pages are yesterday, tomorrow, Monday and the week.
    for (int page : {0, 2, 3, 4}) elsewhere += Names(page).size();
    QTEST(elsewhere, "elsewhere");
    // No prompt of any kind may appear for these filters.
    QVERIFY(FHome->Prompt.All.isEmpty());
}

void TestFrameListJobs::nameRule_data() {
    QTest::addColumn<QString>("text");
    // refused means the too-short message is shown and the filter is not applied.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("today");
    const QStringList open{"Звонок клиенту", "Отчет за квартал", "План на 100%"};
    // Without the stars only two letters are left, so the pattern is refused and the open list,
    // with the added job, stays.
    QTest::newRow("two letters between stars") << "*от*" << true << open;
    QTest::newRow("one letter") << "з" << true << open;
    QTest::newRow("three letters between stars") << "*отч*" << false << QStringList{"Отчет за квартал"};
    // Without stars the pattern must match the whole text, and no job is just "отч".
    QTest::newRow("three letters, no stars: the whole text") << "отч" << false << QStringList{};
    QTest::newRow("stars only: no filter") << "***" << false << open;
    QTest::newRow("empty: no filter") << "" << false << open;
    QTest::newRow("a percent sign is itself") << "*100%*" << false << QStringList{"План на 100%"};
    // No text contains "на%": "План на 100%" has a space and digits after "на".
    QTest::newRow("and no wildcard") << "*на%*" << false << QStringList{};
    // The underscore is literal, and "100" does not contain "1_0".
    QTest::newRow("so is an underscore") << "*1_0*" << false << QStringList{};
    QTest::newRow("and a quote") << "*'%_*" << false << QStringList{};
}

void TestFrameListJobs::nameRule() {
    QFETCH(QString, text);
    // Added before Show, so today opens with three open jobs.
    AddJob(March(5), "План на 100%");
    TFrameListJobs& frame = Show();
    frame.EditFiltr->setFocus();
    frame.EditFiltr->selectAll();
    // Backspace after selecting all empties the field before typing.
    QTest::keyClick(frame.EditFiltr, Qt::Key_Backspace);
    TypeText(frame.EditFiltr, text);
    QTest::keyClick(frame.EditFiltr, Qt::Key_Return);
    QFETCH(bool, refused);
    const QString tooShort = "Введенный для поиска текст должен содержать как минимум 3 символа";
    QCOMPARE(FHome->Prompt.Messages, refused ? QStringList{tooShort} : QStringList{});
    QCOMPARE(frame.FilterApplied(), !refused);
    QTEST(Names(1), "today");
    if (refused) {
        // A change elsewhere reloads the lists as they are and asks nothing.
        const int id = AddJob(March(5), "Новое дело");
        BroadcastToForms(WM_JOB_CHANGED, id, CHANGE_CREATED);
        // The new job shows, and no second message appears: the reload does not re-check the
        // refused text.
        QCOMPARE(FHome->Prompt.Messages.size(), 1);
        QCOMPARE(Names(1).size(), 4);
        // "Х" puts the filter back to none and applies it.
        QTest::mouseClick(frame.BitBtnEraseFiltr, Qt::LeftButton);
        QCOMPARE(frame.EditFiltr->text(), QString());
        QVERIFY(frame.FilterApplied());
    }
}

void TestFrameListJobs::movingTheStartPastTheEnd() {
    TFrameListJobs& frame = Show();
    QTest::mouseClick(frame.CheckBoxToDay, Qt::LeftButton);
    // Moving the start past the end, 7 March, pushes the end to 16 March.
    frame.DateTimePickerStart->setDate(March(9));
    QCOMPARE(frame.DateTimePickerEnd->date(), March(16));
    QCOMPARE(Names(1), QStringList{});
    // The page before 9..16 March lists all seven open jobs of 3 to 8 March.
    QCOMPARE(Names(0).size(), 7);
    frame.DateTimePickerEnd->setDate(March(5));
    // An end before the start, 9 March, pulls the start to 4 March, leaving 4 and 5 March on page
    // 1.
    QCOMPARE(frame.DateTimePickerStart->date(), March(4));
    QCOMPARE(Names(1), (QStringList{"Вчерашнее дело", "Звонок клиенту", "Отчет за квартал"}));
}

void TestFrameListJobs::refreshesOnChanges_data() {
    QTest::addColumn<int>("message");
    QTest::newRow("a job changed") << int(WM_JOB_CHANGED);
    QTest::newRow("a task changed") << int(WM_TASK_CHANGED);
}

void TestFrameListJobs::refreshesOnChanges() {
    QFETCH(int, message);
    TFrameListJobs& frame = Show();
    // Job 2 is made current to show that the reload keeps it.
    frame.LocateId(2);
    // The tomorrow page is read now, so it is loaded with the old data.
    QCOMPARE(Names(2), QStringList{"Завтрашнее дело"});
    QCOMPARE(Names(1).size(), 2);
    const int id = AddJob(March(5), "Новое дело");
    AddJob(March(6), "Ещё дело на завтра");
    // These changes go straight to the database and broadcast nothing.
    FHome->Data().ExecSQL("update Job set PlanJob='Отчет за год' where IDJob=1");
    // Messages of others leave the lists alone.
    frame.HandleMessage(WM_MINUTE_TICK, 0, 0);
    QCOMPARE(Names(1).size(), 2);
    // Either message reloads the shown page with all three changes.
    frame.HandleMessage(message, id, CHANGE_CREATED);
    QCOMPARE(Names(1), (QStringList{"Звонок клиенту", "Новое дело", "Отчет за год"}));
    QCOMPARE(frame.GetCurrentId(), 2);
    // The other pages catch up when shown.
    QCOMPARE(Names(2), (QStringList{"Ещё дело на завтра", "Завтрашнее дело"}));
    QVERIFY(FHome->Prompt.All.isEmpty());
}

void TestFrameListJobs::aDeletedCustomerIsNoLongerAFilter() {
    TFrameListJobs& frame = Show();
    QComboBox* customer = frame.DBLookupComboboxEhCustomer->Combo;
    customer->setFocus();
    QTest::keyClick(customer, Qt::Key_Down);
    QCOMPARE(Names(1), QStringList{"Отчет за квартал"});
    // The customer row is deleted first; the broadcast then resets the box to 0, and page 1 lists
    // both open jobs again.
    FHome->Data().ExecSQL("delete from Customer where IDCustomer=1");
    frame.HandleMessage(WM_CUSTOMER_CHANGED, 1, 0);
    QCOMPARE(frame.DBLookupComboboxEhCustomer->Id(), 0);
    QCOMPARE(Names(1), (QStringList{"Звонок клиенту", "Отчет за квартал"}));
}

void TestFrameListJobs::aNewDayMovesTheRelativePages() {
    TFrameListJobs& frame = Show();
    // A call on the same day leaves the pages as they were.
    frame.RefreshToday();
    QCOMPARE(Names(1), (QStringList{"Звонок клиенту", "Отчет за квартал"}));
    // Just after midnight on 6 March, "Сегодня" moves to the next day.
    TClock::SetNow(DateToDays(March(6)) + 0.01);
    frame.RefreshToday();
    QCOMPARE(Names(1), QStringList{"Завтрашнее дело"});
    QCOMPARE(Captions(), (QStringList{"Вчера", "Сегодня", "Завтра", "Понедельник", "Неделя"}));
    // A chosen period stays where it is.
    QTest::mouseClick(frame.CheckBoxToDay, Qt::LeftButton);
    TClock::SetNow(DateToDays(March(9)));
    frame.RefreshToday();
    frame.Refresh();
    // The chosen week 1..7 March still lists its six open jobs although the clock is at 9 March.
    QCOMPARE(Names(1).size(), 6);
}

void TestFrameListJobs::deletingThreeSelectedJobsAsksOnceAndBroadcastsOnce() {
    TFrameListJobs& frame = Show();
    // Greyed, the check box lets page 1 include the completed job, three rows in all.
    QTest::mouseClick(frame.CheckBoxComplited, Qt::LeftButton);
    QCOMPARE(Names(1).size(), 3);
    QTreeView* view = frame.CurrentList()->Grid()->View();
    const int column = frame.CurrentList()->Grid()->Rows().ColumnIndex("PlanJob");
    view->setFocus();
    // A click on row 0 and a shift-click on row 2 select the three rows of 5 March.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, column)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(view->model()->index(2, column)).center());
    QCOMPARE(frame.CurrentList()->Grid()->SelectedRows().size(), 3);
    // Earlier broadcasts are dropped, so only the deletion is counted.
    FBroadcasts.clear();
    FHome->Prompt.Answers.push_back(TMsgButton::Yes);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(FHome->Prompt.Questions, QStringList{"Вы действительно хотите удалить 3 записи?"});
    QCOMPARE(FHome->Prompt.Defaults, QList<TMsgButton>{TMsgButton::No});
    // All three jobs of 5 March are gone, and six of the nine remain.
    QCOMPARE(FHome->Data().SelectValue("select count(*) from Job where JobDate=?", {DateToDays(March(5))}).toInt(), 0);
    QCOMPARE(FHome->Data().SelectValue("select count(*) from Job").toInt(), 6);
    QList<TBroadcast> jobChanges;
    for (const TBroadcast& b : FBroadcasts)
        if (b.Message == WM_JOB_CHANGED) jobChanges << b;
    // One broadcast with id 0 covers the three deletions.
    QCOMPARE(jobChanges, (QList<TBroadcast>{{WM_JOB_CHANGED, 0, CHANGE_DELETED}}));
    // The broadcast came back to the view, which reloaded.
    QVERIFY(Names(1).isEmpty());
    QCOMPARE(Names(2), QStringList{"Завтрашнее дело"});
}

QTEST_MAIN(TestFrameListJobs)
#include "tst_framelistjobs.moc"
