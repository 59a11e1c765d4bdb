/*
 * Tests series of job copies kept by TdmMain. A horizon, the "datesequence" config value, marks
 * how far copies exist. ExtendSeriesHorizon moves it forward and fills each running series up to a
 * day. The tests also cover GenerateSeriesCopies, ExtendSeries, DeleteJobById, series-wide SaveJob
 * and GetSeriesCurrentJob. StoreSeries writes a rule and its jobs straight into the tables, and
 * Offsets reads a series back as whole days from T, so expected results are small lists of day
 * numbers. init fixes the clock at 08:00 on T and cleanup resets it; each test builds its own
 * TTestHome.
 */
#include <QtTest>

#include "model/DmMain.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/RefusingTrigger.h"
#include "support/TestEngine.h"
#include "support/TestHome.h"

// Series of job copies: the horizon, extension of a series, series-wide edits and reminders.
class TestSeries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void horizon_data();
    void horizon();
    void failedGenerationKeepsHorizon();
    void farDayGeneratesTenYearsAtMost();
    void readOnlyBaseShowsWithoutGenerating();
    void failedBatchKeepsTheBatchesBefore();
    void horizonCatchesUp_data();
    void horizonCatchesUp();
    void generatingAgainMakesNoDuplicates();
    void extendSeries_data();
    void extendSeries();
    void deletingLastFollowingCopyExtends();
    void seriesEditLeavesModifiedCopies();
    void everyCopyHasItsReminder();
    void currentJobOfSeries();
};

namespace {

const TDateTime T = EncodeDate(2026, 3, 2);  // a Monday

// A daily series stored directly: its rule and one following job on each given day offset
// ("m" after an offset marks a modified copy). Returns the rule id.
int StoreSeries(TdmMain& data, const QString& title, int begin, const QVariant& end, const QString& jobs,
                int interval = 1) {
    // Begin and end are day offsets from T. An invalid end stores DateEnd 0, which the rule
    // editing tests show to be the no-end state.
    data.ExecSQL(QStringLiteral("insert into Periodicity (DateBegin, DateEnd, NumRepeat, KindPeriodicity, NumDay, "
                                "dayOfWeek, NumMonth) values (?, ?, 0, 0, ?, 0, 0)"),
                 {T + begin, end.isValid() ? T + end.toInt() : 0.0, interval});
    // The new rule's id is taken as the highest id, which assumes ids grow with each insert.
    const int series = data.SelectValue(QStringLiteral("select max(idPeriodicity) from Periodicity")).toInt();
    for (QString job : jobs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A trailing "m" marks the copy as modified: Modified is 1 for it and null for the others.
        const bool modified = job.endsWith(QLatin1Char('m'));
        if (modified) job.chop(1);
        // Every copy gets T as JobSettingDate and the series title as PlanJob.
        data.ExecSQL(QStringLiteral("insert into Job (JobSettingDate, JobDate, PlanJob, FidPeriodicity, Modified) "
                                    "values (?, ?, ?, ?, ?)"),
                     {T, T + job.toInt(), title, series, modified ? QVariant(1) : QVariant()});
    }
    return series;
}

QList<int> Offsets(TdmMain& data, int series) {
    QList<int> offsets;
    auto rows = data.OpenSQL(QStringLiteral("select JobDate from Job where FidPeriodicity=? order by JobDate"), {series});
    // JobDate holds day values, so subtracting T gives whole day offsets, e.g. T + 3 reads as 3.
    for (; !rows->Eof(); rows->Next()) offsets << int(rows->Value(0).toDouble() - T);
    return offsets;
}

// Both ends are included: Range(0, 3) is {0, 1, 2, 3}.
QList<int> Range(int from, int to) {
    QList<int> days;
    for (int day = from; day <= to; ++day) days << day;
    return days;
}

// The lowest id is the first job written from the jobs list.
int FirstJob(TdmMain& data, int series) {
    return data.SelectValue(QStringLiteral("select min(IDJob) from Job where FidPeriodicity=?"), {series}).toInt();
}

}  // namespace

// 08:00 on T, so "today" for the series code is T.
void TestSeries::init() { TClock::SetNow(T + EncodeTime(8, 0)); }

void TestSeries::cleanup() { TClock::Reset(); }

