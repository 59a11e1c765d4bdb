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
    // "YYYY-MM-DD", "HH:MM" and "HH:MM" with hours past 24, empty for 0, as CliDate, CliTime and
    // CliDuration write them.
    void Date(TDateTime date);
    void Time(TDateTime time);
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
