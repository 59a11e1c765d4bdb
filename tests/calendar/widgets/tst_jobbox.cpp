#include <QtTest>

#include "ColumnTestHome.h"
#include "storage/TimeHelpers.h"

class TestJobBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dragStoresNewStart_data();
    void dragStoresNewStart();
    void dragToAnotherDay();
    void refusedDragPutsTheBoxBack_data();
    void refusedDragPutsTheBoxBack();
    void stretchBottomChangesLongerTime_data();
    void stretchBottomChangesLongerTime();
    void squareCyclesStartKind_data();
    void squareCyclesStartKind();
    void quickClicksOnTheSquareCountTwice();
    void checkCompletesJob_data();
    void checkCompletesJob();
    void editingFromTheBoxLeavesTheBoxAlone();
};

namespace {

// "H:MM" of a stored time, "~" appended for an approximate start; "-" for none.
QString StartText(const TJob& job) {
    if (job.TimePlanStart <= 0) return QStringLiteral("-");
    return FormatClock(job.TimePlanStart) + (job.TimePlanStartisPlan ? QStringLiteral("~") : QString());
}

} // namespace

void TestJobBox::dragStoresNewStart_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("start");

    // The box follows the pointer in 5-minute steps of 5 pixels while more than a step remains.
    QTest::newRow("down") << "1 @9:00 plan=1:00" << 0 << 23 << "09:20";
    QTest::newRow("up") << "1 @9:00 ~ plan=1:00" << 0 << -12 << "08:50~";
    QTest::newRow("far down") << "1 @9:00 plan=1:00" << 0 << 190 << "12:05";
    QTest::newRow("untimed job gets an approximate start") << "1 plan=1:00" << 0 << 31 << "08:30~";
    QTest::newRow("sideways by less than a step keeps the start") << "1 @9:00 plan=1:00" << 20 << -5 << "09:00";
    QTest::newRow("fast up past the top of the day") << "1 @0:10 plan=0:30" << 0 << -23 << "00:05";
}

void TestJobBox::dragStoresNewStart() {
    TColumnTestHome test;
    QFETCH(QString, job);
    const int id = test.StoreJob(job);
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);
    const QPoint from = box->geometry().center();
    QFETCH(int, dx);
    QFETCH(int, dy);
    const QPoint to = from + QPoint(dx, dy);

    PressBox(box, from);
    // Small moves first, as a hand does: the drag begins once the pointer passed the threshold.
    MoveBox(box, (from + to) / 2);
    MoveBox(box, to);
    ReleaseBox(box, to);

    QFETCH(QString, start);
    QCOMPARE(StartText(test.Stored(id)), start);
    QCOMPARE(box->y(), MinuteOfDay(test.Stored(id).TimePlanStart));
}

void TestJobBox::dragToAnotherDay() {
    TColumnTestHome test(2);
    const int id = test.StoreJob("1 @9:00 plan=1:00");
    test.Column(0).Reload();
    TJobBox* box = test.Column(0).BoxOfJob(id);
    const QPoint from = box->geometry().center();
    const QPoint to = from + QPoint(300, 62);

    PressBox(box, from);
    MoveBox(box, from + QPoint(150, 30));
    MoveBox(box, to);
    ReleaseBox(box, to);

    const TJob stored = test.Stored(id);
    QCOMPARE(stored.JobDate, kTestDay + 1);
    QCOMPARE(StartText(stored), QStringLiteral("10:00"));
    QCOMPARE(test.Column(0).BoxCount(), 0);
    QCOMPARE(test.Column(1).BoxOfJob(id), box);
}

void TestJobBox::refusedDragPutsTheBoxBack_data() {
    QTest::addColumn<QPoint>("move");
    QTest::newRow("within the day") << QPoint(0, 62);
    QTest::newRow("to the next day") << QPoint(300, 62);
}

void TestJobBox::refusedDragPutsTheBoxBack() {
    TColumnTestHome test(2);
    const int id = test.StoreJob("1 @9:00 plan=1:00");
    test.Column(0).Reload();
    TJobBox* box = test.Column(0).BoxOfJob(id);
    const QPoint from = box->geometry().center();
    QFETCH(QPoint, move);
    test.data.ExecSQL("pragma query_only=1");

    PressBox(box, from);
    MoveBox(box, from + move / 2);
    MoveBox(box, from + move);
    ReleaseBox(box, from + move);

    QCOMPARE(test.home.Prompt.Errors.size(), 1);
    const TJob stored = test.Stored(id);
    QCOMPARE(stored.JobDate, kTestDay);
    QCOMPARE(StartText(stored), QStringLiteral("09:00"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(test.Column(1).BoxCount(), 0);
    TJobBox* shown = test.Column(0).BoxOfJob(id);
    QVERIFY(shown);
    QCOMPARE(shown->y(), 540);
    QCOMPARE(shown->Job().JobDate, kTestDay);
}

void TestJobBox::stretchBottomChangesLongerTime_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("fact");

    QTest::newRow("plan longer") << "1 @9:00 plan=1:00" << 30 << "01:30" << "00:00";
    QTest::newRow("spent longer") << "1 @9:00 plan=1:00 fact=1:30" << 30 << "01:00" << "02:00";
    QTest::newRow("both equal") << "1 @9:00 plan=1:00 fact=1:00" << 30 << "01:30" << "01:30";
    QTest::newRow("shorter, to the nearest step") << "1 @9:00 plan=1:00" << -22 << "00:35" << "00:00";
    QTest::newRow("never below the least height") << "1 @9:00 plan=1:00" << -80 << "00:05" << "00:00";
    QTest::newRow("a step or less changes nothing") << "1 @9:00 plan=1:00" << 5 << "01:00" << "00:00";
}

void TestJobBox::stretchBottomChangesLongerTime() {
    TColumnTestHome test;
    QFETCH(QString, job);
    const int id = test.StoreJob(job);
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);
    const QPoint from(box->geometry().center().x(), box->geometry().bottom() - 1);
    QFETCH(int, dy);
    const QPoint to = from + QPoint(0, dy);

    PressBox(box, from);
    MoveBox(box, to);
    ReleaseBox(box, to);

    const TJob stored = test.Stored(id);
    QFETCH(QString, plan);
    QCOMPARE(FormatDuration(stored.TimePlanExecution), plan);
    QFETCH(QString, fact);
    QCOMPARE(FormatDuration(stored.TimeFactExecution), fact);
    QCOMPARE(StartText(stored), QStringLiteral("09:00"));
}

