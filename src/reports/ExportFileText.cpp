/*
 * Text and number helpers shared by every export writer. CleanCellText makes a string fit a
 * spreadsheet cell. LooksLikeFormula decides which texts the CSV writer guards. ExportDayCount and
 * FormatDurationHours turn stored values into day counts and "h:mm" texts. SystemErrorReason and
 * ExportErrorMessage turn a failure into the Russian message the user sees.
 */
#include "reports/ExportFileText.h"

#include <QDate>
#include <QDateTime>
#include <cerrno>
#include <cmath>

#include "storage/DayCount.h"

QString CleanCellText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t code = c.unicode();
        if (code == u'\r') {
            // The CR of a CR LF pair is dropped; the LF is kept on the next pass.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') continue;
            clean += u'\n';
        } else if (code == u'\t' || code == u'\n') {
            clean += c;
        } else if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0xFFFE || code == 0xFFFF) {
            continue;
        } else if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                clean += c;
                clean += text.at(++i);
            }
        } else if (!c.isLowSurrogate()) {
            clean += c;
        }
    }
    if (clean.size() > kCellTextLimit) {
        // Keeps 32766 characters plus "…", 32767 in all. When the last kept unit is a high
        // surrogate, it goes too, so no pair is split: 32765 plus "…".
        qsizetype keep = kCellTextLimit - 1;
        if (clean.at(keep - 1).isHighSurrogate()) --keep;
        clean.truncate(keep);
        clean += u'…';
    }
    return clean;
}

bool LooksLikeFormula(QByteArrayView utf8) {
    if (utf8.startsWith('\t') || utf8.startsWith('\r')) return true;
    for (const char c : utf8)
        if (c != ' ') return c == '=' || c == '+' || c == '-' || c == '@';
    return false;
}

bool ExportDayCount(const QVariant& value, double* days) {
    if (value.isNull() || !value.isValid()) return false;
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        if (!value.toDate().isValid()) return false;
        *days = DateToDays(value.toDate());
        return true;
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid()) return false;
        *days = DateTimeToDays(value.toDateTime());
        return true;
    default: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // NaN and infinities are refused like any text that is not a number.
        if (!ok || !std::isfinite(number)) return false;
        *days = number;
        return true;
    }
    }
}

QString FormatDurationHours(double days) {
    // Rounded to whole minutes: 1.5 days gives 2160 minutes, "36:00". The sign is written once in
    // front: -0.5 gives "-12:00".
    const qint64 minutes = std::llround(days * 1440.0);
    const qint64 whole = minutes < 0 ? -minutes : minutes;
    return (minutes < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 60) + u':' +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString SystemErrorReason(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("нет прав на запись");
    case EISDIR: return QStringLiteral("под этим именем папка");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("нет места на диске");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("файл занят");
    default: return QStringLiteral("системная ошибка %1").arg(code);
    }
}

QString ExportErrorMessage(const QString& reason) {
    return QStringLiteral("Произошла ошибка при экспорте (") + reason + u')';
}
