/*
 * Turns SQLite result codes, engine messages and errno values into Russian texts for the user.
 * RussianText first matches the engine's words; a missing table or column found there is final,
 * otherwise the result code's cause wins and the word match is the fallback. FromEngine wraps that
 * text in an exception.
 */
#include "storage/DatabaseError.h"

#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

namespace {

const QString kFull = QStringLiteral("Диск переполнен: изменения не записаны.");
const QString kReadOnly = QStringLiteral("База открыта только для чтения: изменения не сохранятся.");
const QString kBusy = QStringLiteral("База занята другой программой: повторите действие немного позже.");
const QString kIo = QStringLiteral("Ошибка чтения или записи диска: возможно, диск переполнен или недоступен.");
const QString kDamaged = QStringLiteral("Файл базы повреждён или не является базой программы.");
const QString kCannotOpen = QStringLiteral("Не удаётся открыть файл базы.");
const QString kNoAccess = QStringLiteral("Нет доступа к файлу базы.");

QString CauseOfCode(int code) {
    // Extended result codes keep the primary code in the low byte, so SQLITE_IOERR_READ (266)
    // masks to SQLITE_IOERR (10) and gets the disk error text.
    switch (code & 0xff) {
    case SQLITE_FULL: return kFull;
    case SQLITE_READONLY: return kReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kBusy;
    case SQLITE_IOERR: return kIo;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return kDamaged;
    case SQLITE_CANTOPEN: return kCannotOpen;
    case SQLITE_PERM:
    case SQLITE_AUTH: return kNoAccess;
    // An empty string tells RussianText that the code gave no cause.
    default: return {};
    }
}

// The engine reports a missing table or column as a plain error: only its words tell which.
QString CauseOfText(const QString& text, bool& complete) {
    // Group 1 is the kind of object and group 2 its name, which is put into the Russian text as
    // the engine wrote it.
    static const QRegularExpression missing(QStringLiteral("no such (table|column): (\\S+)"));
    const QRegularExpressionMatch match = missing.match(text);
    complete = match.hasMatch();
    if (complete)
        return (match.captured(1) == QLatin1String("table") ? QStringLiteral("В базе нет таблицы ")
                                                             : QStringLiteral("В базе нет столбца ")) +
               match.captured(2) + QLatin1Char('.');
    // The remaining checks match lower-cased words, so the engine's capitalisation does not
    // matter; the first match in this order wins.
    const QString lower = text.toLower();
    if (lower.contains(QLatin1String("database or disk is full"))) return kFull;
    if (lower.contains(QLatin1String("readonly database"))) return kReadOnly;
    if (lower.contains(QLatin1String("database is locked")) || lower.contains(QLatin1String("database table is locked")))
        return kBusy;
    if (lower.contains(QLatin1String("disk i/o error"))) return kIo;
    if (lower.contains(QLatin1String("not a database")) || lower.contains(QLatin1String("malformed"))) return kDamaged;
    if (lower.contains(QLatin1String("unable to open database"))) return kCannotOpen;
    if (lower.contains(QLatin1String("file exists"))) return QStringLiteral("Файл уже существует.");
    return {};
}

}  // namespace

QString EDatabaseError::RussianText(int code, const QString& engineText) {
    const QString detail = engineText.trimmed();
    bool complete = false;
    const QString byText = CauseOfText(detail, complete);
    // A Russian text that names everything the engine said stands alone.
    if (complete) return byText;
    // The code is consulted only when the words named no missing object, and its cause outranks
    // the word cause: code SQLITE_BUSY with the words "disk I/O error" yields the busy text.
    QString cause = CauseOfCode(code);
    if (cause.isEmpty()) cause = byText;
    // Other errors (a broken rule, a wrong statement) are told in the engine's own words.
    if (cause.isEmpty()) return detail.isEmpty() ? QStringLiteral("Ошибка базы данных.") : QStringLiteral("Ошибка базы данных: ") + detail;
    // The trimmed engine words follow on their own line in parentheses, so the user gets both the
    // advice and the original message.
    return detail.isEmpty() ? cause : cause + QStringLiteral("\n(") + detail + QLatin1Char(')');
}

QString EDatabaseError::FileErrorText(int errorNumber, const QString& path) {
    switch (errorNumber) {
    case EEXIST: return QStringLiteral("Файл уже существует: ") + path;
    // EDQUOT is not defined on every platform; where it is, an exceeded quota counts as a full
    // disk.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("Диск переполнен: файл не записан: ") + path;
    case EACCES:
    case EPERM: return QStringLiteral("Нет прав на запись: ") + path;
    case EROFS: return QStringLiteral("Диск доступен только для чтения: ") + path;
    case ENOENT: return QStringLiteral("Папка или файл не найдены: ") + path;
    default:
        // Unlisted errno values carry the system's own description of the error, decoded in the
        // local encoding.
        return QStringLiteral("Не удалось записать файл ") + path + QStringLiteral("\n(") +
               QString::fromLocal8Bit(std::strerror(errorNumber)) + QLatin1Char(')');
    }
}

EDatabaseError EDatabaseError::FromEngine(int code, const QString& engineText) {
    return EDatabaseError(RussianText(code, engineText));
}
