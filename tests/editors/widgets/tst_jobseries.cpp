/*
 * Qt Test cases that drive the job editor through its widgets and check which job rows a
 * repetition rule leaves in the database. Each test builds its own TTestHome, while init pins the
 * clock to 8:00 on the Monday T and cleanup resets it. Results are read back through SeriesOffsets
 * as day offsets from T. Dialogs that open modally are handled by WhenModal callbacks, each
 * registered before the click or call that shows its dialog. A callback can itself register the
 * next one, as the periodicity dialog inside the job editor shows.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QtTest>

#include "editors/widgets/DurationEdit.h"
#include "editors/widgets/FormEditJob.h"
#include "editors/widgets/JobDialogs.h"
#include "model/Job.h"
#include "repeat/widgets/FormPeriodicity.h"
#include "repeat/widgets/FrameWeekly.h"
#include "storage/Clock.h"
#include "support/TestHome.h"
#include "JobEditorTesting.h"

namespace {

// Every offset checked below counts whole days from this date.
const TDateTime T = EncodeDate(2026, 3, 2);  // a Monday

// Lists the dates of rows that belong to a series, optionally narrowed by an SQL condition pasted
// into the query as is, and ordered by date. Each date is reduced to its day distance from T, so a
// copy dated T + 2 yields 2. The default condition matches every row.
QList<int> SeriesOffsets(TdmMain& data, const QString& where = QStringLiteral("1=1")) {
    QList<int> offsets;
    auto rows = data.OpenSQL(QStringLiteral("select JobDate from Job where FidPeriodicity is not null and ") + where +
                             QStringLiteral(" order by JobDate"));
    for (; !rows->Eof(); rows->Next()) offsets << int(rows->Value(0).toDouble() - T);
    return offsets;
}

// A daily series from T at 9:00 for an hour, with copies up to T + 4.
TJob StoreDailySeries(TdmMain& data) {
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 4);
    TJob first(data);
    first.PlanJob = QStringLiteral("Series");
    first.TimePlanStart = EncodeTime(9, 0);
    first.TimePlanExecution = kOneHour;
    first.RepeatRule.DateBegin = T;
    first.RepeatRule.KindPeriodicity = pkDaily;
    first.RepeatRule.NumDay = 1;
    first.EditSeries = true;
    data.SaveJob(first);
    return first;
}

// The repeat button belongs to the TabSheetAdd page, so that page is made current before the
// button is clicked.
void OpenRepeat(TFormEditJob& form) {
    form.PageControl->setCurrentWidget(form.TabSheetAdd);
    QTest::mouseClick(form.BitBtnRepeat, Qt::LeftButton);
}

}  // namespace

class TestJobSeries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // At 8:00 the day's 9:00 occurrence has not yet begun.
    void init() { TClock::SetNow(T + EncodeTime(8, 0)); }
    void cleanup() { TClock::Reset(); }
    void weeklyRuleGeneratesCopies();
    void seriesEditedAsSeries_data();
    void seriesEditedAsSeries();
    void removingTheRepetitionClosesTheEditor();
};

void TestJobSeries::weeklyRuleGeneratesCopies() {
    TTestHome home;
    TdmMain& data = home.Data();
    // The horizon of T + 13 covers two full weeks from Monday T.
    data.SetConfigNumber(QStringLiteral("datesequence"), T + 13);
    TJob job(data);
    TFormEditJob form(data);
    form.SetEditObject(&job);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(form.EditPlanJob, QStringLiteral("Standup"));
    form.dtpTimePlanStart->setFocus();
    form.dtpTimePlanStart->selectAll();
    QTest::keyClicks(form.dtpTimePlanStart, QStringLiteral("0900"));
    form.DateTimePickerTimePlan->setFocus();
    form.DateTimePickerTimePlan->selectAll();
    QTest::keyClicks(form.DateTimePickerTimePlan, QStringLiteral("0100"));
    form.EditPlanJob->setFocus();
    QVERIFY(form.ActionPeriodicity->isEnabled());

    WhenModal<TFormPeriodicity>([](TFormPeriodicity& rule) {
        QTest::mouseClick(rule.KindButton(pkWeekly), Qt::LeftButton);
        // Day box 3 adds Wednesday, and the label below shows that Monday, the weekday of T, is
        // already part of the rule.
        QTest::mouseClick(static_cast<TFrameWeekly*>(rule.Page(pkWeekly))->DayBox(3), Qt::LeftButton);
        QTest::mouseClick(rule.ButtonOk, Qt::LeftButton);
    });
    OpenRepeat(form);
    QCOMPARE(form.LabelPeriodicity->text(), QStringLiteral("еженедельно,понедельник,среда, начиная с 02.03.2026"));
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);

    QVERIFY(job.ID > 0);
    // Mondays T and T + 7 and Wednesdays T + 2 and T + 9 are the only matching days up to the
    // horizon T + 13.
    QCOMPARE(SeriesOffsets(data), (QList<int>{0, 2, 7, 9}));
    // 0.375 is 9/24 of a day, the 9:00 start, and the 1e-6 tolerance absorbs floating-point error.
    QCOMPARE(SeriesOffsets(data, QStringLiteral("PlanJob='Standup' and abs(TimePlanStart-0.375)<1e-6")).size(), 4);
}

void TestJobSeries::seriesEditedAsSeries_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QList<int>>("renamed");
    QTest::addColumn<QList<int>>("own");
    QTest::addColumn<QList<int>>("atTen");
    // A daily series from today up to the horizon T+4; its copy on T+2 was edited on its own.
    QTest::newRow("title: following copies take it") << "title" << QList<int>{0, 1, 3, 4} << QList<int>{2} << QList<int>{};
    // A new start time rebuilds all five days at 10:00, including T + 2, so no row keeps the title
    // Own or the name Renamed.
    QTest::newRow("start time: rebuilt from today") << "start" << QList<int>{} << QList<int>{} << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("repetition removed: series deleted") << "remove" << QList<int>{} << QList<int>{} << QList<int>{};
}

void TestJobSeries::seriesEditedAsSeries() {
    QFETCH(QString, edit);
    QFETCH(QList<int>, renamed);
    QFETCH(QList<int>, own);
    QFETCH(QList<int>, atTen);
    TTestHome home;
    TdmMain& data = home.Data();
    InstallJobEditor(data, home.Prompt.Editor);
    const TJob first = StoreDailySeries(data);
    QVERIFY(first.ID > 0);
    // Marks the copy on T + 2 as modified and gives it its own title, so the test can tell it
    // apart from the untouched copies.
    data.ExecSQL(QStringLiteral("update Job set Modified=1, PlanJob='Own' where JobDate=?"), {T + 2});

    // One No is queued for a question that the test prompt is asked during the edit.
    home.Prompt.Answers.push_back(TMsgButton::No);
    QString caption;
    // These start opposite to the expected values, so the checks fail if the editor callback never
    // runs.
    bool factEnabled = true, taskEnabled = true, repeatEnabled = false;
    WhenModal<TFormEditJob>([&](TFormEditJob& form) {
        caption = form.windowTitle();
        factEnabled = form.PanelFact->isEnabled();
        taskEnabled = form.DBLookupComboboxEhTask->isEnabled();
        repeatEnabled = form.ActionPeriodicity->isEnabled();
        if (edit == QLatin1String("title")) {
            form.EditPlanJob->setText(QStringLiteral("Renamed"));
        } else if (edit == QLatin1String("start")) {
            form.dtpTimePlanStart->setFocus();
            form.dtpTimePlanStart->selectAll();
            QTest::keyClicks(form.dtpTimePlanStart, QStringLiteral("1000"));
        } else {
            WhenModal<TFormPeriodicity>([](TFormPeriodicity& rule) { QTest::mouseClick(rule.ButtonRemove, Qt::LeftButton); });
            OpenRepeat(form);
        }
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    });
    // Opens the editor on the first job of the series; the callback registered above performs the
    // edit and presses OK.
    EditJobDialog(data, first.ID, nullptr, jemFull);

    QCOMPARE(caption, QStringLiteral("Series - ряд дел"));
    QVERIFY(!factEnabled);
    QVERIFY(!taskEnabled);
    QVERIFY(repeatEnabled);
    QCOMPARE(SeriesOffsets(data, QStringLiteral("PlanJob='Renamed'")), renamed);
    QCOMPARE(SeriesOffsets(data, QStringLiteral("PlanJob='Own'")), own);
    // 10.0/24 is the 10:00 start expressed as a fraction of a day.
    QCOMPARE(SeriesOffsets(data, QStringLiteral("abs(TimePlanStart-10.0/24)<1e-6")), atTen);
    // Removing the rule must leave both the Job and the Periodicity tables empty.
    if (edit == QLatin1String("remove")) {
        QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job")).toInt(), 0);
        QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Periodicity")).toInt(), 0);
    }
}

void TestJobSeries::removingTheRepetitionClosesTheEditor() {
    TTestHome home;
    TdmMain& data = home.Data();
    InstallJobEditor(data, home.Prompt.Editor);
    const TJob first = StoreDailySeries(data);
    QVERIFY(first.ID > 0);

    home.Prompt.Answers.push_back(TMsgButton::No);
    bool closedBySave = false;
    WhenModal<TFormEditJob>([&](TFormEditJob& form) {
        WhenModal<TFormPeriodicity>([](TFormPeriodicity& rule) { QTest::mouseClick(rule.ButtonRemove, Qt::LeftButton); });
        OpenRepeat(form);
        QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
        // Save closes the dialog itself here, and QTRY_VERIFY waits until the form has been
        // hidden.
        QTRY_VERIFY(!form.isVisible());
        closedBySave = form.result() == QDialog::Accepted;
    });
    EditJobDialog(data, first.ID, nullptr, jemFull);

    QVERIFY(closedBySave);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Job")).toInt(), 0);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Periodicity")).toInt(), 0);
}

QTEST_MAIN(TestJobSeries)
#include "tst_jobseries.moc"
