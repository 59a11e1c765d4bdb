#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QTextStream>
#include <cstring>

#include "storage/DayCount.h"

// UTF-8 bytes gathered for a stream and handed over in large pieces: straight to the stream's
// file when it has one (standard output), as text otherwise. Long listings cost no per-field
// conversions, and a failed write marks the stream as failed.
class TCliOutput {
public:
    explicit TCliOutput(QTextStream& out) : FOut(out) {}
    ~TCliOutput() { Flush(); }
    TCliOutput(const TCliOutput&) = delete;
    TCliOutput& operator=(const TCliOutput&) = delete;

    TCliOutput& operator<<(QByteArrayView bytes) {
        if (FUsed + bytes.size() > kChunk) Flush();
        if (bytes.size() > kChunk) {
            Hand(bytes);
        } else {
            std::memcpy(FBuffer + FUsed, bytes.data(), size_t(bytes.size()));
            FUsed += bytes.size();
        }
        return *this;
    }
    TCliOutput& operator<<(const char* text) { return *this << QByteArrayView(text, qsizetype(std::strlen(text))); }
    TCliOutput& operator<<(char c) {
        if (FUsed == kChunk) Flush();
        FBuffer[FUsed++] = c;
        return *this;
    }
    void Number(qint64 value);
    // "YYYY-MM-DD" and "HH:MM", empty for 0, as CliDate and CliTime write them.
    void Date(TDateTime date);
    void Time(TDateTime time);
    // The one form of a duration in every JSON and CSV listing: "HH:MM", at least two digits of
    // hours, hours past 24 kept, zero as "00:00".
    void Duration(TDateTime duration);
    // Hands everything over; false when the stream cannot be written.
    bool Flush();
    bool Failed() const { return FOut.status() != QTextStream::Ok; }

private:
    static constexpr qsizetype kChunk = 64 * 1024;
    void TwoDigits(int value);
    void Hand(QByteArrayView bytes);

    QTextStream& FOut;
    char FBuffer[kChunk];
    qsizetype FUsed = 0;
};