void TestSeries::horizon_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("progress");
    QTest::addColumn<int>("horizon");
    QTest::addColumn<QList<int>>("active");
    // The horizon stands at T + 3. A day on or before it generates nothing and shows no progress.
    QTest::newRow("day before the horizon: nothing") << 1 << false << 3 << Range(0, 3);
    QTest::newRow("day at the horizon: nothing") << 3 << false << 3 << Range(0, 3);
    // Day 10 is past the horizon: progress shows, the horizon moves to T + 10, and the running
    // series gains days 4 to 10.
    QTest::newRow("day beyond: active series extended") << 10 << true << 10 << Range(0, 10);
}

void TestSeries::horizon() {
    QFETCH(int, day);
    QFETCH(bool, progress);
    QFETCH(int, horizon);
    QFETCH(QList<int>, active);
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 3);
    const int running = StoreSeries(data, QStringLiteral("Зарядка"), 0, {}, QStringLiteral("0,1,2,3"));
    // Begins at T - 5 and ends at T + 2, so it already has all its days and gains none.
    const int ended = StoreSeries(data, QStringLiteral("Курс"), -5, 2, QStringLiteral("0,1,2"));
    // A series whose copies are all modified is not extended, even with day 10 asked for.
    const int allModified = StoreSeries(data, QStringLiteral("Свои"), 0, {}, QStringLiteral("0m,1m"));
    // The 15:00 part is dropped: the horizon is stored as a bare day, T + 10.
    data.ExtendSeriesHorizon(T + day + EncodeTime(15, 0));
    QCOMPARE(home.Prompt.Progress.contains(QStringLiteral("Создание повторяющихся дел")), progress);
    QVERIFY(!home.Prompt.ProgressOpen);
    QCOMPARE(data.GetDateSequence(), T + horizon);
    QCOMPARE(Offsets(data, running), active);
    QCOMPARE(Offsets(data, ended), Range(0, 2));
    QCOMPARE(Offsets(data, allModified), Range(0, 1));
    // Every copy of the running series is unmodified and keeps the title, including the new ones;
    // the count matches the list of active days.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job where Modified is null and PlanJob='Зарядка' "
                                             "and FidPeriodicity=?"),
                              {running})
                 .toInt(),
             active.size());
}

void TestSeries::horizonCatchesUp_data() {
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QString>("jobs");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QList<int>>("offsets");
    QTest::newRow("a series ending before the new day gets its dates up to its end")
        << QVariant(5) << "0,1,2,3" << 1 << Range(0, 5);
    QTest::newRow("a copy moved ahead on its own leaves no gap")
        << QVariant() << "1,2,3,10m" << 1 << Range(1, 12);
    QTest::newRow("every other day stays in step")
        << QVariant() << "0,2" << 2 << QList<int>{0, 2, 4, 6, 8, 10, 12};
}

void TestSeries::horizonCatchesUp() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 3);
    QFETCH(QVariant, end);
    QFETCH(QString, jobs);
    QFETCH(int, interval);
    const int series = StoreSeries(data, QStringLiteral("Зарядка"), 0, end, jobs, interval);
    data.ExtendSeriesHorizon(T + 12);
    QTEST(Offsets(data, series), "offsets");
}

void TestSeries::failedGenerationKeepsHorizon() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("datesequence"), T);
    const int series = StoreSeries(data, QStringLiteral("Зарядка"), 0, {}, QStringLiteral("0"));
    const int other = StoreSeries(data, QStringLiteral("Полив"), 0, {}, QStringLiteral("0"), 2);
    // The first series' copies carry a reminder 12 hours ahead: tomorrow's falls due today. They
    // are made before the second series fails.
    data.ExecSQL(QStringLiteral("update Job set TimePlanStart=?, RemindFor=7 where FidPeriodicity=?"),
                 {EncodeTime(9, 0), series});
    // The refusing trigger rejects only "Полив" at T + 6, a day that series, with its two-day
    // step, does reach.
    AddRefusingTrigger(data, QStringLiteral("NoCopy"), QStringLiteral("before insert"), QStringLiteral("Job"),
                       QStringLiteral("нет"), QStringLiteral("new.JobDate=%1 and new.PlanJob='Полив'").arg(T + 6));
    // Loaded before the failing run, so the check below shows that the rolled-back copies'
    // reminders left the due list.
    data.LoadDueReminders();
    data.ExtendSeriesHorizon(T + 7);
    // The whole run is undone: the horizon stays at T and the first series keeps only day 0,
    // though its copies were made first.
    QCOMPARE(data.GetDateSequence(), T);
    // Nothing of the rolled-back copies stays behind in the due list.
    QVERIFY(data.Reminders().isEmpty());
    QCOMPARE(Offsets(data, series), QList<int>{0});
    QCOMPARE(Offsets(data, other), QList<int>{0});
    // No error prompt is shown for a failure of this kind.
    QVERIFY(home.Prompt.Errors.isEmpty());
    QVERIFY(!home.Prompt.ProgressOpen);
    // No transaction is left open after the rollback.
    QCOMPARE(data.TransactionLevel(), 0);

    // The next look tries again.
    DropRefusingTrigger(data, QStringLiteral("NoCopy"), QStringLiteral("Job"));
    // With the trigger gone the same call succeeds: days 0 to 7 for the first series and 0, 2, 4,
    // 6 for the other.
    data.ExtendSeriesHorizon(T + 7);
    QCOMPARE(data.GetDateSequence(), T + 7);
    QCOMPARE(Offsets(data, series), Range(0, 7));
    QCOMPARE(Offsets(data, other), (QList<int>{0, 2, 4, 6}));
}

