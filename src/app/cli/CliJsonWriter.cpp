#include "app/cli/CliJsonWriter.h"

TCliJsonWriter::TCliJsonWriter(QTextStream& out) : FOut(out) { FOut << "[\n"; }

void TCliJsonWriter::BeginObject() {
    FOut << (FFirstObject ? "    {\n" : ",\n    {\n");
    FFirstObject = false;
    FFirstField = true;
}

void TCliJsonWriter::Key(const char* key) {
    FOut << (FFirstField ? "        \"" : ",\n        \"") << key << "\": ";
    FFirstField = false;
}

void TCliJsonWriter::Field(const char* key, const QString& value) {
    Key(key);
    FOut << Quoted(value);
}

void TCliJsonWriter::Field(const char* key, int value) {
    Key(key);
    FOut << value;
}

void TCliJsonWriter::Field(const char* key, bool value) {
    Key(key);
    FOut << (value ? "true" : "false");
}

void TCliJsonWriter::EndObject() { FOut << "\n    }"; }

void TCliJsonWriter::Finish() { FOut << (FFirstObject ? "]\n" : "\n]\n"); }

QString TCliJsonWriter::Quoted(const QString& value) {
    QString text;
    text.reserve(value.size() + 2);
    text += QLatin1Char('"');
    for (const QChar c : value) {
        const ushort code = c.unicode();
        switch (code) {
        case '"': text += QLatin1String("\\\""); break;
        case '\\': text += QLatin1String("\\\\"); break;
        case '\b': text += QLatin1String("\\b"); break;
        case '\f': text += QLatin1String("\\f"); break;
        case '\n': text += QLatin1String("\\n"); break;
        case '\r': text += QLatin1String("\\r"); break;
        case '\t': text += QLatin1String("\\t"); break;
        default:
            // Besides what JSON demands, DEL and the C1 controls: the text may end up on a terminal.
            if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
                text += QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
            else
                text += c;
        }
    }
    text += QLatin1Char('"');
    return text;
}
