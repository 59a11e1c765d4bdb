#include <sqlite3.h>

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

#include "storage/SqlFunctions.h"

// The Russian name order and LIKE read UTF-8 character by character; these tests hold them to
// the plain way of doing it: decode the whole text to a QString, fold it, compare.
namespace {

QString ReferenceFold(const QString& s) {
    QString folded = s.toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));
    return folded;
}

int ReferenceCompare(const QByteArray& a, const QByteArray& b) {
    const int c = ReferenceFold(QString::fromUtf8(a)).compare(ReferenceFold(QString::fromUtf8(b)));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QByteArray Utf8(char32_t c) { return QString::fromUcs4(&c, 1).toUtf8(); }

QString RandomName(QRandomGenerator& random) {
    static const QStringList parts{"Ив", "ан", "ОВ", "Ёж", "ёл", "ель", "Е", "е", "ко", "Щу", "кин", "Pe",
                                   "ter", "SON", "ya", " ", "-", "1", "9", "ъ", "Э", "ю", "Я", "a", "Z"};
    QString name;
    const int n = random.bounded(1, 6);
    for (int i = 0; i < n; ++i) name += parts[random.bounded(int(parts.size()))];
    return name;
}

// A near twin, so that comparisons run deep into both names before deciding.
QString Twin(const QString& name, QRandomGenerator& random) {
    QString twin = name;
    for (QChar& c : twin) {
        if (random.bounded(4) != 0) continue;
        if (c == QChar(0x0451)) c = QChar(0x0435);
        else if (c == QChar(0x0435)) c = QChar(0x0401);
        else c = c.isUpper() ? c.toLower() : c.toUpper();
    }
    if (random.bounded(3) == 0) twin += RandomName(random).left(1);
    return twin;
}

}  // namespace

class TestCollation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ordersAsWholeTextFold_data();
    void ordersAsWholeTextFold();
    void ordersRandomNamesAsWholeTextFold();
    void foldsEveryCharacterAsWholeTextFold();
    void likeMatchesAsWholeTextFold_data();
    void likeMatchesAsWholeTextFold();
};

void TestCollation::ordersAsWholeTextFold_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("Ё and е") << QByteArray("Ёж") << QByteArray("еж") << 0;
    QTest::newRow("ё and Е") << QByteArray("ёлка") << QByteArray("Елка") << 0;
    QTest::newRow("ё before ж") << QByteArray("ё") << QByteArray("ж") << -1;
    QTest::newRow("ё after д") << QByteArray("ё") << QByteArray("Д") << 1;
    QTest::newRow("mixed case") << QByteArray("ИВАНОВ") << QByteArray("иванов") << 0;
    QTest::newRow("Я last") << QByteArray("Яблоко") << QByteArray("юла") << 1;
    QTest::newRow("Latin before Cyrillic") << QByteArray("Zebra") << QByteArray("арбуз") << -1;
    QTest::newRow("Latin case") << QByteArray("apple") << QByteArray("APPLE") << 0;
    QTest::newRow("Latin and Cyrillic look-alike") << QByteArray("Cаша") << QByteArray("Саша") << -1;
    QTest::newRow("digits") << QByteArray("Дом 10") << QByteArray("Дом 9") << -1;
    QTest::newRow("space before letter") << QByteArray("Анна Б") << QByteArray("АннаБ") << -1;
    QTest::newRow("prefix first") << QByteArray("Иван") << QByteArray("Иванов") << -1;
    QTest::newRow("empty first") << QByteArray() << QByteArray("а") << -1;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << 0;
    QTest::newRow("Latin accents") << QByteArray("Éclair") << QByteArray("éclair") << 0;
    QTest::newRow("sharp s stays one letter") << QByteArray("ß") << QByteArray("ss") << 1;
    QTest::newRow("Greek") << QByteArray("ΣΟΦΙΑ") << QByteArray("σοφια") << 0;
    QTest::newRow("emoji below private use") << QByteArray("😀") << QByteArray("\xef\xbc\x81") << -1;
    QTest::newRow("emoji above Hangul") << QByteArray("😀") << QByteArray("한") << 1;
    QTest::newRow("emoji after name") << QByteArray("Оля😀") << QByteArray("Оля") << 1;
    QTest::newRow("Deseret case") << QByteArray("\xf0\x90\x90\x80") << QByteArray("\xf0\x90\x90\xa8") << 0;
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfАня") << QByteArray("аня") << 0;
    QTest::newRow("inner byte order mark") << QByteArray("А\xef\xbb\xbfня") << QByteArray("аня") << 1;
    QTest::newRow("noncharacter") << QByteArray("\xef\xbf\xbf") << QByteArray("\xef\xbf\xbe") << 1;
    QTest::newRow("nul inside") << QByteArray("а\0б", 5) << QByteArray("а") << 1;
    QTest::newRow("cut sequence") << QByteArray("Ив\xd0") << QByteArray("Ив") << 1;
    QTest::newRow("stray continuation") << QByteArray("\x80\x80") << QByteArray("\xef\xbf\xbd") << 1;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray("/") << 1;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\xef\xbf\xbd") << 1;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QByteArray("a") << 1;
    QTest::newRow("bad lead byte") << QByteArray("\xff") << QByteArray("\xfe") << 0;
    QTest::newRow("difference before bad bytes") << QByteArray("а\xff") << QByteArray("б\xff") << -1;
}

