#pragma once

#include "ui/widgets/FormBaseEdit.h"
#include "storage/DayCount.h"

class QCalendarWidget;
class QLabel;

// Asks for a date ("Запланировать на..."): closing by any way but "OK" cancels, without a question.
class TFormAskDateTime : public TFormBaseEdit {
    Q_OBJECT
public:
    explicit TFormAskDateTime(TdmMain& data, QWidget* parent = nullptr);

    void SetDate(TDateTime date);
    void SetLabel(const QString& text);
    TDateTime GetDate() const;

    QCalendarWidget* Calendar() const { return FCalendar; }

protected:
    bool CanClose() override;

private:
    QLabel* FLabelJob;
    QCalendarWidget* FCalendar;
};
