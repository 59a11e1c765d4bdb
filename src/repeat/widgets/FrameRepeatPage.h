#pragma once

#include <QWidget>

#include "repeat/RuleEditing.h"

// One page of the repeat rule editor: the three numbers of one kind of rule.
class TFrameRepeatPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual TRepeatValues GetValues() const = 0;
    virtual void SetValues(const TRepeatValues& values) = 0;
    virtual void InitFromDate(TDateTime x) = 0;

Q_SIGNALS:
    // The user changed a control of the page.
    void ValuesChanged();
};
