#include "app/cli/CliOutput.h"

#include <QFileDevice>
#include <cmath>

#include "app/cli/CliFormat.h"

void TCliOutput::Number(qint64 value) { FBuffer.append(QByteArray::number(value)); }

void TCliOutput::TwoDigits(int value) {
    FBuffer.append(char('0' + value / 10 % 10));
    FBuffer.append(char('0' + value % 10));
}

void TCliOutput::Date(TDateTime date) {
    if (date == 0) return;
    int year = 0, month = 0, day = 0;
    DaysToDate(date).getDate(&year, &month, &day);
    if (year < 1000 || year > 9999) {
        *this << CliDate(date).toUtf8();
        return;
    }
    TwoDigits(year / 100);
    TwoDigits(year % 100);
    FBuffer.append('-');
    TwoDigits(month);
    FBuffer.append('-');
    TwoDigits(day);
}

void TCliOutput::Time(TDateTime time) {
    if (time == 0) return;
    const int minutes = MinuteOfDay(time);
    TwoDigits(minutes / 60);
    FBuffer.append(':');
    TwoDigits(minutes % 60);
}

void TCliOutput::Duration(TDateTime duration) {
    if (duration == 0) return;
    const qint64 minutes = std::llround(duration * kMsPerDay) / 60000;
    if (minutes < 0 || minutes >= 100 * 60) {
        *this << CliDuration(duration).toUtf8();
        return;
    }
    TwoDigits(int(minutes / 60));
    FBuffer.append(':');
    TwoDigits(int(minutes % 60));
}

bool TCliOutput::Flush() {
    if (!FBuffer.isEmpty() && !Failed()) {
        if (QIODevice* device = FOut.device()) {
            FOut.flush();
            auto* file = qobject_cast<QFileDevice*>(device);
            if (device->write(FBuffer) != FBuffer.size() || (file && !file->flush()))
                FOut.setStatus(QTextStream::WriteFailed);
        } else {
            FOut << QString::fromUtf8(FBuffer);
        }
    }
    FBuffer.resize(0);
    return !Failed();
}
