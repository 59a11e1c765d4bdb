#pragma once

#include <QString>
#include <QStringList>

// The XDG autostart entry that starts the program when the user logs in, minimised to the tray.
// The file itself is the setting: an entry removed by hand, or one the desktop turned off
// (Hidden=true, X-GNOME-Autostart-enabled=false), reads as off.
class TAutostartEntry {
public:
    // $XDG_CONFIG_HOME/autostart/<id>.desktop; ~/.config when the variable is unset or relative.
    static QString FilePath();
    static bool IsEnabled();
    // Writes the entry starting `program` with `arguments` and --minimized; false with the reason.
    static bool Enable(const QString& program, const QStringList& arguments, QString& error);
    // Removes the entry; false with the reason when it stays.
    static bool Disable(QString& error);
    // The program a login starts: `zaro` beside the running program when it is there, else the
    // running program itself; installed or in the build folder alike.
    static QString RunningProgram();
    // The arguments that bring up the same program folder: --home when one was given.
    static QStringList ProgramFolderArguments();
    // The Exec value: each argument quoted where it must be, as the desktop entry format asks.
    static QString ExecLine(const QStringList& command);
};
