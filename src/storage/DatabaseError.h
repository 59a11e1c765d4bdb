#pragma once

#include <QString>
#include <stdexcept>

// Errors of the query layer. Save and delete operations catch them, show the text and roll back;
// selectors and loads let them through to the caller.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

    // An error the engine reported with its result code: what the user can do about a full disk, a
    // read-only or busy file or a damaged base is said in Russian, the engine's words follow.
    static EDatabaseError FromEngine(int code, const QString& engineText);
    // The Russian text for an engine's result code and words.
    static QString RussianText(int code, const QString& engineText);
    // The Russian text for a failed file operation (an errno value) on path.
    static QString FileErrorText(int errorNumber, const QString& path);

private:
    QString FMessage;
};
