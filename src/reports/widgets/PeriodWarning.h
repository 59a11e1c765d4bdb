#pragma once

#include <QLabel>

class QDateEdit;

// The line a report window shows beside its period while the first day lies after the last:
// such a period is refused, never reported as empty.
class TPeriodWarning : public QLabel {
    Q_OBJECT
  public:
    TPeriodWarning(QDateEdit* start, QDateEdit* end, QWidget* parent);

    // "Начало периода позже его конца.", also the message when a build is asked for.
    static QString Text();
    bool Reversed() const;

  private:
    void Follow();

    QDateEdit* FStart;
    QDateEdit* FEnd;
};
