#pragma once

#include "ui/widgets/FormBaseEdit.h"

class QLineEdit;
class TLookupEdit;

// The editor of a customer: name, phone, address and priority.
class TFormCustomer : public TFormBaseEdit {
    Q_OBJECT
public:
    explicit TFormCustomer(TdmMain& data, QWidget* parent = nullptr);

    QLineEdit* const EditName;
    QLineEdit* const EditPhone;
    QLineEdit* const EditAddress;
    TLookupEdit* const LookupImportance;

protected:
    void LoadFromObject() override;
    bool SaveToObject() override;
};
