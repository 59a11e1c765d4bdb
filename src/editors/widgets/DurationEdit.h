#pragma once

#include "editors/widgets/TypedTimeEdit.h"

// A duration below one day typed as hours:minutes; Del sets it to 00:00.
class TDurationEdit : public TTypedTimeEdit {
    Q_OBJECT
public:
    using TTypedTimeEdit::TTypedTimeEdit;

    void SetDuration(TDateTime duration) { SetValue(duration); }
    // The typed duration; 0 with the reason in error when the text is not one.
    TDateTime Duration(QString& error) const { return Value(error); }
    // A duration of 00:00. A text that is no duration (yet) is not zero: what hangs on a zero plan
    // (importance, reminder) is not undone by a half-typed value, and saving reports the text.
    bool IsZero() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