void TestSeries::farDayGeneratesTenYearsAtMost() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("datesequence"), T);
    const int series = StoreSeries(data, QStringLiteral("Зарядка"), 0, {}, QStringLiteral("0"));
    // Ten years after T, which is the value HorizonLimit gives while the clock is at T.
    const TDateTime limit = EncodeDate(2036, 3, 2);
    QCOMPARE(TdmMain::HorizonLimit(), limit);
    // Returns true although the day is far past the limit; the horizon stops at the limit.
    QVERIFY(data.ExtendSeriesHorizon(EncodeDate(2100, 6, 1)));
    QCOMPARE(data.GetDateSequence(), limit);
    // Later days are shown without generating anything more.
    QVERIFY(data.ExtendSeriesHorizon(EncodeDate(9999, 12, 31)));
    QCOMPARE(data.GetDateSequence(), limit);
    auto dates = data.OpenSQL(QStringLiteral("select count(*), count(distinct JobDate), max(JobDate) from Job "
                                             "where FidPeriodicity=?"),
                              {series});
    // One copy per day from T through the limit inclusive, with no day twice, since the count
    // equals the distinct count.
    QCOMPARE(dates->Value(0).toInt(), int(limit - T) + 1);
    QCOMPARE(dates->Value(1).toInt(), int(limit - T) + 1);
    QCOMPARE(dates->Value(2).toDouble(), limit);
    QVERIFY(!home.Prompt.ProgressOpen);
}

void TestSeries::readOnlyBaseShowsWithoutGenerating() {
    SKIP_ON_SERVER("a read-only base is a file the user may not write; on a server it is the login's rights");
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("datesequence"), T);
    StoreSeries(data, QStringLiteral("Зарядка"), 0, {}, QStringLiteral("0"));
    // Reopens the same base for reading only before the extend is tried.
    QVERIFY(home.ReopenReadOnly());
    // A base that cannot be written is viewed as it stands: looking ahead is no failure.
    QVERIFY(data.ExtendSeriesHorizon(T + 7));
    // Nothing is generated, no error text is kept, the horizon stays at T and no prompt appears.
    QVERIFY(data.HorizonError().isEmpty());
    QCOMPARE(data.GetDateSequence(), T);
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestSeries::failedBatchKeepsTheBatchesBefore() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("datesequence"), T);
    const int series = StoreSeries(data, QStringLiteral("Зарядка"), 0, {}, QStringLiteral("0"));
    // Refuses any job dated T + 80, with the text "диск полон".
    AddRefusingTrigger(data, QStringLiteral("NoCopy"), QStringLiteral("before insert"), QStringLiteral("Job"),
                       QStringLiteral("диск полон"), QStringLiteral("new.JobDate=%1").arg(T + 80));
    // Returns false and keeps the trigger's text in HorizonError.
    QVERIFY(!data.ExtendSeriesHorizon(T + 100));
    QVERIFY(data.HorizonError().contains(QStringLiteral("диск полон")));
    // The days before the failed batch are generated and stored as such, once each.
    const int horizon = int(data.GetDateSequence() - T);
    // Some batch before day 80 was committed, so the horizon lies strictly between 0 and 80 and
    // matches the stored copies exactly.
    QVERIFY2(horizon > 0 && horizon < 80, qPrintable(QString::number(horizon)));
    QCOMPARE(Offsets(data, series), Range(0, horizon));
    QCOMPARE(data.TransactionLevel(), 0);
    QVERIFY(!home.Prompt.ProgressOpen);

    DropRefusingTrigger(data, QStringLiteral("NoCopy"), QStringLiteral("Job"));
    // With the trigger dropped, the next call completes the series to T + 100 without doubling the
    // days already made.
    QVERIFY(data.ExtendSeriesHorizon(T + 100));
    QCOMPARE(Offsets(data, series), Range(0, 100));
}

