#pragma once

#include <QList>
#include <QString>

#include "storage/DayCount.h"

enum class TMsgKind { None, Information, Warning, Error, Confirmation };
enum class TMsgButton { Ok, Cancel, Yes, No };

class TCustomObject;

// Everything the core asks or tells the user goes through this interface: the window shows
// dialogs, the command line answers from its options, and tests script the answers.
class TPrompt {
public:
    virtual ~TPrompt() = default;

    virtual void Message(TMsgKind kind, const QString& text) = 0;
    virtual TMsgButton Question(const QString& text, const QList<TMsgButton>& buttons,
                                TMsgButton defaultButton, TMsgKind kind) = 0;
    // Asks for a date and time; false when the user cancels.
    virtual bool AskDateTime(const QString& caption, const QString& label, TDateTime& value) = 0;
    // Asks for a secret such as a password, hidden as it is typed; false when the user gives none.
    // Nothing is asked where no one can answer.
    virtual bool AskSecret(const QString& /*caption*/, const QString& /*label*/, QString& /*value*/) { return false; }
    // Opens the editor of a record; true when the user saved it.
    virtual bool EditObject(TCustomObject& object) = 0;

    virtual void ProgressStart(const QString& caption, int maximum) = 0;
    virtual void ProgressStep(int position) = 0;
    // The text under the caption and the second bar, for work done in steps within steps.
    virtual void ProgressLabel(const QString& text) = 0;
    virtual void ProgressDetail(int position, int maximum) = 0;
    virtual void ProgressEnd() = 0;

    void Inform(const QString& text) { Message(TMsgKind::Information, text); }
    void Error(const QString& text) { Message(TMsgKind::Error, text); }
    bool Confirm(const QString& text, TMsgButton defaultButton = TMsgButton::Yes) {
        return Question(text, {TMsgButton::Yes, TMsgButton::No}, defaultButton,
                        TMsgKind::Confirmation) == TMsgButton::Yes;
    }
};
