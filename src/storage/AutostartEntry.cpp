/*
 * Reads, writes and removes the per-user desktop autostart file for the program. IsEnabled scans
 * the file's [Desktop Entry] group for the keys that turn an entry off. Enable builds the Exec
 * line by quoting each argument and then escaping the whole line as a string value, and it
 * replaces the file in one step.
 */
#include "storage/AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "storage/DesktopId.h"
#include "storage/ProgramFolder.h"

namespace {

QString ConfigHome() {
    // As every desktop program reads it: an unset or relative value counts as unset.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured)) return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

// Characters that make the desktop entry format ask for an argument in quotes.
bool NeedsQuotes(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument gets quotes so that it stays a separate argument, written as a pair of
    // double quotes.
    if (argument.isEmpty()) return true;
    for (QChar c : argument)
        if (reserved.contains(c)) return true;
    return false;
}

QString QuoteArgument(const QString& argument) {
    QString quoted;
    if (!NeedsQuotes(argument)) {
        quoted = argument;
    } else {
        // Inside double quotes only the double quote, backquote, dollar and backslash take a
        // backslash, so the argument a"b becomes "a\"b".
        quoted = QStringLiteral("\"");
        for (QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted += QLatin1Char('"');
    }
    // Field codes start with '%'; a plain one is doubled.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

// A value of type string: backslashes and line breaks escaped, as read back before the quoting.
QString EscapeString(const QString& value) {
    QString escaped;
    for (QChar c : value) {
        // This doubles the backslashes that the quoting added. For example, a"b, quoted as "a\"b",
        // is written into the file as "a\\"b".
        if (c == QLatin1Char('\\')) escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t')) escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r')) escaped += QStringLiteral("\\r");
        else escaped += c;
    }
    return escaped;
}

// Case and surrounding spaces are ignored, so True and TRUE both count.
bool IsTrue(const QString& value) { return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

bool IsFalse(const QString& value) {
    return value.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString TAutostartEntry::FilePath() {
    return ConfigHome() + QStringLiteral("/autostart/") + QLatin1String(kDesktopId) + QStringLiteral(".desktop");
}

bool TAutostartEntry::IsEnabled() {
    QFile file(FilePath());
    // A missing file, or one that cannot be opened, reads as off.
    if (!file.open(QIODevice::ReadOnly)) return false;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys count only inside the [Desktop Entry] group, and any other group header ends
            // that group.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // Lines with no '=' or with nothing before it are skipped.
        if (!inEntry || equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("Hidden") && IsTrue(value)) return false;
        if (key == QLatin1String("X-GNOME-Autostart-enabled") && IsFalse(value)) return false;
    }
    // An entry that sets neither key to off counts as on.
    return true;
}

QString TAutostartEntry::ExecLine(const QStringList& command) {
    QStringList quoted;
    for (const QString& argument : command) quoted << QuoteArgument(argument);
    // Arguments are joined with single spaces after quoting, and the whole line is then escaped
    // once.
    return EscapeString(quoted.join(QLatin1Char(' ')));
}

bool TAutostartEntry::Enable(const QString& program, const QStringList& arguments, QString& error) {
    const QString path = FilePath();
    // Creates the autostart folder and any missing parent folders first.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("не создаётся папка %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=ZARO\n"
                             "Comment=Планирование и учет рабочего времени\n"
                             "Exec=%1\n"
                             "Icon=%2\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(ExecLine(QStringList{program} + arguments + QStringList{QStringLiteral("--minimized")}),
                                  QLatin1String(kDesktopId));
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool TAutostartEntry::Disable(QString& error) {
    QFile file(FilePath());
    // A missing file already means off, so it counts as done.
    if (!file.exists() || file.remove()) return true;
    error = file.errorString();
    return false;
}

QString TAutostartEntry::RunningProgram() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zaro"));
    // Falls back to the running program when there is no executable zaro beside it.
    return QFileInfo(beside).isExecutable() ? beside : QCoreApplication::applicationFilePath();
}

QStringList TAutostartEntry::ProgramFolderArguments() {
    // A program folder is passed by its path only when it is portable.
    if (!TProgramFolder::IsPortable()) return {};
    return {QStringLiteral("--home"), TProgramFolder::Path()};
}
