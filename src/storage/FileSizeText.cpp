/*
 * Formats byte counts: under 1024 as a Russian plural of bytes, otherwise divided by 1024 until
 * below 1024 or reaching terabytes.
 */
#include "storage/FileSizeText.h"

#include "storage/RussianPlural.h"

QString FileSizeText(qint64 bytes) {
    if (bytes < 1024) return RussianCount(bytes, QStringLiteral("байт"), QStringLiteral("байта"), QStringLiteral("байт"));
    const char* const units[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double size = double(bytes) / 1024;
    int unit = 0;
    // Sizes past the last unit stay in terabytes, possibly above 1024.
    while (size >= 1024 && unit < 3) {
        size /= 1024;
        ++unit;
    }
    // One decimal below 100, none above; a Russian decimal comma.
    QString number = QString::number(size, 'f', size < 100 ? 1 : 0);
    // A whole value drops its decimal: 2048 bytes gives "2 КБ".
    if (number.endsWith(QStringLiteral(".0"))) number.chop(2);
    return number.replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char(' ') + QString::fromUtf8(units[unit]);
}
