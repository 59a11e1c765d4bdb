#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Words and options of one command line: words in order, "--name value" options and flags.
class TCliArguments {
public:
    // Reads the arguments after the program name; false with Error set on a malformed line.
    bool Parse(const QStringList& arguments);

    const QStringList& Words() const { return FWords; }
    QString Word(int index) const { return FWords.value(index); }
    bool Has(const QString& name) const { return FOptions.contains(name) || FFlags.contains(name); }
    bool Flag(const QString& name) const { return FFlags.contains(name); }
    QString Value(const QString& name, const QString& fallback = QString()) const {
        return FOptions.value(name, fallback);
    }
    // The options that take no value.
    static QStringList FlagNames();
    // Options and flags the command did not expect, for the usage error.
    QStringList Unknown(const QStringList& allowed) const;

    QString Error;

private:
    QStringList FWords;
    QHash<QString, QString> FOptions;
    QSet<QString> FFlags;
};
