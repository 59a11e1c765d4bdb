#pragma once

#include <QObject>

// For the start-up benchmark: with ZARO_MARK_FIRST_WINDOW set, writes "first window" to standard
// error once the first of the program's windows (the main window, or the tray icon of a start to
// the tray) has been shown and painted.
class TFirstWindowMark : public QObject {
public:
    // Watches the application's windows when the variable asks for it.
    static void InstallIfAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
