#pragma once

#include "repeat/widgets/FrameRepeatPage.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

// Every n-th month, on a day of the month or on the n-th weekday of the month.
class TFrameMonthly : public TFrameRepeatPage {
    Q_OBJECT
public:
    explicit TFrameMonthly(QWidget* parent = nullptr);

    TRepeatValues GetValues() const override;
    void SetValues(const TRepeatValues& values) override;
    void InitFromDate(TDateTime x) override;

    QRadioButton* const RadioDay;
    QSpinBox* const SpinDay;
    QSpinBox* const SpinMonthsDay;
    QRadioButton* const RadioWeekday;
    QComboBox* const ComboOrdinal;
    QComboBox* const ComboWeekday;
    QSpinBox* const SpinMonthsWeekday;

private:
    void FillDayHalf(const TRepeatValues& values);
    void FillWeekdayHalf(const TRepeatValues& values);
};
