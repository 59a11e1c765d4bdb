#pragma once

#include "repeat/widgets/FrameRepeatPage.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

// Every year in one month, on a day of the month or on the n-th weekday of the month.
class TFrameYearly : public TFrameRepeatPage {
    Q_OBJECT
public:
    explicit TFrameYearly(QWidget* parent = nullptr);

    TRepeatValues GetValues() const override;
    void SetValues(const TRepeatValues& values) override;
    void InitFromDate(TDateTime x) override;

    QRadioButton* const RadioDay;
    QSpinBox* const SpinDay;
    QComboBox* const ComboMonthDay;
    QRadioButton* const RadioWeekday;
    QComboBox* const ComboOrdinal;
    QComboBox* const ComboWeekday;
    QComboBox* const ComboMonthWeekday;

private:
    void FillDayHalf(const TRepeatValues& values);
    void FillWeekdayHalf(const TRepeatValues& values);
};
