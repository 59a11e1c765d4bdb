#pragma once

#include <QTextStream>

#include "storage/Prompt.h"

// Answers without a window: messages go to standard error, questions take the fixed answer given
// at construction, or else the answer that changes least (No, then Cancel, then the default button);
// editors and date questions are not available.
class TConsolePrompt : public TPrompt {
public:
    enum class TAnswer { Least, Yes, No };
    // Writes to the given stream, standard error when none is given.
    explicit TConsolePrompt(TAnswer answer = TAnswer::Least, bool quiet = false, QTextStream* out = nullptr)
        : FAnswer(answer), FQuiet(quiet), FOut(out) {}

    void Message(TMsgKind kind, const QString& text) override;
    TMsgButton Question(const QString& text, const QList<TMsgButton>& buttons,
                        TMsgButton defaultButton, TMsgKind kind) override;
    bool AskDateTime(const QString& caption, const QString& label, TDateTime& value) override;
    bool EditObject(TCustomObject& object) override;
    void ProgressStart(const QString&, int) override {}
    void ProgressStep(int) override {}
    void ProgressLabel(const QString&) override {}
    void ProgressDetail(int, int) override {}
    void ProgressEnd() override {}

private:
    TAnswer FAnswer;
    bool FQuiet;
    QTextStream* FOut;

    void PrintLine(const QString& text);
};
