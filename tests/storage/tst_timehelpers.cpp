/*
 * Data-driven Qt tests for the storage helpers that format and parse durations, trim times, count
 * days, compare versions and build search patterns. Each test slot has a _data slot that declares
 * columns and adds named rows, and QTest runs the test slot once per row. QFETCH reads a column
 * into a local, and QTEST compares a result against the column of that name. Times and durations
 * are fractions of a day, so 1.5/24 is an hour and a half and 5.0/1440 is five minutes.
 */
#include <QtTest>

#include "storage/DayCount.h"
#include "storage/TimeHelpers.h"

class TestTimeHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatDuration_data();
    void formatDuration();
    void parseDuration_data();
    void parseDuration();
    void normaliseTime_data();
    void normaliseTime();
    void daysDiff_data();
    void daysDiff();
    void compareVersions_data();
    void compareVersions();
    void searchText_data();
    void searchText();
    void likePattern_data();
    void likePattern();
    void gridDuration_data();
    void gridDuration();
    void splitFirstLeavesTextWithoutSeparator();
};

// FormatDuration and FormatHours get the same value. The first pads the hours to two digits and
// the second does not ("00:00" against "0:00"). Hours past 24 keep counting instead of wrapping,
// so 37.25/24 gives 37:15, and seconds are dropped, not rounded, so 2:10:59 shows 2:10.
void TestTimeHelpers::formatDuration_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("hours");
    QTest::newRow("zero") << 0.0 << "00:00" << "0:00";
    QTest::newRow("1:30") << 1.5 / 24 << "01:30" << "1:30";
    QTest::newRow("37:15") << 37.25 / 24 << "37:15" << "37:15";
    QTest::newRow("25 hours") << 25.0 / 24 << "25:00" << "25:00";
    QTest::newRow("5 minutes") << 5.0 / 1440 << "00:05" << "0:05";
    QTest::newRow("seconds dropped") << EncodeTime(2, 10, 59) << "02:10" << "2:10";
    // Ten minutes less a ten-billionth of a day still shows 00:10. Floating error just below a
    // whole minute must not be cut down to the minute before.
    QTest::newRow("a hair below a minute") << 10.0 / 1440 - 1e-10 << "00:10" << "0:10";
}

void TestTimeHelpers::formatDuration() {
    QFETCH(double, value);
    QTEST(FormatDuration(value), "duration");
    QTEST(FormatHours(value), "hours");
}

// The error column holds the exact message ParseDuration writes, empty on success. A refused text
// leaves the minutes column at 0.
void TestTimeHelpers::parseDuration_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("error");
    QTest::newRow("1:59") << "1:59" << 119 << "";
    QTest::newRow("0:00") << "0:00" << 0 << "";
    QTest::newRow("120 hours") << "120:00" << 7200 << "";
    // Blanks before the hours and after the colon are both accepted: " 2: 05" is 2*60+5 = 125
    // minutes.
    QTest::newRow("leading blanks") << " 2: 05" << 125 << "";
    QTest::newRow("1:60") << "1:60" << 0 << "в минутах должно быть указано не более 59 минут";
    // A text with no colon is refused, and the message quotes an empty part rather than the whole
    // text.
    QTest::newRow("no colon") << "90" << 0 << "'' не является целым числом";
    QTest::newRow("letters") << "1:3x" << 0 << "'3x' не является целым числом";
}

// The result is compared in whole minutes: value*1440 is rounded, so 119/1440 comes back as
// exactly 119 despite floating error.
void TestTimeHelpers::parseDuration() {
    QFETCH(QString, text);
    QFETCH(int, minutes);
    QString error;
    const double value = ParseDuration(text, error);
    QTEST(error, "error");
    QCOMPARE(qRound(value * 1440), minutes);
}

// NormaliseTime keeps only the time of day, cut to whole minutes. It rounds to the millisecond
// before cutting: 10:29:59.999 plus half a millisecond becomes 10:30:00.000 and then 10:30, not
// 10:29.
void TestTimeHelpers::normaliseTime_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("seconds cut") << EncodeTime(9, 30, 45) << EncodeTime(9, 30);
    QTest::newRow("rounds to the millisecond first") << EncodeTime(10, 29, 59, 999) + 0.5 / kMsPerDay
                                                     << EncodeTime(10, 30);
    QTest::newRow("whole days dropped") << 1.75 << EncodeTime(18, 0);
    // The whole-day part of a date is dropped, so 46000.5 leaves 0.5, which is noon.
    QTest::newRow("date with time") << 46000.5 << 0.5;
}

void TestTimeHelpers::normaliseTime() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(NormaliseTime(value), expected);
}

