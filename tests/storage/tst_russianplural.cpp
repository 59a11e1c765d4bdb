/*
 * Table-driven checks of RussianCount, which writes a number followed by one of three given word
 * forms, and of FileSizeText, which writes a byte count in those words or in КБ, МБ or ГБ with a
 * decimal comma. The rule for choosing a form or a unit appears only through the expected strings.
 */
#include <QtTest>

#include "storage/FileSizeText.h"
#include "storage/RussianPlural.h"

// The word after a number takes the form its last digits ask for; file sizes read in those words.
class TestRussianPlural : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordFollowsTheNumber_data();
    void wordFollowsTheNumber();
    void fileSize_data();
    void fileSize();
};

void TestRussianPlural::wordFollowsTheNumber_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("days");
    // Numbers ending in 0 or in 5 to 9 take the third form, and the 11 to 14 rows show that the
    // teens do too, despite their last digit.
    QTest::newRow("0") << qint64(0) << "0 часов" << "0 дней";
    QTest::newRow("1") << qint64(1) << "1 час" << "1 день";
    QTest::newRow("2") << qint64(2) << "2 часа" << "2 дня";
    QTest::newRow("4") << qint64(4) << "4 часа" << "4 дня";
    QTest::newRow("5") << qint64(5) << "5 часов" << "5 дней";
    QTest::newRow("11") << qint64(11) << "11 часов" << "11 дней";
    QTest::newRow("12") << qint64(12) << "12 часов" << "12 дней";
    QTest::newRow("14") << qint64(14) << "14 часов" << "14 дней";
    QTest::newRow("21") << qint64(21) << "21 час" << "21 день";
    QTest::newRow("22") << qint64(22) << "22 часа" << "22 дня";
    QTest::newRow("25") << qint64(25) << "25 часов" << "25 дней";
    QTest::newRow("101") << qint64(101) << "101 час" << "101 день";
    QTest::newRow("111") << qint64(111) << "111 часов" << "111 дней";
    QTest::newRow("112") << qint64(112) << "112 часов" << "112 дней";
    QTest::newRow("1021") << qint64(1021) << "1021 час" << "1021 день";
    // Negative numbers take the form of their absolute value.
    QTest::newRow("-1") << qint64(-1) << "-1 час" << "-1 день";
    QTest::newRow("-3") << qint64(-3) << "-3 часа" << "-3 дня";
}

void TestRussianPlural::wordFollowsTheNumber() {
    QFETCH(qint64, count);
    QTEST(RussianCount(count, "час", "часа", "часов"), "hours");
    QTEST(RussianCount(count, "день", "дня", "дней"), "days");
}

void TestRussianPlural::fileSize_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("one byte") << qint64(1) << "1 байт";
    QTest::newRow("three bytes") << qint64(3) << "3 байта";
    // 1000 is below 1024, so it is still written in bytes.
    QTest::newRow("a thousand bytes") << qint64(1000) << "1000 байт";
    QTest::newRow("a kibibyte") << qint64(1024) << "1 КБ";
    // 1536 / 1024 = 1.5, written with a comma; a whole result such as 98304 / 1024 = 96 has no
    // decimal.
    QTest::newRow("a kibibyte and a half") << qint64(1536) << "1,5 КБ";
    QTest::newRow("an empty base") << qint64(98304) << "96 КБ";
    // 3355443 / 1048576 ≈ 3.19999, shown with one decimal as 3,2.
    QTest::newRow("three mebibytes and a bit") << qint64(3355443) << "3,2 МБ";
    QTest::newRow("512 mebibytes") << qint64(512) * 1024 * 1024 << "512 МБ";
    QTest::newRow("two gibibytes") << qint64(2) * 1024 * 1024 * 1024 << "2 ГБ";
}

void TestRussianPlural::fileSize() {
    QFETCH(qint64, bytes);
    QTEST(FileSizeText(bytes), "text");
}

// Neither function needs an application object.
QTEST_APPLESS_MAIN(TestRussianPlural)
#include "tst_russianplural.moc"
