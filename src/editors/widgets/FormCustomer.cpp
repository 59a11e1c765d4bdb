/*
 * Edits a customer in the base edit form. The constructor lays out name, phone, address and a
 * priority lookup over the importance query, and routes each field's change to Changed.
 * LoadFromObject fills the fields from the edited object with FLoadingData set, then runs the base
 * load. SaveToObject copies the fields back and saves.
 */
#include "editors/widgets/FormCustomer.h"

#include <QFormLayout>
#include <QLineEdit>

#include "ui/widgets/LookupEdit.h"
#include "model/Customer.h"
#include "storage/ChangeMessages.h"

TFormCustomer::TFormCustomer(TdmMain& data, QWidget* parent)
    : TFormBaseEdit(data, parent),
      EditName(new QLineEdit(MainPanel())),
      EditPhone(new QLineEdit(MainPanel())),
      EditAddress(new QLineEdit(MainPanel())),
      LookupImportance(new TLookupEdit(false, MainPanel())) {
    resize(440, 200);
    auto* form = new QFormLayout(MainPanel());
    form->addRow(QStringLiteral("Название"), EditName);
    form->addRow(QStringLiteral("Телефон"), EditPhone);
    form->addRow(QStringLiteral("Адрес"), EditAddress);
    form->addRow(QStringLiteral("Приоритет"), LookupImportance);
    LookupImportance->SetQuery(data.OpenImportance(), QStringLiteral("IDImportance"), QStringLiteral("NameImportance"));
    ChangeMessage = WM_CUSTOMER_CHANGED;
    for (QLineEdit* edit : {EditName, EditPhone, EditAddress}) connect(edit, &QLineEdit::textChanged, this, &TFormCustomer::Changed);
    connect(LookupImportance, &TLookupEdit::IdChosen, this, &TFormCustomer::Changed);
}

void TFormCustomer::LoadFromObject() {
    FLoadingData = true;
    // EditObject must hold a TCustomer, because the cast does not check.
    auto& customer = static_cast<TCustomer&>(*EditObject());
    // A customer with ID 0 is new and gets a fixed title.
    setWindowTitle(customer.ID != 0 ? customer.NameCustomer : QStringLiteral("Новый заказчик"));
    EditName->setText(customer.NameCustomer);
    EditPhone->setText(customer.PhoneCustomer);
    EditAddress->setText(customer.AddressCustomer);
    LookupImportance->SetId(customer.FIDImportance);
    TFormBaseEdit::LoadFromObject();
}

bool TFormCustomer::SaveToObject() {
    auto& customer = static_cast<TCustomer&>(*EditObject());
    customer.NameCustomer = EditName->text();
    customer.PhoneCustomer = EditPhone->text();
    customer.AddressCustomer = EditAddress->text();
    customer.FIDImportance = LookupImportance->Id();
    // A Save result of 0 counts as failure: false is returned and the base save step is skipped.
    if (customer.Save() == 0) return false;
    return TFormBaseEdit::SaveToObject();
}
