/*
 * Drives TTextCompare::Matches through Start, Part and Whole matching, with only the wanted text
 * put through Fold first. The rows require case to be ignored for Cyrillic and Latin. They also
 * require ё and е to count as one letter on either side, and an empty cell to match nothing.
 */
#include <QtTest>

#include "lists/TextCompare.h"

Q_DECLARE_METATYPE(TTextMatch)

// How a list cell agrees with the text looked for in it.
class TestTextCompare : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matches_data();
    void matches();
};

void TestTextCompare::matches_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<TTextMatch>("match");
    QTest::addColumn<bool>("agrees");
    QTest::newRow("start, Russian case") << "Звонок в банк" << "ЗВО" << TTextMatch::Start << true;
    QTest::newRow("start, not at the start") << "Звонок в банк" << "банк" << TTextMatch::Start << false;
    QTest::newRow("part") << "Звонок в банк" << "В БАНК" << TTextMatch::Part << true;
    QTest::newRow("part, missing") << "Звонок в банк" << "почта" << TTextMatch::Part << false;
    QTest::newRow("whole") << "Ёлка" << "елка" << TTextMatch::Whole << true;
    QTest::newRow("whole, only a part") << "Ёлка во дворе" << "ёлка" << TTextMatch::Whole << false;
    QTest::newRow("ё typed for е") << "Отчет" << "отчёт" << TTextMatch::Start << true;
    QTest::newRow("е typed for Ё") << "Отчёт за год" << "ОТЧЕТ" << TTextMatch::Start << true;
    QTest::newRow("Latin case") << "Report" << "rEp" << TTextMatch::Start << true;
    QTest::newRow("empty cell") << "" << "а" << TTextMatch::Part << false;
}

void TestTextCompare::matches() {
    QFETCH(QString, cell);
    QFETCH(QString, wanted);
    QFETCH(TTextMatch, match);
    QFETCH(bool, agrees);
    // The cell is passed unfolded, so Matches must fold it itself: "Ёлка" agrees with "елка".
    QCOMPARE(TTextCompare::Matches(cell, TTextCompare::Fold(wanted), match), agrees);
}

QTEST_APPLESS_MAIN(TestTextCompare)
#include "tst_textcompare.moc"
