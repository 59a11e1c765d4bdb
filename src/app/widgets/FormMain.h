#pragma once

#include <QMainWindow>

class TdmMain;
class QLabel;

// The program's main window.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(TdmMain& data, QWidget* parent = nullptr);

    // Opens the configured base and shows what it holds; interactive after the user chose a base.
    void OpenBase(bool interactive);

private:
    TdmMain& FData;
    QLabel* FState;
};
