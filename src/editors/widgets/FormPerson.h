#pragma once

#include "ui/widgets/FormBaseEdit.h"

class QLineEdit;
class TLookupEdit;

// The editor of a contact person: name, customer, phone, address and priority. Choosing a
// customer that has a priority gives the person that priority.
class TFormPerson : public TFormBaseEdit {
    Q_OBJECT
public:
    explicit TFormPerson(TdmMain& data, QWidget* parent = nullptr);

    QLineEdit* const EditName;
    TLookupEdit* const LookupCustomer;
    QLineEdit* const EditPhone;
    QLineEdit* const EditAddress;
    TLookupEdit* const LookupImportance;

protected:
    bool event(QEvent* event) override;
    void LoadFromObject() override;
    bool SaveToObject() override;

private:
    void CustomerChosen();
};
