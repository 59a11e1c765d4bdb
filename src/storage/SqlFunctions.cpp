#include "storage/SqlFunctions.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace {

// Case and the difference of "ё" and "е" are ignored, as a Russian reader ignores them.
QString FoldForCompare(const QString& s) {
    QString folded = s.toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));  // ё → е
    return folded;
}

// Walks UTF-8 text one code point at a time, folded as FoldForCompare folds it. Input that
// QString::fromUtf8 would repair (malformed or overlong bytes, encoded surrogates, values past
// U+10FFFF) makes the walk give up, so the caller can take the QString road and get exactly the
// same result.
class TFoldedUtf8 {
public:
    static constexpr char32_t kEnd = 0xFFFFFFFF;
    static constexpr char32_t kBad = 0xFFFFFFFE;

    TFoldedUtf8(const void* data, int size)
        : FPos(static_cast<const unsigned char*>(data)), FEnd(FPos + std::max(size, 0)) {
        // fromUtf8 drops one leading byte order mark.
        if (FEnd - FPos >= 3 && FPos[0] == 0xEF && FPos[1] == 0xBB && FPos[2] == 0xBF) FPos += 3;
    }

    char32_t Next() {
        if (FPos == FEnd) return kEnd;
        const unsigned char lead = *FPos;
        if (lead < 0x80) {
            ++FPos;
            return (lead >= 'A' && lead <= 'Z') ? lead + 32 : lead;
        }
        const char32_t c = DecodeMultiByte(lead);
        return c == kBad ? kBad : Fold(c);
    }

private:
    char32_t DecodeMultiByte(unsigned char lead) {
        int extra;
        char32_t c, least;
        if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; c = lead & 0x1F; least = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; c = lead & 0x0F; least = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; c = lead & 0x07; least = 0x10000; }
        else return kBad;
        if (FEnd - FPos <= extra) return kBad;
        for (int i = 1; i <= extra; ++i) {
            const unsigned char next = FPos[i];
            if ((next & 0xC0) != 0x80) return kBad;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kBad;
        FPos += extra + 1;
        return c;
    }

    static char32_t Fold(char32_t c) {
        if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А–Я
        if (c >= 0x0430 && c <= 0x044F) return c;         // а–я
        if (c == 0x0401 || c == 0x0451) return 0x0435;    // Ё, ё → е
        c = QChar::toCaseFolded(c);
        return c == 0x0451 ? 0x0435 : c;
    }

    const unsigned char* FPos;
    const unsigned char* FEnd;
};

// QString compares UTF-16 code units, which puts characters past U+FFFF (surrogate pairs)
// between U+D7FF and U+E000; this key keeps that order for whole code points.
char32_t Utf16OrderKey(char32_t c) { return (c >= 0xE000 && c <= 0xFFFF) ? c + 0x200000 : c; }

// Appends the folded text to out as UTF-16; false if the text needs fromUtf8's repair.
bool AppendFoldedUtf16(const void* data, int size, std::u16string& out) {
    TFoldedUtf8 text(data, size);
    for (char32_t c = text.Next(); c != TFoldedUtf8::kEnd; c = text.Next()) {
        if (c == TFoldedUtf8::kBad) return false;
        if (QChar::requiresSurrogates(c)) {
            out.push_back(QChar::highSurrogate(c));
            out.push_back(QChar::lowSurrogate(c));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return true;
}


// Iterative matcher with backtracking to the last '%': linear in practice, no recursion.
bool MatchFolded(QStringView pattern, QStringView text, QChar escape) {
    qsizetype p = 0, t = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            QChar pc = pattern[p];
            if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
                if (pattern[p + 1] == text[t]) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (pc == QLatin1Char('%')) {
                starP = p++;
                starT = t;
                continue;
            } else if (pc == QLatin1Char('_') || pc == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP < 0) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('%')) ++p;
    return p == pattern.size();
}

QString TextArg(sqlite3_value* value) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(value));
}

void DeleteQString(void* p) { delete static_cast<QString*>(p); }

void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QChar escape;
    if (argc == 3) {
        const QString escapeText = TextArg(argv[2]);
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = FoldForCompare(escapeText).front();
    }
    // The folded pattern is kept with the statement, so a scan of many rows folds it only once.
    auto* pattern = static_cast<QString*>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        pattern = new QString(FoldForCompare(TextArg(argv[0])));
        sqlite3_set_auxdata(context, 0, pattern, DeleteQString);
        pattern = static_cast<QString*>(sqlite3_get_auxdata(context, 0));
        if (!pattern) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    // Name filters scan every row: fold the text into a reused buffer instead of two QStrings.
    thread_local std::u16string folded;
    folded.clear();
    bool matched;
    if (AppendFoldedUtf16(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), folded))
        matched = MatchFolded(*pattern, QStringView(folded.data(), qsizetype(folded.size())), escape);
    else
        matched = MatchFolded(*pattern, FoldForCompare(TextArg(argv[1])), escape);
    sqlite3_result_int(context, matched ? 1 : 0);
}

int RussianCollation(void*, int sizeA, const void* a, int sizeB, const void* b) {
    return CompareRussianUtf8(QByteArrayView(static_cast<const char*>(a), sizeA),
                              QByteArrayView(static_cast<const char*>(b), sizeB));
}

}  // namespace

int CompareRussian(const QString& a, const QString& b) {
    const int c = FoldForCompare(a).compare(FoldForCompare(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareRussianUtf8(QByteArrayView a, QByteArrayView b) {
    TFoldedUtf8 x(a.data(), int(a.size())), y(b.data(), int(b.size()));
    for (;;) {
        const char32_t cx = x.Next();
        const char32_t cy = y.Next();
        if (cx == TFoldedUtf8::kBad || cy == TFoldedUtf8::kBad)
            return CompareRussian(QString::fromUtf8(a), QString::fromUtf8(b));
        if (cx == cy) {
            if (cx == TFoldedUtf8::kEnd) return 0;
            continue;
        }
        if (cx == TFoldedUtf8::kEnd) return -1;
        if (cy == TFoldedUtf8::kEnd) return 1;
        return Utf16OrderKey(cx) < Utf16OrderKey(cy) ? -1 : 1;
    }
}

bool LikeMatch(const QString& pattern, const QString& text, QChar escape) {
    return MatchFolded(FoldForCompare(pattern), FoldForCompare(text), escape.isNull() ? escape : FoldForCompare(escape).front());
}

bool RegisterSqlFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_function_v2(db, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_collation_v2(db, kRussianCollation, SQLITE_UTF8, nullptr, RussianCollation,
                                       nullptr) == SQLITE_OK;
}
