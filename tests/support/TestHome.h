#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "model/DmMain.h"
#include "support/ScriptedPrompt.h"

class TPgTestBase;

// A throw-away program folder and user store, with a data module on a fresh base in it. On the
// server engine (see TestEngine.h) the program folder's base is a fresh database of the test
// server, named in the folder's ZARO.ini, so that every program started on the folder opens it.
class TTestHome {
public:
    TTestHome();
    ~TTestHome();

    QString Path(const QString& relative = QString()) const;
    // Creates an empty base file under the given name (relative to the program folder); the
    // folder's own base goes to the server on the server engine. Returns the base's address.
    QString CreateBase(const QString& name = QStringLiteral("data/qel.zaro"));
    // On the server engine, names an empty database of the server as the folder's own base, for a
    // command that creates the base itself; a file base is left to be made where it would be.
    void NameEmptyBase();
    // The address of the folder's own base: its file, or its database on the server engine.
    QString BaseAddress() const;
    // A data module with the scripted prompt; opened on a new base unless told otherwise.
    TdmMain& Data(bool open = true);
    void Reopen();
    // Opens the data module's base again as one that cannot be written; true when it opened so.
    bool ReopenReadOnly();

    TScriptedPrompt Prompt;

private:
    QTemporaryDir FDir;
    std::unique_ptr<TPgTestBase> FServerBase;
    std::unique_ptr<TdmMain> FData;
};
