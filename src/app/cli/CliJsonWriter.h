#pragma once

#include <QString>
#include <QTextStream>

// Writes a JSON array of flat objects as the rows come, laid out as QJsonDocument's indented text
// (keys given in alphabetical order keep it identical), so no listing is ever held whole in memory.
class TCliJsonWriter {
public:
    explicit TCliJsonWriter(QTextStream& out);

    void BeginObject();
    void Field(const char* key, const QString& value);
    void Field(const char* key, int value);
    void Field(const char* key, bool value);
    void EndObject();
    // Closes the array.
    void Finish();

    // The value as a JSON string literal, control characters escaped.
    static QString Quoted(const QString& value);

private:
    void Key(const char* key);

    QTextStream& FOut;
    bool FFirstObject = true;
    bool FFirstField = true;
};
