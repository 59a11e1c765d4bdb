#include "storage/SqlFunctions.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

// Case and the difference of "ё" and "е" are ignored, as a Russian reader ignores them.
QString FoldForCompare(const QString& s) {
    QString folded = s.toCaseFolded();
    folded.replace(QChar(0x0451), QChar(0x0435));  // ё → е
    return folded;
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
    const QString text = FoldForCompare(TextArg(argv[1]));
    sqlite3_result_int(context, MatchFolded(*pattern, text, escape) ? 1 : 0);
}

bool IsAscii(const void* data, int size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::all_of(bytes, bytes + size, [](unsigned char c) { return c < 0x80; });
}

int AsciiCaseCompare(const void* a, int sizeA, const void* b, int sizeB) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const int n = std::min(sizeA, sizeB);
    for (int i = 0; i < n; ++i) {
        const int cx = (x[i] >= 'A' && x[i] <= 'Z') ? x[i] + 32 : x[i];
        const int cy = (y[i] >= 'A' && y[i] <= 'Z') ? y[i] + 32 : y[i];
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    return sizeA == sizeB ? 0 : (sizeA < sizeB ? -1 : 1);
}

int RussianCollation(void*, int sizeA, const void* a, int sizeB, const void* b) {
    if (IsAscii(a, sizeA) && IsAscii(b, sizeB)) return AsciiCaseCompare(a, sizeA, b, sizeB);
    return CompareRussian(QString::fromUtf8(static_cast<const char*>(a), sizeA),
                          QString::fromUtf8(static_cast<const char*>(b), sizeB));
}

}  // namespace

int CompareRussian(const QString& a, const QString& b) {
    const int c = FoldForCompare(a).compare(FoldForCompare(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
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
