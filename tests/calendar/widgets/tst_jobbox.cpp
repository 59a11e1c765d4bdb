/*
 * Drives one job box in a test column and checks what reaches the stored job: drags to a new start
 * with rounding to 5-minute steps at several scales, the stretch grip around the drawn bottom
 * edge, stretching, how the title text is fitted, a drag into the next day's column, a refused
 * save, the start-kind square, the completion check and editing from the box. Most cases store a
 * job from a short text, reload the column, look up its box, drive it with press, move and release
 * helpers, and then read the job back and compare it as text. At the column's default scale a
 * pixel stands for a minute, which is what the expected times assume.
 */
#include <QtTest>

#include <QFontInfo>
#include <QFontMetrics>

#include "ColumnTestHome.h"
#include "calendar/TimeScale.h"
#include "calendar/widgets/JobBoxPainter.h"
#include "storage/TimeHelpers.h"

class TestJobBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dragStoresNewStart_data();
    void dragStoresNewStart();
    void dragMovesByTheDistance_data();
    void dragMovesByTheDistance();
    void stretchGripLiesAroundTheDrawnEdge_data();
    void stretchGripLiesAroundTheDrawnEdge();
    void textFitsTheBoxWhole_data();
    void textFitsTheBoxWhole();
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
    // A start of zero or less counts as no start and shows as "-".
    if (job.TimePlanStart <= 0) return QStringLiteral("-");
    return FormatClock(job.TimePlanStart) + (job.TimePlanStartisPlan ? QStringLiteral("~") : QString());
}

} // namespace

void TestJobBox::dragStoresNewStart_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("start");

    // The box moves by the distance dragged (a pixel a minute) to the nearest 5 minutes.
    QTest::newRow("down") << "1 @9:00 plan=1:00" << 0 << 23 << "09:25";
    // 9:00 less 12 minutes is 8:48, rounded to 8:50; the approximate mark stays.
    QTest::newRow("up") << "1 @9:00 ~ plan=1:00" << 0 << -12 << "08:50~";
    // 190 minutes after 9:00 is 12:10, already on a step.
    QTest::newRow("far down") << "1 @9:00 plan=1:00" << 0 << 190 << "12:10";
    // The untimed box stands at 08:00, so 31 pixels give 08:31, rounded to 08:30, stored as an
    // approximate start.
    QTest::newRow("untimed job gets an approximate start") << "1 plan=1:00" << 0 << 31 << "08:30~";
    // The 20 pixels sideways only pass the drag threshold; 8:58 rounds back to 9:00.
    QTest::newRow("sideways by less than half a step keeps the start") << "1 @9:00 plan=1:00" << 20 << -2 << "09:00";
    // Exactly five pixels up is one whole step.
    QTest::newRow("one whole step") << "1 @9:00 plan=1:00" << 20 << -5 << "08:55";
    // 0:10 less 23 minutes would be before midnight; the stored start is 00:05, the first step
    // above zero that StartText still shows as a time.
    QTest::newRow("fast up past the top of the day") << "1 @0:10 plan=0:30" << 0 << -23 << "00:05";
}

void TestJobBox::dragStoresNewStart() {
    TColumnTestHome test;
    QFETCH(QString, job);
    const int id = test.StoreJob(job);
    // The column builds boxes on reload, so a job stored afterwards has no box until then.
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
    // At a pixel a minute the box's top equals the stored minute of day, so the box snapped to the
    // rounded start rather than staying where it was dropped.
    QCOMPARE(box->y(), MinuteOfDay(test.Stored(id).TimePlanStart));
}

void TestJobBox::dragMovesByTheDistance_data() {
    QTest::addColumn<int>("pixelsPerDay");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("start");

    // 1.6 pixels a minute: a 5-minute step is 8 pixels, half an hour 48.
    QTest::newRow("48 px: half an hour") << 2304 << 48 << "09:30";
    QTest::newRow("96 px: an hour") << 2304 << 96 << "10:00";
    QTest::newRow("48 px up") << 2304 << -48 << "08:30";
    // 7 pixels are 4.4 minutes, nearer 5 than 0.
    QTest::newRow("7 px: nearer the next step") << 2304 << 7 << "09:05";
    // 3 pixels are 1.9 minutes, nearer 0.
    QTest::newRow("3 px: nearer no step") << 2304 << 3 << "09:00";
    // 53 pixels are 33.1 minutes, rounded to 35.
    QTest::newRow("53 px: 33 minutes") << 2304 << 53 << "09:35";
    // At 2880 pixels a day, 61 pixels are 30.5 minutes, rounded to 30.
    QTest::newRow("2 px a minute, 61 px") << 2880 << 61 << "09:30";
}