void TestJobBox::squareCyclesStartKind_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<QStringList>("starts");  // stored after each click
    QTest::addColumn<QList<int>>("squares");

    QTest::newRow("no start, approximate, firm, no start")
        << "1 plan=1:00" << QStringList{"08:00~", "08:00", "-"} << QList<int>{1, 2, 0};
    QTest::newRow("spent time keeps the firm start")
        << "1 plan=1:00 fact=0:30" << QStringList{"08:00~", "08:00", "08:00"} << QList<int>{1, 2, 2};
    QTest::newRow("a plan of 0:07 is saved as 0:05")
        << "1 plan=0:07" << QStringList{"08:00~"} << QList<int>{1};
}

void TestJobBox::squareCyclesStartKind() {
    QFETCH(QStringList, starts);
    QFETCH(QList<int>, squares);
    TColumnTestHome test;
    QFETCH(QString, job);
    const int id = test.StoreJob(job);
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);
    for (int i = 0; i < starts.size(); ++i) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(StartText(test.Stored(id)), starts[i]);
        QCOMPARE(int(box->StartState()), squares[i]);
    }
    if (QTest::currentDataTag() == QLatin1String("a plan of 0:07 is saved as 0:05"))
        QCOMPARE(FormatDuration(test.Stored(id).TimePlanExecution), QStringLiteral("00:05"));
}

void TestJobBox::quickClicksOnTheSquareCountTwice() {
    TColumnTestHome test;
    const int id = test.StoreJob("1 plan=1:00");
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(int(box->StartState()), int(TJobBox::FirmStart));
    QCOMPARE(StartText(test.Stored(id)), QStringLiteral("08:00"));
}

void TestJobBox::checkCompletesJob_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("fact");

    QTest::newRow("without spent time the plan is recorded as spent") << "1 @9:00 plan=1:00" << "01:00";
    QTest::newRow("spent time stays") << "1 @9:00 plan=1:00 fact=0:20" << "00:20";
}

void TestJobBox::checkCompletesJob() {
    TColumnTestHome test;
    QFETCH(QString, job);
    const int id = test.StoreJob(job);
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 15));

    const TJob stored = test.Stored(id);
    QVERIFY(stored.Completed);
    QVERIFY(box->CompletedMark());
    QFETCH(QString, fact);
    QCOMPARE(FormatDuration(stored.TimeFactExecution), fact);
    QCOMPARE(FormatDuration(stored.TimePlanExecution), QStringLiteral("01:00"));
}

void TestJobBox::editingFromTheBoxLeavesTheBoxAlone() {
    TColumnTestHome test;
    test.data.SetConfigNumber(QStringLiteral("datesequence"), kTestDay + 3);
    TJob series(test.data);
    series.PlanJob = QStringLiteral("Зарядка");
    series.JobDate = kTestDay;
    series.TimePlanStart = EncodeTime(9, 0);
    series.TimePlanExecution = EncodeTime(0, 30);
    series.RepeatRule.DateBegin = kTestDay;
    series.RepeatRule.KindPeriodicity = pkDaily;
    series.RepeatRule.NumDay = 1;
    series.EditSeries = true;
    QVERIFY(test.data.SaveJob(series) > 0);
    const auto copies = [&test] { return test.data.SelectValue("select count(*) from Job").toInt(); };
    const int count = copies();
    test.Column().Reload();
    const int id = test.data.SelectValue("select IDJob from Job where JobDate=?", {kTestDay}).toInt();
    TJobBox* box = test.Column().BoxOfJob(id);
    QVERIFY(box);

    // The series' properties opened and closed unsaved: the check then completes only this job.
    test.home.Prompt.Answers.push_back(TMsgButton::No);
    box->EditJob();
    box->ToggleCompleted();
    QCOMPARE(copies(), count);
    QVERIFY(test.Stored(id).Completed);

    // A save from the editor moves the job away and the column frees its box; the editor goes on.
    test.home.Prompt.Answers.push_back(TMsgButton::Yes);
    test.home.Prompt.Editor = [&test](TCustomObject& object) {
        auto& job = static_cast<TJob&>(object);
        job.JobDate = kTestDay + 1;
        test.data.SaveJob(job);
        BroadcastToForms(WM_JOB_CHANGED, job.ID, CHANGE_SAVED);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        job.PlanJob = QStringLiteral("Зарядка утром");
        test.data.SaveJob(job);
        return true;
    };
    box->EditJob();
    QVERIFY(!test.Column().BoxOfJob(id));
    QCOMPARE(test.Stored(id).JobDate, kTestDay + 1);
    QCOMPARE(test.Stored(id).PlanJob, QStringLiteral("Зарядка утром"));
}

QTEST_MAIN(TestJobBox)
#include "tst_jobbox.moc"
