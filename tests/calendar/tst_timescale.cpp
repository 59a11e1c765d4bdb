/*
 * Checks the time arithmetic under the calendar: TTimeScale converting day fractions to pixels and
 * back with five-minute snapping, RoundToStep, the pixels-per-day choice for a screen height and
 * an hour count, TFreeTime::Beginning and TLaneGeometry::Of. Times are fractions of a day as
 * EncodeTime makes them, so 0.5 is noon.
 */
#include <QtTest>

#include "calendar/FreeTime.h"
#include "calendar/LaneGeometry.h"
#include "calendar/TimeScale.h"
#include "calendar/TimeStep.h"
#include "storage/DayCount.h"

class TestTimeScale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeToPixels_data();
    void timeToPixels();
    void pixelsToTime_data();
    void pixelsToTime();
    void roundToStep_data();
    void roundToStep();
    void pixelsPerDay_data();
    void pixelsPerDay();
    void freeTimeBeginning_data();
    void freeTimeBeginning();
    void laneGeometry_data();
    void laneGeometry();
};

void TestTimeScale::timeToPixels_data() {
    QTest::addColumn<int>("pixelsPerDay");
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("pixels");
    QTest::newRow("midnight") << 1200 << 0.0 << 0;
    QTest::newRow("noon") << 1200 << 0.5 << 600;
    // 10:03 is 603 minutes, times 1200/1440 gives 502.5, which rounds to even 502; 10:09 gives
    // 507.5 and rounds to 508.
    QTest::newRow("half goes down to even") << 1200 << EncodeTime(10, 3) << 502;
    QTest::newRow("half goes up to even") << 1200 << EncodeTime(10, 9) << 508;
    QTest::newRow("below half") << 1000 << EncodeTime(0, 1) << 1;
    // Only the fraction .25 counts: 300 of 1200 pixels.
    QTest::newRow("date part ignored") << 1200 << 45365.25 << 300;
    // 1439 minutes at two pixels a minute is 2878.
    QTest::newRow("23:59") << 2880 << EncodeTime(23, 59) << 2878;
    // A zero scale gives 0 rather than failing.
    QTest::newRow("no scale") << 0 << 0.5 << 0;
}

void TestTimeScale::timeToPixels() {
    QFETCH(int, pixelsPerDay);
    QFETCH(double, time);
    QTEST(TTimeScale(pixelsPerDay).TimeToPixels(time), "pixels");
}

void TestTimeScale::pixelsToTime_data() {
    QTest::addColumn<int>("pixelsPerDay");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("snapped");
    // At 1440 pixels a day a pixel is a minute; snapping rounds to five minutes, 602 back to 10:00
    // and 603 on to 10:05.
    QTest::newRow("exact") << 1440 << 600 << "10:00" << "10:00";
    QTest::newRow("two minutes past snaps back") << 1440 << 602 << "10:02" << "10:00";
    QTest::newRow("three minutes past snaps on") << 1440 << 603 << "10:03" << "10:05";
    // At 480 a pixel is three minutes: 201 pixels is 603 minutes, 10:03.
    QTest::newRow("coarse scale") << 480 << 201 << "10:03" << "10:05";
    // 1440 pixels is 24:00 and shows as 00:00; 23:58 snaps forward to the same midnight.
    QTest::newRow("bottom of the day wraps") << 1440 << 1440 << "00:00" << "00:00";
    QTest::newRow("last pixels snap to midnight") << 1440 << 1438 << "23:58" << "00:00";
    QTest::newRow("no scale") << 0 << 300 << "00:00" << "00:00";
}

void TestTimeScale::pixelsToTime() {
    QFETCH(int, pixelsPerDay);
    QFETCH(int, pixels);
    const TTimeScale scale(pixelsPerDay);
    QTEST(FormatClock(scale.PixelsToTime(pixels)), "time");
    QTEST(FormatClock(scale.SnapTime(pixels)), "snapped");
    // SnapPixels must be the pixel of SnapTime.
    QCOMPARE(scale.SnapPixels(pixels), scale.TimeToPixels(scale.SnapTime(pixels)));
}

