#pragma once

#include <QByteArrayView>
#include <QString>
#include <vector>

#include "app/cli/CliOutput.h"

// Writes JSON as the values come, laid out as QJsonDocument's indented text (keys given in
// alphabetical order keep it identical), so no listing is ever held whole in memory. The
// document is an array or an object; arrays and objects nest inside it.
class TCliJsonWriter {
public:
    enum class TDocument { Array, Object };
    explicit TCliJsonWriter(TCliOutput& out, TDocument document = TDocument::Array);

    // The key names the member inside an object; inside an array there is none.
    void BeginObject(const char* key = nullptr);
    void BeginArray(const char* key = nullptr);
    void EndObject() { Close('}'); }
    void EndArray() { Close(']'); }
    // Text fields take UTF-8 bytes or a string.
    void Field(const char* key, QByteArrayView utf8);
    void Field(const char* key, const QString& value);
    void Field(const char* key, int value);
    void Field(const char* key, bool value);
    void DateField(const char* key, TDateTime date);
    void TimeField(const char* key, TDateTime time);
    // Every duration of every JSON document: "HH:MM", zero as "00:00" (TCliOutput::Duration).
    void DurationField(const char* key, TDateTime duration);
    // A fractional number in its shortest exact form, as QJsonDocument writes it.
    void NumberField(const char* key, double value);
    // Closes the document.
    void Finish();

    // Writes UTF-8 text as a JSON string literal: quotes, backslashes and control characters
    // escaped, DEL and the C1 controls too, since the text may end up on a terminal.
    static void Quote(TCliOutput& out, QByteArrayView utf8);

private:
    // Starts a value inside the innermost container: the separator, the indent and the key.
    void Key(const char* key);
    void Open(const char* key, char bracket);
    void Close(char bracket);
    void Indent(size_t depth);

    TCliOutput& FOut;
    TDocument FDocument;
    // Per open container, whether nothing has been written into it yet.
    std::vector<bool> FEmpty;
};
