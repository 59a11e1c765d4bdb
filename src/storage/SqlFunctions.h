#pragma once

#include <QByteArrayView>
#include <QString>

struct sqlite3;

// Name of the collation that orders names as a Russian reader expects: case ignored and
// "ё" sorted with "е".
inline constexpr const char* kRussianCollation = "RUSSIAN";

// Registers on a raw connection the Unicode LIKE that ignores case and "ё"/"е" (two- and three-argument forms,
// ESCAPE kept) and the Russian collation. Every connection to a base needs them.
bool RegisterSqlFunctions(sqlite3* db);

int CompareRussian(const QString& a, const QString& b);
// The same order on UTF-8 text, read character by character up to the first difference.
int CompareRussianUtf8(QByteArrayView a, QByteArrayView b);
bool LikeMatch(const QString& pattern, const QString& text, QChar escape = QChar());
