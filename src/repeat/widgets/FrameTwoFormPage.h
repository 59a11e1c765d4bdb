#pragma once

#include "repeat/widgets/FrameRepeatPage.h"

class QRadioButton;

// A page whose rule takes either of two forms: a day of the month, or the n-th weekday.
class TFrameTwoFormPage : public TFrameRepeatPage {
    Q_OBJECT
public:
    TFrameTwoFormPage(TPeriodicityKind kind, const QString& dayCaption, QWidget* parent);

    void SetValues(const TRepeatValues& values) override;
    // Both halves start from the date, the day-of-month form chosen.
    void InitFromDate(TDateTime x) override;

    QRadioButton* const RadioDay;
    QRadioButton* const RadioWeekday;

protected:
    virtual void FillDayHalf(const TRepeatValues& values) = 0;
    virtual void FillWeekdayHalf(const TRepeatValues& values) = 0;

private:
    const TPeriodicityKind FKind;
};
