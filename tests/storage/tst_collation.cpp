/*
 * Checks CompareRussianUtf8 and LikeMatch against ReferenceFold and ReferenceCompare, which
 * case-fold QString text and merge ё into е. The fixed rows cover case, ё, other scripts, emoji,
 * byte order marks, embedded NULs and malformed UTF-8. A seeded random run compares thousands of
 * names with near twins, and one test walks every code point from U+0001 to U+10FFFF except
 * surrogates. The LIKE rows run both through LikeMatch directly and through SQLite's like after
 * RegisterSqlFunctions.
 */
#include <sqlite3.h>

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

#include "storage/SqlFunctions.h"

// The Russian name order and LIKE read UTF-8 character by character; these tests hold them to
// the plain way of doing it: decode the whole text to a QString, fold it, compare.
namespace {

// The replacement runs after case folding, so both ё and Ё end as е, which is why the "Ё and е"
// rows expect equality.
QString ReferenceFold(const QString& s) {
    QString folded = s.toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));
    return folded;
}

// QString::compare without a case flag goes by UTF-16 code units, so characters past U+FFFF order
// by their surrogates. The emoji rows rely on this. The result is clamped to -1, 0 or 1 to match
// the expected column.
int ReferenceCompare(const QByteArray& a, const QByteArray& b) {
    const QString x = ReferenceFold(QString::fromUtf8(a)), y = ReferenceFold(QString::fromUtf8(b));
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// One code point as UTF-8 bytes, used to walk the whole code space.
QByteArray Utf8(char32_t c) { return QString::fromUcs4(&c, 1).toUtf8(); }

// Names are one to five pieces that mix Cyrillic letters and ё forms with Latin, digits, space,
// hyphen and ъ.
QString RandomName(QRandomGenerator& random) {
    static const QStringList parts{"Ив", "ан", "ОВ", "Ёж", "ёл", "ель", "Е", "е", "ко",
                                   "Щу", "кин", "Pe", "ter", "SON", "ya", " ", "-", "1",
                                   "9", "ъ", "Э", "ю", "Я", "a", "Z"};
    QString name;
    const int n = random.bounded(1, 6);
    for (int i = 0; i < n; ++i) name += parts[random.bounded(int(parts.size()))];
    return name;
}

// A near twin, so that comparisons run deep into both names before deciding.
QString Twin(const QString& name, QRandomGenerator& random) {
    QString twin = name;
    for (QChar& c : twin) {
        // Each character changes with a chance of one in four: ё becomes е, е becomes Ё and
        // anything else flips case, so the twin often folds equal to the name.
        if (random.bounded(4) != 0) continue;
        if (c == QChar(0x0451)) c = QChar(0x0435);
        else if (c == QChar(0x0435)) c = QChar(0x0401);
        else c = c.isUpper() ? c.toLower() : c.toUpper();
    }
    // One time in three the first character of another name is appended, so the twin can also be
    // the longer of the two.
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
    using B = QByteArray;
    QTest::newRow("Ё and е") << B("Ёж") << B("еж") << 0;
    QTest::newRow("ё and Е") << B("ёлка") << B("Елка") << 0;
    QTest::newRow("ё before ж") << B("ё") << B("ж") << -1;
    QTest::newRow("ё after д") << B("ё") << B("Д") << 1;
    QTest::newRow("mixed case") << B("ИВАНОВ") << B("иванов") << 0;
    QTest::newRow("Я last") << B("Яблоко") << B("юла") << 1;
    QTest::newRow("Latin before Cyrillic") << B("Zebra") << B("арбуз") << -1;
    QTest::newRow("Latin case") << B("apple") << B("APPLE") << 0;
    QTest::newRow("Latin and Cyrillic look-alike") << B("Cаша") << B("Саша") << -1;
    QTest::newRow("digits") << B("Дом 10") << B("Дом 9") << -1;
    QTest::newRow("space before letter") << B("Анна Б") << B("АннаБ") << -1;
    QTest::newRow("prefix first") << B("Иван") << B("Иванов") << -1;
    QTest::newRow("empty first") << B() << B("а") << -1;
    QTest::newRow("both empty") << B() << B() << 0;
    QTest::newRow("Latin accents") << B("Éclair") << B("éclair") << 0;
    QTest::newRow("sharp s stays one letter") << B("ß") << B("ss") << 1;
    QTest::newRow("Greek") << B("ΣΟΦΙΑ") << B("σοφια") << 0;
    QTest::newRow("emoji below private use") << B("😀") << B("\xef\xbc\x81") << -1;
    QTest::newRow("emoji above Hangul") << B("😀") << B("한") << 1;
    QTest::newRow("emoji after name") << B("Оля😀") << B("Оля") << 1;
    QTest::newRow("Deseret case") << B("\xf0\x90\x90\x80") << B("\xf0\x90\x90\xa8") << 0;
    QTest::newRow("byte order mark") << B("\xef\xbb\xbfАня") << B("аня") << 0;
    // A byte order mark is dropped only at the very start; one inside the text stays a character
    // and is compared.
    QTest::newRow("inner byte order mark") << B("А\xef\xbb\xbfня") << B("аня") << 1;
    QTest::newRow("noncharacter") << B("\xef\xbf\xbf") << B("\xef\xbf\xbe") << 1;
    // The length 5 keeps the NUL: two bytes for а, the NUL, then two for б. Taken as a C string,
    // it would stop at the NUL.
    QTest::newRow("nul inside") << B("а\0б", 5) << B("а") << 1;
    // These rows hold malformed UTF-8, which must compare as fromUtf8 decodes it; so the two bad
    // lead bytes in the "bad lead byte" row compare equal.
    QTest::newRow("cut sequence") << B("Ив\xd0") << B("Ив") << 1;
    QTest::newRow("stray continuation") << B("\x80\x80") << B("\xef\xbf\xbd") << 1;
    QTest::newRow("overlong slash") << B("\xc0\xaf") << B("/") << 1;
    QTest::newRow("encoded surrogate") << B("\xed\xa0\x80") << B("\xef\xbf\xbd") << 1;
    QTest::newRow("past U+10FFFF") << B("\xf4\x90\x80\x80") << B("a") << 1;
    QTest::newRow("bad lead byte") << B("\xff") << B("\xfe") << 0;
    QTest::newRow("difference before bad bytes") << B("а\xff") << B("б\xff") << -1;
}

void TestCollation::ordersAsWholeTextFold() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, expected);
    QCOMPARE(ReferenceCompare(a, b), expected);
    QCOMPARE(CompareRussianUtf8(a, b), expected);
    // Swapping the arguments must flip the sign on every row.
    QCOMPARE(CompareRussianUtf8(b, a), -expected);
}