void TestJobBox::dragMovesByTheDistance() {
    TColumnTestHome test;
    QFETCH(int, pixelsPerDay);
    // The scale is set before the reload so the box is placed at that scale.
    test.Column().SetPixelsPerDay(pixelsPerDay);
    const int id = test.StoreJob("1 @9:00 plan=1:00");
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);
    const QPoint from = box->geometry().center();
    QFETCH(int, dy);
    // Sideways too, so that even a short move passes the drag threshold; then in small moves.
    const QPoint to = from + QPoint(20, dy);
    PressBox(box, from);
    // Six equal moves from the press point to the target.
    for (int part = 1; part <= 6; ++part) MoveBox(box, from + (to - from) * part / 6);
    ReleaseBox(box, to);

    QFETCH(QString, start);
    QCOMPARE(StartText(test.Stored(id)), start);
    // The box's top must be the stored start converted at the same scale.
    QCOMPARE(box->y(), TTimeScale(pixelsPerDay).TimeToPixels(test.Stored(id).TimePlanStart));
}

void TestJobBox::stretchGripLiesAroundTheDrawnEdge_data() {
    QTest::addColumn<int>("offset");  // rows from the drawn bottom edge, down positive
    QTest::addColumn<bool>("stretches");

    // The grip spans four rows above the drawn edge down to three below it; five rows above is
    // already the body.
    QTest::newRow("5 rows inside: the body") << -5 << false;
    QTest::newRow("4 rows inside") << -4 << true;
    QTest::newRow("3 rows inside") << -3 << true;
    QTest::newRow("1 row inside") << -1 << true;
    QTest::newRow("on the edge") << 0 << true;
    QTest::newRow("in the shadow below") << 2 << true;
    QTest::newRow("the box's last row") << 3 << true;
    QTest::newRow("the middle: the body") << -29 << false;
}

void TestJobBox::stretchGripLiesAroundTheDrawnEdge() {
    TColumnTestHome test;
    const int id = test.StoreJob("1 @9:00 plan=1:00");
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);
    QFETCH(int, offset);
    const QPoint local(box->width() / 2, TJobBox::BottomEdgeOf(box->height()) + offset);
    // The point must lie inside the box, or the hover and press would go to another widget.
    QVERIFY(box->rect().contains(local));

    QTest::mouseMove(box, local);
    QFETCH(bool, stretches);
    // Hovering alone switches the cursor: vertical resize over the grip, arrow over the body.
    QCOMPARE(box->cursor().shape(), stretches ? Qt::SizeVerCursor : Qt::ArrowCursor);

    const QPoint from = box->mapTo(box->window(), local);
    // Thirty rows down: a stretch keeps 9:00 and makes the plan 1:30, a press on the body drags
    // the box to 9:30 and keeps 1:00.
    const QPoint to = from + QPoint(0, 30);
    PressBox(box, from);
    MoveBox(box, from + QPoint(0, 15));
    MoveBox(box, to);
    ReleaseBox(box, to);

    const TJob stored = test.Stored(id);
    QCOMPARE(StartText(stored), stretches ? QStringLiteral("09:00") : QStringLiteral("09:30"));
    QCOMPARE(FormatDuration(stored.TimePlanExecution), stretches ? QStringLiteral("01:30") : QStringLiteral("01:00"));
}

void TestJobBox::textFitsTheBoxWhole_data() {
    QTest::addColumn<int>("pixelsPerDay");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("legible");  // some of the title must show

    // A 20-minute job at the scale of 12 hours a screen, on screens of several heights.
    for (const int screen : {600, 768, 800, 1000, 1080, 1200})
        QTest::addRow("20 minutes, 12 hours on %d px", screen) << TTimeScale::PixelsPerDayFor(screen, 12) << 20 << 150 << true;
    QTest::newRow("an hour, narrow") << 1440 << 60 << 70 << true;
    QTest::newRow("an hour, wide") << 1440 << 60 << 300 << true;
    QTest::newRow("two hours") << 1440 << 120 << 150 << true;
    // At 1440 pixels a day five minutes are five pixels, too low for a line, so only the font and
    // the area are checked.
    QTest::newRow("5 minutes: too short for a line") << 1440 << 5 << 150 << false;
}

