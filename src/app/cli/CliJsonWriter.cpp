/*
 * Streams indented JSON into a TCliOutput. Key writes the separator, the indent and the key for
 * each value, Open and Close push and pop a per-container flag in FEmpty, and Finish closes the
 * top-level container that the constructor opened. Calls must nest: every BeginObject or
 * BeginArray needs its matching End before Finish, since Close pops FEmpty. Quote is where text
 * becomes a JSON string literal.
 */
#include "app/cli/CliJsonWriter.h"

#include <QByteArray>
#include <QLocale>
#include <algorithm>

TCliJsonWriter::TCliJsonWriter(TCliOutput& out, TDocument document) : FOut(out), FDocument(document) {
    FOut << (document == TDocument::Array ? '[' : '{') << '\n';
    // This is the top-level container's entry, so its members are indented one level, which is
    // four spaces.
    FEmpty.push_back(true);
}

void TCliJsonWriter::Indent(size_t depth) {
    static constexpr char kSpaces[] = "                                ";
    // Four spaces per level are written in slices no longer than kSpaces, so the depth is not
    // limited by that string's length.
    for (size_t spaces = depth * 4; spaces > 0;) {
        const size_t piece = std::min(spaces, sizeof kSpaces - 1);
        FOut << QByteArrayView(kSpaces, qsizetype(piece));
        spaces -= piece;
    }
}

void TCliJsonWriter::Key(const char* key) {
    // The comma goes before every value except the first in its container, so no trailing comma is
    // ever written.
    if (!FEmpty.back()) FOut << ",\n";
    FEmpty.back() = false;
    Indent(FEmpty.size());
    if (key) FOut << '"' << key << "\": ";
}

void TCliJsonWriter::Open(const char* key, char bracket) {
    Key(key);
    FOut << bracket << '\n';
    FEmpty.push_back(true);
}

void TCliJsonWriter::BeginObject(const char* key) { Open(key, '{'); }

void TCliJsonWriter::BeginArray(const char* key) { Open(key, '['); }

void TCliJsonWriter::Close(char bracket) {
    // A container with members ends its last line before the bracket. An empty one gets its
    // bracket on the line right after its opening bracket.
    if (!FEmpty.back()) FOut << '\n';
    FEmpty.pop_back();
    Indent(FEmpty.size());
    FOut << bracket;
}

void TCliJsonWriter::Field(const char* key, QByteArrayView utf8) {
    Key(key);
    Quote(FOut, utf8);
}

void TCliJsonWriter::Field(const char* key, const QString& value) { Field(key, QByteArrayView(value.toUtf8())); }

void TCliJsonWriter::Field(const char* key, int value) {
    Key(key);
    FOut.Number(value);
}

void TCliJsonWriter::Field(const char* key, bool value) {
    Key(key);
    FOut << (value ? "true" : "false");
}

void TCliJsonWriter::DateField(const char* key, TDateTime date) {
    Key(key);
    FOut << '"';
    FOut.Date(date);
    FOut << '"';
}

void TCliJsonWriter::TimeField(const char* key, TDateTime time) {
    Key(key);
    FOut << '"';
    FOut.Time(time);
    FOut << '"';
}

void TCliJsonWriter::NumberField(const char* key, double value) {
    Key(key);
    const QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    FOut << QByteArrayView(text);
}

void TCliJsonWriter::DurationField(const char* key, TDateTime duration) {
    Key(key);
    FOut << '"';
    FOut.Duration(duration);
    FOut << '"';
}

void TCliJsonWriter::Finish() {
    Close(FDocument == TDocument::Array ? ']' : '}');
    FOut << '\n';
}

void TCliJsonWriter::Quote(TCliOutput& out, QByteArrayView utf8) {
    // Broken UTF-8 from a damaged row is written with replacement characters, still valid JSON.
    QByteArray repaired;
    if (!utf8.isValidUtf8()) {
        // The round trip through QString replaces each broken sequence with U+FFFD.
        repaired = QString::fromUtf8(utf8).toUtf8();
        utf8 = repaired;
    }
    static const char kHex[] = "0123456789abcdef";
    out << '"';
    qsizetype runStart = 0;
    const qsizetype size = utf8.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // C1 controls are U+0080..U+009F: 0xC2 followed by 0x80..0x9F.
        const bool c1 = c == 0xC2 && i + 1 < size && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        // Plain bytes, including every other multi-byte sequence, stay in the current run and are
        // later written as one slice.
        if (c >= 0x20 && c != '"' && c != '\\' && c != 0x7F && !c1) continue;
        out << utf8.sliced(runStart, i - runStart);
        unsigned code = c;
        if (c1) code = static_cast<unsigned char>(utf8[++i]);
        switch (code) {
        case '"': out << "\\\""; break;
        case '\\': out << "\\\\"; break;
        case '\b': out << "\\b"; break;
        case '\f': out << "\\f"; break;
        case '\n': out << "\\n"; break;
        case '\r': out << "\\r"; break;
        case '\t': out << "\\t"; break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 15]};
            out << QByteArrayView(escape, 6);
        }
        }
        runStart = i + 1;
    }
    out << utf8.sliced(runStart) << '"';
}
