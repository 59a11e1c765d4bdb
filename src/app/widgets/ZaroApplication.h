#pragma once

#include <QApplication>
#include <functional>

// The program's application object. An error that escapes an event handler (a base that became
// unreadable while a list loads, say) is shown to the user and the program goes on, rather than
// taking the program down with the user's unsaved work.
class TZaroApplication : public QApplication {
    Q_OBJECT
public:
    TZaroApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the text; a message box unless replaced (tests record the texts instead).
    static std::function<void(const QString& text)>& ErrorDisplay();
};