void TestCollation::ordersRandomNamesAsWholeTextFold() {
    // The fixed seed makes the 6000 names, and any failure, the same on every run.
    QRandomGenerator random(20261213);
    QList<QByteArray> names;
    for (int i = 0; i < 3000; ++i) {
        const QString name = RandomName(random);
        names << name.toUtf8() << Twin(name, random).toUtf8();
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QByteArray& a = names[i];
        // Each name is compared with the next, often its twin, and with one drawn at random; the
        // index wraps so the last name meets the first.
        const QByteArray& next = names[(i + 1) % names.size()];
        const QByteArray& any = names[random.bounded(int(names.size()))];
        for (const QByteArray& b : {next, any}) {
            if (CompareRussianUtf8(a, b) != ReferenceCompare(a, b))
                QFAIL(qPrintable(QString::fromUtf8(a + " | " + b)));
        }
    }
}

void TestCollation::foldsEveryCharacterAsWholeTextFold() {
    // Each code point must equal its own reference fold and order against the next code point as
    // the reference does. Surrogates are skipped because they have no valid UTF-8 form.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const QByteArray text = Utf8(c);
        const QByteArray folded = ReferenceFold(QString::fromUtf8(text)).toUtf8();
        // The next code point jumps the surrogate gap from U+D7FF to U+E000, and U+10FFFF is
        // paired with a.
        const char32_t nextCode = c == 0xD7FF ? 0xE000 : (c == 0x10FFFF ? 'a' : c + 1);
        const QByteArray next = Utf8(nextCode);
        if (CompareRussianUtf8(text, folded) != 0 ||
            CompareRussianUtf8(text, next) != ReferenceCompare(text, next))
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(quint32(c), 4, 16, QLatin1Char('0'))));
    }
}

void TestCollation::likeMatchesAsWholeTextFold_data() {
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("expected");
    using B = QByteArray;
    QTest::newRow("ё in text") << B("%елк%") << B("Новогодняя ЁЛКА") << true;
    QTest::newRow("Ё in pattern") << B("%Ёж%") << B("ежевика") << true;
    QTest::newRow("Latin case") << B("%report%") << B("Weekly REPORT") << true;
    QTest::newRow("no match") << B("%отчет%") << B("Звонок") << false;
    QTest::newRow("underscore takes one letter") << B("Ив_н") << B("Иван") << true;
    // The matcher steps through UTF-16 units, so a character past U+FFFF is two of them.
    QTest::newRow("an emoji is two underscores") << B("а__б") << B("а😀б") << true;
    QTest::newRow("emoji") << B("%😀%") << B("Оля😀") << true;
    QTest::newRow("empty text") << B("%") << B() << true;
    QTest::newRow("byte order mark") << B("аня") << B("\xef\xbb\xbfАня") << true;
    // Bad bytes decode to replacement characters, so ив is still found between them. In the next
    // row the pattern ending in ив fails, since the cut byte leaves one more character after it.
    QTest::newRow("bad bytes") << B("%ив%") << B("\xffИВ\xd0") << true;
    QTest::newRow("bad bytes no match") << B("%ив") << B("ИВ\xd0") << false;
}

void TestCollation::likeMatchesAsWholeTextFold() {
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, text);
    QFETCH(bool, expected);
    // LikeMatch gets text decoded by fromUtf8, while the SQLite path below gets the raw bytes;
    // both must give the expected answer.
    QCOMPARE(LikeMatch(QString::fromUtf8(pattern), QString::fromUtf8(text)), expected);
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Once RegisterSqlFunctions has run, SQLite's like must answer as LikeMatch does. SQLite's
    // built-in like ignores case only for ASCII letters.
    QVERIFY(RegisterSqlFunctions(db));
    sqlite3_stmt* statement = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "select ? like ?", -1, &statement, nullptr), SQLITE_OK);
    // The text is like's left operand and the pattern its right, so the text binds first.
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
    sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    // like yields 1 or 0, so 1 means a match.
    const bool matched = sqlite3_column_int(statement, 0) == 1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    QCOMPARE(matched, expected);
}

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
