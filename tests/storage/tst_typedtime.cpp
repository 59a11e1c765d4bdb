/*
 * Table tests for ParseTypedTime, which reads what a user types as a time of day. Each row gives
 * the HH:MM it must yield through FormatDuration, or the exact error; a refused input must return
 * 0.
 */
#include <QtTest>

#include "storage/TimeHelpers.h"
#include "storage/TypedTime.h"

class TestTypedTime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedTimes_data();
    void typedTimes();
};

// Bare digits: one or two are hours, while three or four take the last two as minutes (930 is
// 09:30). A colon, full stop or comma separates hours from minutes, either side may be empty, and
// an empty text is midnight. Hours above 23 or minutes above 59 are refused, and five digits get
// the hours message.
void TestTypedTime::typedTimes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("time");  // HH:MM, or empty when refused
    QTest::addColumn<QString>("error");

    const QString hours = QStringLiteral("в часах должно быть указано не более 23 часов");
    const QString minutes = QStringLiteral("в минутах должно быть указано не более 59 минут");
    QTest::newRow("four digits") << "1530" << "15:30" << "";
    QTest::newRow("three digits") << "930" << "09:30" << "";
    QTest::newRow("two digits are hours") << "09" << "09:00" << "";
    QTest::newRow("one digit is hours") << "7" << "07:00" << "";
    QTest::newRow("colon") << "15:30" << "15:30" << "";
    QTest::newRow("short colon form") << "0:30" << "00:30" << "";
    QTest::newRow("minutes only") << ":30" << "00:30" << "";
    QTest::newRow("hours only") << "9:" << "09:00" << "";
    QTest::newRow("full stop") << "9.05" << "09:05" << "";
    QTest::newRow("comma") << "9,05" << "09:05" << "";
    QTest::newRow("spaces left by a mask") << "0 :30" << "00:30" << "";
    QTest::newRow("empty") << "" << "00:00" << "";
    QTest::newRow("last minute") << "2359" << "23:59" << "";
    QTest::newRow("25:99 is not 00:25") << "2599" << "" << hours;
    QTest::newRow("24:00") << "24:00" << "" << hours;
    QTest::newRow("minutes 60") << "1260" << "" << minutes;
    QTest::newRow("minutes 75 after a colon") << "12:75" << "" << minutes;
    QTest::newRow("three-digit minutes") << "1:300" << "" << minutes;
    QTest::newRow("five digits") << "12345" << "" << hours;
    QTest::newRow("a letter") << "1a:30" << "" << "'1a' не является целым числом";
    QTest::newRow("two colons") << "1:2:3" << "" << "'2:3' не является целым числом";
}

// The formatted time is compared only when there is no error. With an error the time column must
// be empty and the value exactly 0.
void TestTypedTime::typedTimes() {
    QFETCH(QString, typed);
    QFETCH(QString, time);
    QString error;
    const TDateTime value = ParseTypedTime(typed, error);
    QTEST(error, "error");
    QCOMPARE(error.isEmpty() ? FormatDuration(value) : QString(), time);
    if (!error.isEmpty()) QCOMPARE(value, 0.0);
}

QTEST_MAIN(TestTypedTime)
#include "tst_typedtime.moc"
