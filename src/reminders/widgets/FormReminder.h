#pragma once

#include "ui/widgets/FormBaseEdit.h"

class QLineEdit;

// The editor of a free-standing reminder: its text and the date and time it falls due. A date or
// time that cannot be read is refused when the field is left and when saving.
class TFormReminder : public TFormBaseEdit {
    Q_OBJECT
public:
    explicit TFormReminder(TdmMain& data, QWidget* parent = nullptr);

    QLineEdit* const EditText;
    QLineEdit* const EditDate;
    QLineEdit* const EditTime;

protected:
    void LoadFromObject() override;
    bool SaveToObject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the text and puts the focus back into the field.
    void Refuse(const QString& text, QLineEdit* field);

    bool FReporting = false;
};
