/*
 * Answers prompts as text: lines go to the given stream or to standard error, and Question picks a
 * button from the fixed answer without waiting for input.
 */
#include "storage/ConsolePrompt.h"

#include <cstdio>

void TConsolePrompt::PrintLine(const QString& text) {
    if (FOut) {
        *FOut << text << '\n';
        FOut->flush();
    } else {
        std::fputs(qUtf8Printable(text + QLatin1Char('\n')), stderr);
    }
}

void TConsolePrompt::Message(TMsgKind kind, const QString& text) {
    // Quiet mode still prints errors.
    if (!FQuiet || kind == TMsgKind::Error) PrintLine(text);
}

TMsgButton TConsolePrompt::Question(const QString& text, const QList<TMsgButton>& buttons,
                                    TMsgButton defaultButton, TMsgKind) {
    TMsgButton answer = defaultButton;
    // With Yes fixed but no Yes button offered, the default stays; with No fixed or Least, No wins
    // over Cancel, and the default is kept only when neither is offered.
    if (FAnswer == TAnswer::Yes && buttons.contains(TMsgButton::Yes)) {
        answer = TMsgButton::Yes;
    } else if (FAnswer != TAnswer::Yes) {
        if (buttons.contains(TMsgButton::No)) answer = TMsgButton::No;
        else if (buttons.contains(TMsgButton::Cancel)) answer = TMsgButton::Cancel;
    }
    if (!FQuiet)
        PrintLine(text + QStringLiteral(" — ") +
              (answer == TMsgButton::Yes ? QStringLiteral("да")
                                         : answer == TMsgButton::No       ? QStringLiteral("нет")
                                         : answer == TMsgButton::Cancel   ? QStringLiteral("отмена")
                                                                          : QStringLiteral("OK")));
    return answer;
}

// Both report refusal and leave the value and the object untouched.
bool TConsolePrompt::AskDateTime(const QString&, const QString&, TDateTime&) { return false; }

bool TConsolePrompt::EditObject(TCustomObject&) { return false; }
