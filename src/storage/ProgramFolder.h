#pragma once

#include <QString>

// The folder that holds the ini file and, by default, the data folder with the base:
// --home DIR or ZARO_HOME when given; else the program's own folder when a ZARO.ini stands
// beside the binary (portable mode); else the user's data folder (~/.local/share/ZARO).
class TProgramFolder {
public:
    static QString Path();
    static void SetOverride(const QString& path);
    // True when the folder was given or is the program's own one: the user's settings then
    // live in it too instead of the user's configuration folder.
    static bool IsPortable();
    // Replaces the folder of the running binary where portable mode is looked for; empty
    // restores it. For tests.
    static void SetProgramDirForTest(const QString& path);
    // Resolves a stored base name: backslashes become '/', relative names hang below the program
    // folder, and a name without extension that does not exist gets the base extension.
    static QString ResolveBaseName(const QString& name);
    // The name to store for a chosen file: relative to the program folder when it lies below or
    // beside it, else the full path.
    static QString StoredBaseName(const QString& fullPath);
    static QString BaseExtension() { return QStringLiteral("zaro"); }
};
