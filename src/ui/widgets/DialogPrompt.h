#pragma once

#include <QPointer>
#include <functional>

#include "storage/Prompt.h"

class QWidget;
class TFormProgress;

// Questions and messages of the core as message boxes over the active window.
class TDialogPrompt : public TPrompt {
public:
    void Message(TMsgKind kind, const QString& text) override;
    TMsgButton Question(const QString& text, const QList<TMsgButton>& buttons, TMsgButton defaultButton,
                        TMsgKind kind) override;
    bool AskDateTime(const QString& caption, const QString& label, TDateTime& value) override;
    bool EditObject(TCustomObject& object) override;
    // A small window with a masked field; the text typed is handed over and kept nowhere else.
    bool AskSecret(const QString& caption, const QString& label, QString& value) override;
    void ProgressStart(const QString& caption, int maximum) override;
    void ProgressStep(int position) override;
    void ProgressLabel(const QString& text) override;
    void ProgressDetail(int position, int maximum) override;
    void ProgressEnd() override;

    // Opens the editor window of a record; installed by the windows that have editors.
    std::function<bool(TCustomObject&)> Editor;
    std::function<bool(const QString&, const QString&, TDateTime&)> DateAsker;

private:
    QPointer<TFormProgress> FProgress;
};
