#pragma once

#include "repeat/widgets/FrameTwoFormPage.h"

class QComboBox;
class QSpinBox;

// Every n-th month, on a day of the month or on the n-th weekday of the month.
class TFrameMonthly : public TFrameTwoFormPage {
    Q_OBJECT
public:
    explicit TFrameMonthly(QWidget* parent = nullptr);

    TRepeatValues GetValues() const override;

    QSpinBox* const SpinDay;
    QSpinBox* const SpinMonthsDay;
    QComboBox* const ComboOrdinal;
    QComboBox* const ComboWeekday;
    QSpinBox* const SpinMonthsWeekday;

protected:
    void FillDayHalf(const TRepeatValues& values) override;
    void FillWeekdayHalf(const TRepeatValues& values) override;
};