void TestJobBox::textFitsTheBoxWhole() {
    TColumnTestHome test;
    QFETCH(int, pixelsPerDay);
    QFETCH(int, minutes);
    QFETCH(int, width);
    test.Column().SetPixelsPerDay(pixelsPerDay);
    test.Column().resize(width, test.Column().height());
    TJob job(test.data);
    job.JobDate = kTestDay;
    // A long title and a description, so the text has to be cut in most boxes.
    job.PlanJob = QStringLiteral("Позвонить в банк насчёт продления кредитной линии");
    job.PlanJobDescription = QStringLiteral("узнать ставку");
    job.TimePlanStart = EncodeTime(9, 0);
    job.TimePlanExecution = minutes * kOneMinute;
    const int id = job.Save();
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);
    QVERIFY(box);

    const TJobBoxTextFit fit = TJobBoxPainter::TextOf(*box);
    const QFontMetrics metrics(fit.Font);
    // However small the box, the font never falls below 8 pixels.
    QVERIFY(QFontInfo(fit.Font).pixelSize() >= 8);
    QFETCH(bool, legible);
    if (legible) {
        QVERIFY(!fit.Lines.isEmpty());
        QString first = fit.Lines.first();
        // A trailing ellipsis (U+2026) is removed so that the rest must be a prefix of the title.
        if (first.endsWith(QChar(0x2026))) first.chop(1);
        QVERIFY2(!first.isEmpty() && job.PlanJob.startsWith(first), qPrintable(fit.Lines.first()));
    }
    if (fit.Lines.isEmpty()) return;
    // Inside the frame: right of the start square, left of the bars, above the drawn bottom edge.
    QVERIFY(fit.Area.left() >= 10);
    QVERIFY(fit.Area.right() < box->width() - 14);
    QVERIFY(fit.Area.top() >= 1);
    // Bottom of the last line: area top plus one spacing per further line plus a full line height,
    // e.g. 2 + 2 × 14 + 15 = 45 for three lines; it must not reach below the drawn edge.
    const int lastBottom = fit.Area.top() + (fit.Lines.size() - 1) * fit.LineSpacing + metrics.height();
    QVERIFY2(lastBottom <= TJobBox::BottomEdgeOf(box->height()), qPrintable(QString::number(lastBottom)));
    for (const QString& line : fit.Lines) QVERIFY2(metrics.horizontalAdvance(line) <= fit.Area.width(), qPrintable(line));
    // Whatever is left out is marked.
    const QString shown = fit.Lines.join(QLatin1Char(' '));
    // The whole text is the title, " План: " and the description; when less is shown, the last
    // line must end in an ellipsis.
    if (shown.size() < (job.PlanJob + QStringLiteral(" План: ") + job.PlanJobDescription).size())
        QVERIFY2(fit.Lines.last().endsWith(QChar(0x2026)), qPrintable(fit.Lines.last()));
}

void TestJobBox::dragToAnotherDay() {
    TColumnTestHome test(2);
    const int id = test.StoreJob("1 @9:00 plan=1:00");
    test.Column(0).Reload();
    TJobBox* box = test.Column(0).BoxOfJob(id);
    const QPoint from = box->geometry().center();
    // 300 pixels right lands in the second column; 62 down is 10:02, rounded to 10:00.
    const QPoint to = from + QPoint(300, 62);

    PressBox(box, from);
    MoveBox(box, from + QPoint(150, 30));
    MoveBox(box, to);
    ReleaseBox(box, to);

    const TJob stored = test.Stored(id);
    QCOMPARE(stored.JobDate, kTestDay + 1);
    QCOMPARE(StartText(stored), QStringLiteral("10:00"));
    QCOMPARE(test.Column(0).BoxCount(), 0);
    // The same box object moves to the other column rather than being rebuilt.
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

    // The failed save is reported exactly once.
    QCOMPARE(test.home.Prompt.Errors.size(), 1);
    const TJob stored = test.Stored(id);
    QCOMPARE(stored.JobDate, kTestDay);
    QCOMPARE(StartText(stored), QStringLiteral("09:00"));
    // Runs pending deferred deletions, so a box scheduled for deletion no longer counts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(test.Column(1).BoxCount(), 0);
    TJobBox* shown = test.Column(0).BoxOfJob(id);
    QVERIFY(shown);
    // 540 is 9:00 at a pixel a minute: the box is back where it started, still holding the
    // unchanged day.
    QCOMPARE(shown->y(), 540);
    QCOMPARE(shown->Job().JobDate, kTestDay);
}

void TestJobBox::stretchBottomChangesLongerTime_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("fact");

    // The stretch lengthens the longer of plan and spent time; with no spent time that is the
    // plan.
    QTest::newRow("plan longer") << "1 @9:00 plan=1:00" << 30 << "01:30" << "00:00";
    // Spent 1:30 is longer, so it grows to 2:00 and the plan stays 1:00.
    QTest::newRow("spent longer") << "1 @9:00 plan=1:00 fact=1:30" << 30 << "01:00" << "02:00";
    // When both are equal, both grow.
    QTest::newRow("both equal") << "1 @9:00 plan=1:00 fact=1:00" << 30 << "01:30" << "01:30";
    // 60 − 22 = 38 minutes, rounded to 40.
    QTest::newRow("shorter, to the nearest step") << "1 @9:00 plan=1:00" << -22 << "00:40" << "00:00";
    // 80 minutes up would leave nothing; the length stops at one 5-minute step.
    QTest::newRow("never below the least height") << "1 @9:00 plan=1:00" << -80 << "00:05" << "00:00";
    // 62 minutes round back to 60.
    QTest::newRow("less than half a step changes nothing") << "1 @9:00 plan=1:00" << 2 << "01:00" << "00:00";
    QTest::newRow("one whole step") << "1 @9:00 plan=1:00" << 5 << "01:05" << "00:00";
}

