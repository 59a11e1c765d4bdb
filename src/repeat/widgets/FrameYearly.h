#pragma once

#include "repeat/widgets/FrameTwoFormPage.h"

class QComboBox;
class QSpinBox;

// Every year in one month, on a day of the month or on the n-th weekday of the month.
class TFrameYearly : public TFrameTwoFormPage {
    Q_OBJECT
public:
    explicit TFrameYearly(QWidget* parent = nullptr);

    TRepeatValues GetValues() const override;

    QSpinBox* const SpinDay;
    QComboBox* const ComboMonthDay;
    QComboBox* const ComboOrdinal;
    QComboBox* const ComboWeekday;
    QComboBox* const ComboMonthWeekday;

protected:
    void FillDayHalf(const TRepeatValues& values) override;
    void FillWeekdayHalf(const TRepeatValues& values) override;
};
