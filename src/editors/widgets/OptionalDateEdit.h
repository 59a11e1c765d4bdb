#pragma once

#include <QDateEdit>

#include "storage/DayCount.h"

// A date edit ("DD/MM/YY") that shows nothing for the date 0. Empty, its calendar opens on today.
class TOptionalDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TOptionalDateEdit(QWidget* parent = nullptr);

    void SetValue(TDateTime date);
    TDateTime Value() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
