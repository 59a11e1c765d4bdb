#pragma once

#include "editors/widgets/SelectingLineEdit.h"
#include "storage/DayCount.h"

// A time below one day typed as hours and minutes in any of the forms ParseTypedTime takes
// ("1530", "15:30", "9.05", ...). What is typed stays as typed: an impossible time is neither
// refused key by key nor changed into another, Value() reports it. Once left, a valid time is shown
// as HH:MM.
class TTypedTimeEdit : public TSelectingLineEdit {
    Q_OBJECT
public:
    explicit TTypedTimeEdit(QWidget* parent = nullptr);

    // Shows the time of day of the value.
    void SetValue(TDateTime value);
    // The typed time; 0 with the reason in error when the text is not one.
    TDateTime Value(QString& error) const;
    // The typed time, 0 when the text is not one.
    TDateTime Value() const;

Q_SIGNALS:
    // The focus went elsewhere within the window (not to a message box or a pop-up).
    void Left();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