void TestCollation::ordersAsWholeTextFold() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, expected);
    QCOMPARE(ReferenceCompare(a, b), expected);
    QCOMPARE(CompareRussianUtf8(a, b), expected);
    QCOMPARE(CompareRussianUtf8(b, a), -expected);
}

void TestCollation::ordersRandomNamesAsWholeTextFold() {
    QRandomGenerator random(20261213);
    QList<QByteArray> names;
    for (int i = 0; i < 3000; ++i) {
        const QString name = RandomName(random);
        names << name.toUtf8() << Twin(name, random).toUtf8();
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray& a = names[i];
        for (const QByteArray& b : {names[(i + 1) % names.size()], names[random.bounded(int(names.size()))]}) {
            if (CompareRussianUtf8(a, b) != ReferenceCompare(a, b))
                QFAIL(qPrintable(QStringLiteral("%1 | %2").arg(QString::fromUtf8(a), QString::fromUtf8(b))));
        }
    }
}

void TestCollation::foldsEveryCharacterAsWholeTextFold() {
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const QByteArray text = Utf8(c);
        const QByteArray folded = ReferenceFold(QString::fromUtf8(text)).toUtf8();
        const char32_t nextCode = c == 0xD7FF ? 0xE000 : (c == 0x10FFFF ? 'a' : c + 1);
        const QByteArray next = Utf8(nextCode);
        if (CompareRussianUtf8(text, folded) != 0 || CompareRussianUtf8(text, next) != ReferenceCompare(text, next))
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
    }
}

void TestCollation::likeMatchesAsWholeTextFold_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("ё in text") << QByteArray("%елк%") << QByteArray("Новогодняя ЁЛКА") << true;
    QTest::newRow("Ё in pattern") << QByteArray("%Ёж%") << QByteArray("ежевика") << true;
    QTest::newRow("Latin case") << QByteArray("%report%") << QByteArray("Weekly REPORT") << true;
    QTest::newRow("no match") << QByteArray("%отчет%") << QByteArray("Звонок") << false;
    QTest::newRow("underscore takes one letter") << QByteArray("Ив_н") << QByteArray("Иван") << true;
    // The matcher steps through UTF-16 units, so a character past U+FFFF is two of them.
    QTest::newRow("an emoji is two underscores") << QByteArray("а__б") << QByteArray("а😀б") << true;
    QTest::newRow("emoji") << QByteArray("%😀%") << QByteArray("Оля😀") << true;
    QTest::newRow("empty text") << QByteArray("%") << QByteArray() << true;
    QTest::newRow("byte order mark") << QByteArray("аня") << QByteArray("\xef\xbb\xbfАня") << true;
    QTest::newRow("bad bytes") << QByteArray("%ив%") << QByteArray("\xffИВ\xd0") << true;
    QTest::newRow("bad bytes no match") << QByteArray("%ив") << QByteArray("ИВ\xd0") << false;
}

void TestCollation::likeMatchesAsWholeTextFold() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, text);
    QFETCH(bool, expected);
    QCOMPARE(LikeMatch(QString::fromUtf8(pattern), QString::fromUtf8(text)), expected);
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
    QVERIFY(RegisterSqlFunctions(db));
    sqlite3_stmt* statement = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "select ? like ?", -1, &statement, nullptr), SQLITE_OK);
    sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    const bool matched = sqlite3_column_int(statement, 0) == 1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QCOMPARE(matched, expected);
}

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
