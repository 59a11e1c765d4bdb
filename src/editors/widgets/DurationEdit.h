#pragma once

#include <QLineEdit>

#include "storage/DayCount.h"

// A duration below one day typed as hours:minutes; Del sets it to 00:00.
class TDurationEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDurationEdit(QWidget* parent = nullptr);

    void SetDuration(TDateTime duration);
    // The typed duration; 0 with the reason in error when the text is not one.
    TDateTime Duration(QString& error) const;
    // A duration of 00:00. A text that is no duration (yet) is not zero: what hangs on a zero plan
    // (importance, reminder) is not undone by a half-typed value, and saving reports the text.
    bool IsZero() const;

Q_SIGNALS:
    // The focus went elsewhere within the window (not to a message box or a pop-up).
    void Left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
