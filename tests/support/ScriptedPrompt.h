#pragma once

#include <QStringList>
#include <deque>
#include <functional>

#include "storage/Prompt.h"

// Answers questions from a script and records everything the code under test said or asked.
class TScriptedPrompt : public TPrompt {
public:
    void Message(TMsgKind kind, const QString& text) override;
    TMsgButton Question(const QString& text, const QList<TMsgButton>& buttons, TMsgButton defaultButton,
                        TMsgKind kind) override;
    bool AskDateTime(const QString& caption, const QString& label, TDateTime& value) override;
    bool EditObject(TCustomObject& object) override;
    bool AskSecret(const QString& caption, const QString& label, QString& value) override;
    void ProgressStart(const QString& caption, int maximum) override;
    void ProgressStep(int position) override { LastProgress = position; }
    void ProgressLabel(const QString& text) override { Progress << text; }
    void ProgressDetail(int, int) override {}
    void ProgressEnd() override { ProgressOpen = false; }

    // Queued answers; a question with nothing queued takes its default button.
    std::deque<TMsgButton> Answers;
    std::deque<TDateTime> Dates;
    // Queued secrets (passwords); a secret asked for with nothing queued is not given.
    std::deque<QString> Secrets;
    std::function<bool(TCustomObject&)> Editor;

    QStringList Messages;
    QStringList Errors;
    QStringList Questions;
    QList<TMsgButton> Defaults;
    QStringList Progress;
    QList<TDateTime> AskedDates;  // the date each date question offered
    QStringList SecretQuestions;  // the label of each secret asked for
    int LastProgress = 0;
    bool ProgressOpen = false;

    // Everything shown, in order, of any kind.
    QStringList All;
};