void TestTimeScale::roundToStep_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("on a step") << EncodeTime(10, 5) << EncodeTime(10, 5);
    // Seconds are dropped before rounding, so 10:02:59.999 counts as 10:02 and goes down, while
    // 10:04:30 counts as 10:04 and goes up.
    QTest::newRow("seconds ignored") << EncodeTime(10, 2, 59, 999) << EncodeTime(10, 0);
    QTest::newRow("3 minutes up") << EncodeTime(10, 3) << EncodeTime(10, 5);
    QTest::newRow("4 minutes up") << EncodeTime(10, 4, 30) << EncodeTime(10, 5);
    QTest::newRow("into the next hour") << EncodeTime(9, 58) << EncodeTime(10, 0);
    // Rounding keeps the clock only: 23:58 goes to 0.0, not to the next day's 1.0.
    QTest::newRow("past midnight") << EncodeTime(23, 58) << 0.0;
    QTest::newRow("date dropped") << 45365.0 + EncodeTime(13, 7) << EncodeTime(13, 5);
    // A value just under 10:03 by floating error still counts as minute 3.
    QTest::newRow("a hair below a minute") << EncodeTime(10, 3) - 1e-10 << EncodeTime(10, 5);
}

void TestTimeScale::roundToStep() {
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(RoundToStep(value), rounded);
}

void TestTimeScale::pixelsPerDay_data() {
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("pixelsPerDay");
    // 900 pixels for 8 hours, scaled to 24 hours, is 2700; 999 and 1001 over 16 hours give 1498.5
    // and 1501.5, rounded to even.
    QTest::newRow("8 hours on 900") << 900 << 8 << 2700;
    QTest::newRow("half down to even") << 999 << 16 << 1498;
    QTest::newRow("half up to even") << 1001 << 16 << 1502;
    // Hours are clamped to 4..23: 800×24/4 is 4800 and 920×24/23 is 960.
    QTest::newRow("too few hours clamped") << 800 << 2 << 4800;
    QTest::newRow("too many hours clamped") << 920 << 30 << 960;
}

void TestTimeScale::pixelsPerDay() {
    QFETCH(int, screenHeight);
    QFETCH(int, hours);
    QTEST(TTimeScale::PixelsPerDayFor(screenHeight, hours), "pixelsPerDay");
}

void TestTimeScale::freeTimeBeginning_data() {
    QTest::addColumn<double>("now");
    QTest::addColumn<double>("defaultTimeStart");
    QTest::addColumn<double>("beginning");
    const double day = EncodeDate(2024, 3, 14);
    QTest::newRow("today after the start") << day + EncodeTime(13, 7, 40) << EncodeTime(8, 0) << EncodeTime(13, 5);
    QTest::newRow("today before the start") << day + EncodeTime(7, 0) << EncodeTime(8, 0) << EncodeTime(8, 0);
    QTest::newRow("another day") << day + 1 + EncodeTime(13, 7) << EncodeTime(8, 0) << EncodeTime(8, 0);
    // With "now" a day before, the start 8:03 itself is used, rounded to 8:05.
    QTest::newRow("start itself rounded") << day - 1 << EncodeTime(8, 3) << EncodeTime(8, 5);
    // At 23:58 the start rounds up to 1.0, the end of the day, so no free time is left; unlike
    // RoundToStep it does not wrap to 0.
    QTest::newRow("today at 23:58 has no free time") << day + EncodeTime(23, 58) << EncodeTime(8, 0) << 1.0;
}

void TestTimeScale::freeTimeBeginning() {
    QFETCH(double, now);
    QFETCH(double, defaultTimeStart);
    QTEST(TFreeTime::Beginning(EncodeDate(2024, 3, 14), now, defaultTimeStart), "beginning");
}

void TestTimeScale::laneGeometry_data() {
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("rulerWidth");
    QTest::addColumn<int>("lane");
    QTest::addColumn<int>("laneCount");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::newRow("alone") << 400 << 40 << 0 << 1 << 43 << 354;
    QTest::newRow("third of three") << 400 << 40 << 2 << 3 << 279 << 116;
    QTest::newRow("compact, no ruler") << 100 << 0 << 1 << 2 << 51 << 46;
    // A window too narrow for its lanes gives a width of 0, not a negative one.
    QTest::newRow("too narrow") << 20 << 40 << 0 << 2 << 43 << 0;
}

void TestTimeScale::laneGeometry() {
    QFETCH(int, clientWidth);
    QFETCH(int, rulerWidth);
    QFETCH(int, lane);
    QFETCH(int, laneCount);
    const TLaneGeometry geometry = TLaneGeometry::Of(clientWidth, rulerWidth, lane, laneCount);
    QTEST(geometry.Left, "left");
    QTEST(geometry.Width, "width");
}

QTEST_GUILESS_MAIN(TestTimeScale)
#include "tst_timescale.moc"