void TestSeries::generatingAgainMakesNoDuplicates() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int series = StoreSeries(data, QStringLiteral("Зарядка"), -3, {}, QStringLiteral("-3,0,1m,2"));
    TJob job(data, FirstJob(data, series));
    QVERIFY(job.Load() > 0);
    // The same call twice gives each day from -3 to 5 once; the modified copy at day 1 is not made
    // again.
    data.GenerateSeriesCopies(job, false, T + 5, T - 3);
    data.GenerateSeriesCopies(job, false, T + 5, T - 3);
    QCOMPARE(Offsets(data, series), Range(-3, 5));
    // A lost horizon does not double anything either.
    data.ExecSQL(QStringLiteral("delete from Config where codestring='datesequence'"));
    // With the horizon value deleted, two calls still give each day up to 6 once.
    data.ExtendSeriesHorizon(T + 6);
    data.ExtendSeriesHorizon(T + 6);
    QCOMPARE(Offsets(data, series), Range(-3, 6));
}

void TestSeries::extendSeries_data() {
    QTest::addColumn<int>("begin");
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<QString>("jobs");  // the first is the job given to ExtendSeries
    QTest::addColumn<QList<int>>("after");
    // The rule begins at T - 10. A following copy at day 1 already exists, so nothing is added.
    QTest::newRow("a later following copy exists") << -10 << QVariant() << "0,1" << QList<int>{0, 1};
    // The only copy is today's, so one copy is added for the next day.
    QTest::newRow("the last one from today on") << -10 << QVariant() << "0" << QList<int>{0, 1};
    // The series continues after the later modified copy, adding day 2.
    QTest::newRow("a later modified copy is continued from") << -10 << QVariant() << "0,1m" << QList<int>{0, 1, 2};
    // The end offset 0 ends the rule on T itself, so nothing follows.
    QTest::newRow("the rule has ended") << -10 << QVariant(0) << "0" << QList<int>{0};
    // No copy from today on, so today's copy is added.
    QTest::newRow("nothing from today on: today") << -10 << QVariant() << "-3" << QList<int>{-3, 0};
    // The rule begins at T + 10, so the added copy is on day 10, not today.
    QTest::newRow("nothing from today on, rule begins later") << 10 << QVariant() << "-3" << QList<int>{-3, 10};
}

void TestSeries::extendSeries() {
    QFETCH(int, begin);
    QFETCH(QVariant, end);
    QFETCH(QString, jobs);
    QFETCH(QList<int>, after);
    TTestHome home;
    TdmMain& data = home.Data();
    const int series = StoreSeries(data, QStringLiteral("Зарядка"), begin, end, jobs);
    TJob job(data, FirstJob(data, series));
    QVERIFY(job.Load() > 0);
    data.ExtendSeries(job);
    QCOMPARE(Offsets(data, series), after);
    // The number of modified copies is unchanged, so any copy ExtendSeries adds is unmodified.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job where Modified=1")).toInt(), int(jobs.count('m')));
}

void TestSeries::deletingLastFollowingCopyExtends() {
    TTestHome home;
    TdmMain& data = home.Data();
    const int series = StoreSeries(data, QStringLiteral("Зарядка"), -2, {}, QStringLiteral("-2,-1,0"));
    // The id of today's copy, the last one of the series.
    const int today = data.SelectValue(QStringLiteral("select IDJob from Job where JobDate=?"), {T}).toInt();
    // Returns the deleted id, and deleting the last following copy adds one for day 1.
    QCOMPARE(data.DeleteJobById(today), today);
    QCOMPARE(Offsets(data, series), (QList<int>{-2, -1, 1}));
    // A past copy goes without a new one: the series already has one ahead.
    QVERIFY(data.DeleteJobById(FirstJob(data, series)) > 0);
    QCOMPARE(Offsets(data, series), (QList<int>{-1, 1}));
}

