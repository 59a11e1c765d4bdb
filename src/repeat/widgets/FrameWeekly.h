/*
 * Declares the weekly page, with DayBox giving the check box for a 1-based weekday.
 */
#pragma once

#include <array>

#include "repeat/widgets/FrameRepeatPage.h"

class QCheckBox;
class QSpinBox;

// Every n-th week on the ticked weekdays.
class TFrameWeekly : public TFrameRepeatPage {
    Q_OBJECT
public:
    explicit TFrameWeekly(QWidget* parent = nullptr);

    TRepeatValues GetValues() const override;
    void SetValues(const TRepeatValues& values) override;
    void InitFromDate(TDateTime x) override;

    // weekday must be 1 to 7; Monday = 1 reads FDays[0].
    QCheckBox* DayBox(int weekday) const { return FDays[weekday - 1]; }

    QSpinBox* const SpinWeeks;

private:
    void TickDays(qint32 bits);

    std::array<QCheckBox*, 7> FDays{};
};
