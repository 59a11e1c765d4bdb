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

private:
    QString FMessage;
};