void TestSeries::seriesEditLeavesModifiedCopies() {
    TTestHome home;
    TdmMain& data = home.Data();
    // Copies at days 0, 1 and 3 are plain; the one at day 2 is modified.
    const int series = StoreSeries(data, QStringLiteral("Зарядка"), 0, {}, QStringLiteral("0,1,2m,3"));
    TJob job(data, FirstJob(data, series));
    job.Load();
    // Marks the save as applying to the whole series, not to this copy alone.
    job.EditSeries = true;
    job.PlanJob = QStringLiteral("Утренняя зарядка");
    job.RemindFor = 4;
    job.FidCustomer = 9;
    // Returns the id of the saved job, the first copy.
    QCOMPARE(data.SaveJob(job), FirstJob(data, series));
    // Read in date order as title:customer:RemindFor. The modified copy at day 2 keeps its old
    // title and null customer and RemindFor.
    QCOMPARE(data.SelectValue(QStringLiteral("select group_concat(PlanJob || ':' || coalesce(cast(FidCustomer as text), '-') || ':' || "
                                             "coalesce(cast(RemindFor as text), '-'), '|') from (select * from Job order by JobDate) as Copies"))
                 .toString(),
             QStringLiteral("Утренняя зарядка:9:4|Утренняя зарядка:9:4|Зарядка:-:-|Утренняя зарядка:9:4"));
    // One reminder for each of the three unmodified copies.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 3);
    job.RemindFor = 0;
    // Saving RemindFor 0 across the series removes every reminder.
    QVERIFY(data.SaveJob(job) > 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 0);
}

void TestSeries::everyCopyHasItsReminder() {
    TTestHome home;
    TdmMain& data = home.Data();
    // Copies are generated up to T + 27.
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 27);
    TJob job(data);
    job.PlanJob = QStringLiteral("Планёрка");
    job.JobDate = T + 2;
    job.TimePlanStart = EncodeTime(10, 0);
    job.RemindFor = 2;  // 15 minutes
    job.RepeatRule.DateBegin = T + 2;
    job.RepeatRule.KindPeriodicity = pkWeekly;
    job.RepeatRule.NumDay = 1;
    // T is a Monday, so Wednesday is T + 2, the job's own date.
    job.RepeatRule.dayOfWeek = WeekdayBit(3);
    job.EditSeries = true;
    QVERIFY(data.SaveJob(job) > 0);
    auto rows = data.OpenSQL(QStringLiteral("select Job.JobDate, Reminder.DateTimeReminder from Job left join Reminder on "
                                            "Reminder.FIDJob=Job.IDJob order by JobDate"));
    QList<int> dates;
    for (; !rows->Eof(); rows->Next()) {
        dates << int(rows->Value(0).toDouble() - T);
        // The left join gives a null reminder time for a copy without one, so this line fails for
        // it. Each reminder is 09:45, 15 minutes before 10:00, on its own copy's day.
        QCOMPARE(rows->Value(1).toDouble(), rows->Value(0).toDouble() + EncodeTime(9, 45));
    }
    // The Wednesdays up to the T + 27 horizon: days 2, 9, 16 and 23.
    QCOMPARE(dates, (QList<int>{2, 9, 16, 23}));
    // Removing the repetition takes the copies' reminders along.
    job.RepeatRule.DateBegin = 0;
    // Returns 0, and the job is removed together with all its copies.
    QCOMPARE(data.SaveJob(job), 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job")).toInt(), 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 0);
}

void TestSeries::currentJobOfSeries() {
    TTestHome home;
    TdmMain& data = home.Data();
    // Copies at days -5 (modified), -1, 2 and 4, with today at T.
    const int series = StoreSeries(data, QStringLiteral("Зарядка"), -5, {}, QStringLiteral("-5m,-1,2,4"));
    TJob plain(data);
    // A job with no series gives -1.
    QCOMPARE(data.GetSeriesCurrentJob(plain), -1);
    TJob modified(data, FirstJob(data, series));
    modified.Load();
    // Loads the series' current job into the object: the first unmodified copy from today on, day
    // 2. It returns that copy's id, now also the object's ID.
    const int current = data.GetSeriesCurrentJob(modified);
    QCOMPARE(current, modified.ID);
    QCOMPARE(modified.JobDate, T + 2);
    QCOMPARE(modified.Modified, 0);
    // A second call on the loaded copy gives the same job.
    QCOMPARE(data.GetSeriesCurrentJob(modified), current);
    data.ExecSQL(QStringLiteral("update Job set Modified=1"));
    modified.Modified = 1;
    // Once every copy is modified there is no current job, and -1 comes back.
    QCOMPARE(data.GetSeriesCurrentJob(modified), -1);
}

QTEST_GUILESS_MAIN(TestSeries)
#include "tst_series.moc"