void TestJobBox::stretchBottomChangesLongerTime() {
    TColumnTestHome test;
    QFETCH(QString, job);
    const int id = test.StoreJob(job);
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);
    // One row above the box's bottom, inside the grip.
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
    // Stretching must never move the start.
    QCOMPARE(StartText(stored), QStringLiteral("09:00"));
}

void TestJobBox::squareCyclesStartKind_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<QStringList>("starts");  // stored after each click
    QTest::addColumn<QList<int>>("squares");

    // Each click stores the start shown and the square's state: first approximate at 08:00, then
    // firm, then none.
    QTest::newRow("no start, approximate, firm, no start")
        << "1 plan=1:00" << QStringList{"08:00~", "08:00", "-"} << QList<int>{1, 2, 0};
    // With spent time the third click keeps the firm start instead of clearing it.
    QTest::newRow("spent time keeps the firm start")
        << "1 plan=1:00 fact=0:30" << QStringList{"08:00~", "08:00", "08:00"} << QList<int>{1, 2, 2};
    // The first click saves the job, and the save stores a 0:07 plan as 0:05.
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
        // Top-left corner of the box: the start square.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(StartText(test.Stored(id)), starts[i]);
        QCOMPARE(int(box->StartState()), squares[i]);
    }
    // Only this row also checks the plan's rounding.
    if (QTest::currentDataTag() == QLatin1String("a plan of 0:07 is saved as 0:05"))
        QCOMPARE(FormatDuration(test.Stored(id).TimePlanExecution), QStringLiteral("00:05"));
}

void TestJobBox::quickClicksOnTheSquareCountTwice() {
    TColumnTestHome test;
    const int id = test.StoreJob("1 plan=1:00");
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    // The double click right after the single click is taken as one more click, so the square ends
    // firm, as after two single clicks.
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(int(box->StartState()), int(TJobBox::FirmStart));
    QCOMPARE(StartText(test.Stored(id)), QStringLiteral("08:00"));
}

void TestJobBox::checkCompletesJob_data() {
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("fact");

    // Completing a job with no spent time records the plan, 1:00, as spent.
    QTest::newRow("without spent time the plan is recorded as spent") << "1 @9:00 plan=1:00" << "01:00";
    QTest::newRow("spent time stays") << "1 @9:00 plan=1:00 fact=0:20" << "00:20";
}

void TestJobBox::checkCompletesJob() {
    TColumnTestHome test;
    QFETCH(QString, job);
    const int id = test.StoreJob(job);
    test.Column().Reload();
    TJobBox* box = test.Column().BoxOfJob(id);

    // Just below the start square: the completion check.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 15));

    const TJob stored = test.Stored(id);
    QVERIFY(stored.Completed);
    QVERIFY(box->CompletedMark());
    QFETCH(QString, fact);
    QCOMPARE(FormatDuration(stored.TimeFactExecution), fact);
    // Completion never changes the plan.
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
    // Counts every Job row, so any copies the series generated again would show as a larger count.
    const auto copies = [&test] { return test.data.SelectValue("select count(*) from Job").toInt(); };
    const int count = copies();
    test.Column().Reload();
    // The series' copy on the test day.
    const int id = test.data.SelectValue("select IDJob from Job where JobDate=?", {kTestDay}).toInt();
    TJobBox* box = test.Column().BoxOfJob(id);
    QVERIFY(box);

    // The series' properties opened and closed unsaved: the check then completes only this job.
    test.home.Prompt.Answers.push_back(TMsgButton::No);
    box->EditJob();
    // After the editor was closed unsaved, the check completes this copy only and generates no
    // further copies.
    box->ToggleCompleted();
    QCOMPARE(copies(), count);
    QVERIFY(test.Stored(id).Completed);

    // A save from the editor moves the job away and the column frees its box; the editor goes on.
    test.home.Prompt.Answers.push_back(TMsgButton::Yes);
    // The editor moves the job to the next day, saves and announces it, and runs deferred
    // deletions so the column frees the box while the editor is still open; it then saves once
    // more, after which EditJob must leave the freed box alone.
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
    // The test day's column has no box for the job, and both saves reached the store.
    QVERIFY(!test.Column().BoxOfJob(id));
    QCOMPARE(test.Stored(id).JobDate, kTestDay + 1);
    QCOMPARE(test.Stored(id).PlanJob, QStringLiteral("Зарядка утром"));
}

QTEST_MAIN(TestJobBox)
#include "tst_jobbox.moc"
