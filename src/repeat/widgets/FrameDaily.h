/*
 * Declares the daily page. Its one spin box is public, so callers can read or set it directly.
 */
#pragma once

#include "repeat/widgets/FrameRepeatPage.h"

class QSpinBox;

// Every n-th day.
class TFrameDaily : public TFrameRepeatPage {
    Q_OBJECT
public:
    explicit TFrameDaily(QWidget* parent = nullptr);

    TRepeatValues GetValues() const override;
    void SetValues(const TRepeatValues& values) override;
    void InitFromDate(TDateTime x) override;

    QSpinBox* const SpinDays;
};
