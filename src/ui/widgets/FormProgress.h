#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// A small always-on-top window with two labelled bars for work done in steps within steps.
class TFormProgress : public QDialog {
    Q_OBJECT
public:
    explicit TFormProgress(const QString& caption, QWidget* parent = nullptr);

    QLabel* LabelProgress1;
    QLabel* LabelProgress2;
    QProgressBar* ProgressBar1;
    QProgressBar* ProgressBar2;
    // Lets the window repaint between steps without taking the user's input.
    void Repaint();
};
