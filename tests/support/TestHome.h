#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "model/DmMain.h"
#include "support/ScriptedPrompt.h"

// A throw-away program folder and user store, with a data module on a fresh base in it.
class TTestHome {
public:
    TTestHome();
    ~TTestHome();

    QString Path(const QString& relative = QString()) const;
    // Creates an empty base file under the given name (relative to the program folder).
    QString CreateBase(const QString& name = QStringLiteral("data/qel.zaro"));
    // A data module with the scripted prompt; opened on a new base unless told otherwise.
    TdmMain& Data(bool open = true);
    void Reopen();
    // Opens the data module's base again as one that cannot be written; true when it opened so.
    bool ReopenReadOnly();

    TScriptedPrompt Prompt;

private:
    QTemporaryDir FDir;
    std::unique_ptr<TdmMain> FData;
};