// DaysDiff counts calendar days from b to a, ignoring the time of day. Twenty minutes across
// midnight gives 1, 0.8 of a day within one date gives 0, and swapping the arguments flips the
// sign.
void TestTimeHelpers::daysDiff_data() {
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("expected");
    const double jan1 = EncodeDate(2026, 1, 1);
    QTest::newRow("same day, other times") << jan1 + 0.9 << jan1 + 0.1 << 0;
    QTest::newRow("across midnight") << jan1 + 1 + EncodeTime(0, 10) << jan1 + EncodeTime(23, 50) << 1;
    QTest::newRow("across midnight backwards") << jan1 + EncodeTime(23, 50) << jan1 + 1 + EncodeTime(0, 10) << -1;
    QTest::newRow("ten days") << jan1 + 10 << jan1 << 10;
    QTest::newRow("ten days back") << jan1 << jan1 + 10 << -10;
}

void TestTimeHelpers::daysDiff() {
    QFETCH(double, a);
    QFETCH(double, b);
    QTEST(DaysDiff(a, b), "expected");
}

// Versions compare part by part as numbers, so 2 < 10. A missing part counts as 0, which makes
// "1.0" equal "1.0.0". A non-numeric part, or an empty text, also counts as 0. The result is -1, 0
// or 1.
void TestTimeHelpers::compareVersions_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("release as number") << "1.0.2" << "1.0.10" << -1;
    QTest::newRow("older program") << "0.5.81" << "1.0.0" << -1;
    QTest::newRow("newer") << "1.0.0" << "0.0.0" << 1;
    QTest::newRow("short form equal") << "1.0.0" << "1.0" << 0;
    QTest::newRow("empty is 0.0.0") << "" << "0.0.0" << 0;
    QTest::newRow("garbage counts as 0") << "x.y.z" << "0.0.0" << 0;
}

void TestTimeHelpers::compareVersions() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QTEST(CompareVersions(a, b), "expected");
}

// Two letters between stars are refused, while three letters, bare stars or an empty text are
// accepted.
void TestTimeHelpers::searchText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("*ab*") << "*ab*" << false;
    QTest::newRow("**") << "**" << true;
    QTest::newRow("*abc*") << "*abc*" << true;
    QTest::newRow("empty") << "" << true;
}

void TestTimeHelpers::searchText() {
    QFETCH(QString, text);
    QTEST(IsSearchTextValid(text), "valid");
}

// Stars become the SQL wildcard %, and a literal % or _ is escaped with a backslash. A backslash
// itself is doubled, and quotes pass through unchanged.
void TestTimeHelpers::likePattern_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("stars") << "*отчет*" << "%отчет%";
    QTest::newRow("percent and underscore literal") << "*50%_x*" << "%50\\%\\_x%";
    QTest::newRow("quotes stay as they are") << "*O'Brien*" << "%O'Brien%";
    QTest::newRow("backslash escaped") << "a\\b" << "a\\\\b";
}

void TestTimeHelpers::likePattern() {
    QFETCH(QString, filter);
    QTEST(FilterToLikePattern(filter), "pattern");
}

// A format with a leading star counts hours past 24, so 25/24 gives 25:00; without it the value
// wraps like a clock, giving 01:00. In a cell, zero, null or negative shows nothing. In a footer,
// zero or null shows 00:00, whatever the case of the format letters.
void TestTimeHelpers::gridDuration_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("footer");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero cell empty") << QVariant(0.0) << "*HH:MM" << false << "";
    QTest::newRow("null cell empty") << QVariant() << "*HH:MM" << false << "";
    QTest::newRow("negative cell empty") << QVariant(-0.1) << "*HH:MM" << false << "";
    QTest::newRow("zero footer") << QVariant(0.0) << "*HH:MM" << true << "00:00";
    QTest::newRow("null footer") << QVariant() << "*hh:mm" << true << "00:00";
    QTest::newRow("25 hours as duration") << QVariant(25.0 / 24) << "*HH:MM" << false << "25:00";
    QTest::newRow("25 hours as clock") << QVariant(25.0 / 24) << "HH:MM" << false << "01:00";
}

void TestTimeHelpers::gridDuration() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(bool, footer);
    QTEST(FormatGridDuration(value, format, footer), "text");
}

// SplitFirst returns the part before the first separator and leaves the rest in text. Without a
// separator it returns an empty string and leaves the text whole.
void TestTimeHelpers::splitFirstLeavesTextWithoutSeparator() {
    QString text = QStringLiteral("90");
    QCOMPARE(SplitFirst(text, QLatin1Char(':')), QString());
    QCOMPARE(text, QStringLiteral("90"));
    text = QStringLiteral("1.0.2");
    QCOMPARE(SplitFirst(text, QLatin1Char('.')), QStringLiteral("1"));
    QCOMPARE(text, QStringLiteral("0.2"));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp rather than in a
// header.
QTEST_GUILESS_MAIN(TestTimeHelpers)
#include "tst_timehelpers.moc"
