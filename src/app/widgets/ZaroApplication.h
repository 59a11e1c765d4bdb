#pragma once

#include <QApplication>
#include <QTranslator>
#include <functional>

// The program's application object. An error that escapes an event handler (a base that became
// unreadable while a list loads, say) is shown to the user and the program goes on, rather than
// taking the program down with the user's unsaved work. Qt's own texts (the buttons of message
// boxes, the file dialog) are Russian whatever the desktop's language, and a request to end (a
// session that logs out, `kill`) ends the program as "Выход" does, so windows keep their placement.
class TZaroApplication : public QApplication {
    Q_OBJECT
public:
    TZaroApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the text; a message box unless replaced (tests record the texts instead).
    static std::function<void(const QString& text)>& ErrorDisplay();

private:
    void LoadQtTranslations();
    void QuitOnTerminationRequest();

    QTranslator FQtTexts;
};
