/*
 * Checks that changing the calendar scale in the settings form resizes the open calendar view at
 * once. Each row saves one one-hour job for today and switches the main window to a view by its
 * action's object name. It confirms the starting scale of 8 hours, then sets a new hour count
 * through the modal settings form. The single-day or multi-day frame is then checked for pixels
 * per day, visible hours, the scrolled content's height and each job box's height.
 */
#include <QtTest>

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>

#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "calendar/TimeScale.h"
#include "calendar/widgets/DayColumn.h"
#include "calendar/widgets/FrameMultyDay.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "calendar/widgets/JobBox.h"
#include "editors/widgets/JobEditorTesting.h"
#include "model/Job.h"
#include "storage/Clock.h"
#include "setup/widgets/FormSettings.h"
#include "support/TestHome.h"

// A scale chosen in the settings shows at once in the open calendar view.
class TestScaleSetting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newScaleTakesEffectAtOnce_data();
    void newScaleTakesEffectAtOnce();
};

void TestScaleSetting::newScaleTakesEffectAtOnce_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("hours");
    // Rows pair a view's action name with a new hour count, and each count differs from the
    // starting 8, so the change can be seen.
    QTest::newRow("day, 12 hours") << "ActionViewDay" << 12;
    QTest::newRow("day, 4 hours") << "ActionViewDay" << 4;
    QTest::newRow("three days, 12 hours") << "ActionViewTreeDays" << 12;
    QTest::newRow("week, 16 hours") << "ActionViewWeek" << 16;
}

void TestScaleSetting::newScaleTakesEffectAtOnce() {
    QFETCH(QString, view);
    QFETCH(int, hours);
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job(data);
    job.PlanJob = QStringLiteral("Встреча");
    job.JobDate = TClock::Today();
    job.TimePlanStart = EncodeTime(10, 0);
    job.TimePlanExecution = EncodeTime(1, 0);
    QVERIFY(job.Save() > 0);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    window.findChild<QAction*>(view)->trigger();
    // The settings start at 8 hours, so each row's new value is a real change.
    QCOMPARE(data.Settings().ScaleCalendarInHour, 8);

    // The handler is set up before the settings action below opens the form; it sets the hour
    // count and presses OK inside the dialog.
    WhenModal<TFormSettings>([hours](TFormSettings& settings) {
        settings.sescale->setValue(hours);
        QTest::mouseClick(settings.ButtonOk(), Qt::LeftButton);
    });
    window.findChild<QAction*>(QStringLiteral("ActionSettings"))->trigger();
    QCOMPARE(data.Settings().ScaleCalendarInHour, hours);

    // The expected scale comes from the primary screen's height and the chosen hours, so the exact
    // numbers depend on the screen the test runs on.
    const int expected = TTimeScale::PixelsPerDayFor(QGuiApplication::primaryScreen()->geometry().height(), hours);
    QList<TDayColumn*> columns;
    if (auto* day = qobject_cast<TFrameSingleDay*>(window.MainFrame())) {
        columns << day->DayColumn();
        QCOMPARE(day->DayColumn()->HoursVisible(), hours);
    } else {
        auto* multi = qobject_cast<TFrameMultyDay*>(window.MainFrame());
        QVERIFY(multi);
        QCOMPARE(multi->PixelsPerDay(), expected);
        for (int i = 0; i < multi->ColumnCount(); ++i) columns << multi->Column(i);
        // The scrolled content spans the day up to 23:59 at the new scale. EncodeTime gives a day
        // fraction, so at 1000 pixels a day 23:59 is about 0.9993 days, which rounds to 999.
        QCOMPARE(multi->ScrollBox()->widget()->height(), qRound(EncodeTime(23, 59) * expected));
    }
    for (TDayColumn* column : columns) {
        QCOMPARE(column->PixelsPerDay(), expected);
        // The boxes stand at the new scale.
        for (int i = 0; i < column->BoxCount(); ++i)
            QCOMPARE(column->Box(i)->height(), TTimeScale(expected).TimeToPixels(EncodeTime(1, 0)) - 2);
    }
    int boxes = 0;
    for (TDayColumn* column : columns) boxes += column->BoxCount();
    // Exactly one box across all columns: the single job saved for today is shown once, whatever
    // the view.
    QCOMPARE(boxes, 1);
}

QTEST_MAIN(TestScaleSetting)
#include "tst_scalesetting.moc"
