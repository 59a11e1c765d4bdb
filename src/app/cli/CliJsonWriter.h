#pragma once

#include <QByteArrayView>
#include <QString>

#include "app/cli/CliOutput.h"

// Writes a JSON array of flat objects as the rows come, laid out as QJsonDocument's indented text
// (keys given in alphabetical order keep it identical), so no listing is ever held whole in memory.
class TCliJsonWriter {
public:
    explicit TCliJsonWriter(TCliOutput& out);

    void BeginObject();
    // Text fields take UTF-8 bytes or a string.
    void Field(const char* key, QByteArrayView utf8);
    void Field(const char* key, const QString& value);
    void Field(const char* key, int value);
    void Field(const char* key, bool value);
    void DateField(const char* key, TDateTime date);
    void TimeField(const char* key, TDateTime time);
    void DurationField(const char* key, TDateTime duration);
    void EndObject();
    // Closes the array.
    void Finish();

    // Writes UTF-8 text as a JSON string literal: quotes, backslashes and control characters
    // escaped, DEL and the C1 controls too, since the text may end up on a terminal.
    static void Quote(TCliOutput& out, QByteArrayView utf8);

private:
    void Key(const char* key);

    TCliOutput& FOut;
    bool FFirstObject = true;
    bool FFirstField = true;
};
