#pragma once

#include "ui/widgets/FormBaseEdit.h"

class QLineEdit;
class QSpinBox;

// The editor of a calendar event: its name, day, month and year of origin (0: none). The type is
// given when the event is made and does not change here.
class TFormEditEvent : public TFormBaseEdit {
    Q_OBJECT
public:
    explicit TFormEditEvent(TdmMain& data, QWidget* parent = nullptr);

    QLineEdit* const EditNameEvent;
    QSpinBox* const seDayEvent;
    QSpinBox* const seMonthEvent;
    QSpinBox* const seYaerEvent;

protected:
    void LoadFromObject() override;
    bool SaveToObject() override;
};

// Opens the editor of the event (0: a new one of the type, 2 or else 1) and returns its id, 0 when
// a new event was not saved or the event is no longer stored. The editor belongs to the active
// window, which is the owner when a window's command opens it.
int EditEvent(TdmMain& data, int id, int type, QWidget* owner);
