/*
 * Writes numbers, dates, times and durations as bytes into the TCliOutput buffer and hands full
 * buffers to the stream's device, so listings avoid building a QString for each field.
 */
#include "app/cli/CliOutput.h"

#include <QFileDevice>
#include <cmath>

#include "app/cli/CliFormat.h"

void TCliOutput::Number(qint64 value) {
    char digits[24];
    int length = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative qint64 exact. The digits fill the
    // array from its end backwards.
    quint64 rest = negative ? 0 - quint64(value) : quint64(value);
    do {
        digits[sizeof digits - 1 - length++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative) digits[sizeof digits - 1 - length++] = '-';
    *this << QByteArrayView(digits + sizeof digits - length, length);
}

void TCliOutput::TwoDigits(int value) {
    *this << char('0' + value / 10 % 10) << char('0' + value % 10);
}

void TCliOutput::Date(TDateTime date) {
    if (date == 0) return;
    int year = 0, month = 0, day = 0;
    DaysToDate(date).getDate(&year, &month, &day);
    // The two-pair path can only write a four-digit year, so any other year uses CliDate's form.
    if (year < 1000 || year > 9999) {
        *this << QByteArrayView(CliDate(date).toUtf8());
        return;
    }
    TwoDigits(year / 100);
    TwoDigits(year % 100);
    *this << '-';
    TwoDigits(month);
    *this << '-';
    TwoDigits(day);
}

void TCliOutput::Time(TDateTime time) {
    if (time == 0) return;
    const int minutes = MinuteOfDay(time);
    TwoDigits(minutes / 60);
    *this << ':';
    TwoDigits(minutes % 60);
}

void TCliOutput::Duration(TDateTime duration) {
    // The result is whole minutes, truncated toward zero, so 1.5 days gives "36:00". Durations of
    // 100 hours or more switch to Number so that no digit is lost.
    qint64 minutes = std::llround(duration * kMsPerDay) / 60000;
    if (minutes < 0) {
        *this << '-';
        minutes = -minutes;
    }
    if (minutes < 100 * 60)
        TwoDigits(int(minutes / 60));
    else
        Number(minutes / 60);
    *this << ':';
    TwoDigits(int(minutes % 60));
}

void TCliOutput::Hand(QByteArrayView bytes) {
    if (bytes.isEmpty() || Failed()) return;
    if (QIODevice* device = FOut.device()) {
        // The stream is flushed first so that text written through it earlier comes out before
        // these bytes.
        FOut.flush();
        auto* file = qobject_cast<QFileDevice*>(device);
        if (device->write(bytes.data(), bytes.size()) != bytes.size() || (file && !file->flush()))
            FOut.setStatus(QTextStream::WriteFailed);
    } else {
        FOut << QString::fromUtf8(bytes);
    }
}

bool TCliOutput::Flush() {
    Hand(QByteArrayView(FBuffer, FUsed));
    // The buffer is emptied even when the write failed.
    FUsed = 0;
    return !Failed();
}
