/*
 * Stands in for the user. Each message, question and request is recorded in its own list and also
 * in All, in order. Answers come from the front of the queued deques, so tests queue them in the
 * order the code will ask.
 */
#include "support/ScriptedPrompt.h"

void TScriptedPrompt::Message(TMsgKind kind, const QString& text) {
    (kind == TMsgKind::Error ? Errors : Messages) << text;
    All << text;
}

TMsgButton TScriptedPrompt::Question(const QString& text, const QList<TMsgButton>&, TMsgButton defaultButton,
                                     TMsgKind) {
    Questions << text;
    Defaults << defaultButton;
    All << text;
    // A question with nothing queued gets its default button, so tests queue answers only where
    // they matter.
    if (Answers.empty()) return defaultButton;
    const TMsgButton answer = Answers.front();
    Answers.pop_front();
    return answer;
}

bool TScriptedPrompt::AskDateTime(const QString& caption, const QString& label, TDateTime& value) {
    All << caption + QLatin1Char('|') + label;
    AskedDates << value;
    // With no date queued, the dialog counts as cancelled: the result is false and value is left
    // as it was. AskedDates has already recorded the offered value.
    if (Dates.empty()) return false;
    value = Dates.front();
    Dates.pop_front();
    return true;
}

bool TScriptedPrompt::AskSecret(const QString& caption, const QString& label, QString& value) {
    All << caption + QLatin1Char('|') + label;
    SecretQuestions << label;
    if (Secrets.empty()) return false;
    value = Secrets.front();
    Secrets.pop_front();
    return true;
}

// Without an Editor, every edit counts as cancelled.
bool TScriptedPrompt::EditObject(TCustomObject& object) { return Editor ? Editor(object) : false; }

void TScriptedPrompt::ProgressStart(const QString& caption, int) {
    Progress << caption;
    ProgressOpen = true;
}
