/*
 * Lays out the person editor's five fields, fills the customer and importance lookups, loads a
 * TPerson into them and saves them back. Choosing a customer marks the form changed. Outside
 * loading, it also sets the priority that TReferenceDefaults::PersonPriorityFor returns for the
 * customer and the current priority. Customer change notifications refill the customer lookup;
 * every other event goes to the base class.
 */
#include "editors/widgets/FormPerson.h"

#include <QFormLayout>
#include <QLineEdit>

#include "ui/widgets/LookupEdit.h"
#include "lists/widgets/ReferenceChoosers.h"
#include "editors/widgets/ReferenceLookups.h"
#include "model/Person.h"
#include "model/ReferenceDefaults.h"
#include "storage/ChangeMessages.h"
#include "ui/widgets/ChangeEvent.h"

TFormPerson::TFormPerson(TdmMain& data, QWidget* parent)
    : TFormBaseEdit(data, parent),
      EditName(new QLineEdit(MainPanel())),
      LookupCustomer(new TLookupEdit(true, MainPanel())),
      EditPhone(new QLineEdit(MainPanel())),
      EditAddress(new QLineEdit(MainPanel())),
      LookupImportance(new TLookupEdit(false, MainPanel())) {
    resize(440, 230);
    auto* form = new QFormLayout(MainPanel());
    form->addRow(QStringLiteral("ФИО"), EditName);
    form->addRow(QStringLiteral("Заказчик"), LookupCustomer);
    form->addRow(QStringLiteral("Телефон"), EditPhone);
    form->addRow(QStringLiteral("Адрес"), EditAddress);
    form->addRow(QStringLiteral("Приоритет"), LookupImportance);
    // An empty filter is passed to OpenCustomers.
    LookupCustomer->SetQuery(data.OpenCustomers(QString()), QStringLiteral("IDCustomer"), QStringLiteral("NameCustomer"));
    LookupCustomer->SetChooser(CustomerChooser(data, this));
    LookupImportance->SetQuery(data.OpenImportance(), QStringLiteral("IDImportance"), QStringLiteral("NameImportance"));
    ChangeMessage = WM_PERSON_CHANGED;
    // Any edit to the text fields or the priority marks the form changed.
    for (QLineEdit* edit : {EditName, EditPhone, EditAddress}) connect(edit, &QLineEdit::textChanged, this, &TFormPerson::Changed);
    connect(LookupImportance, &TLookupEdit::IdChosen, this, &TFormPerson::Changed);
    connect(LookupCustomer, &TLookupEdit::IdChosen, this, &TFormPerson::CustomerChosen);
}

void TFormPerson::CustomerChosen() {
    Changed();
    // During loading the stored priority is kept.
    if (FLoadingData) return;
    LookupImportance->SetId(TReferenceDefaults(Data()).PersonPriorityFor(LookupCustomer->Id(), LookupImportance->Id()));
}

bool TFormPerson::event(QEvent* event) {
    if (event->type() == TChangeEvent::EventType() &&
        static_cast<TChangeEvent*>(event)->Message == WM_CUSTOMER_CHANGED) {
        TReferenceLookups{.Customer = LookupCustomer}.Refill(Data(), WM_CUSTOMER_CHANGED);
        return true;
    }
    return TFormBaseEdit::event(event);
}

void TFormPerson::LoadFromObject() {
    // Set before the lookups are filled, so CustomerChosen, if reached, keeps the stored priority.
    FLoadingData = true;
    auto& person = static_cast<TPerson&>(*EditObject());
    setWindowTitle(person.ID != 0 ? person.NamePerson : QStringLiteral("Новый потребитель"));
    EditName->setText(person.NamePerson);
    EditPhone->setText(person.PhonePerson);
    EditAddress->setText(person.AddressPerson);
    LookupImportance->SetId(person.FIDImportance);
    LookupCustomer->SetId(person.FIDCustomer);
    TFormBaseEdit::LoadFromObject();
}

bool TFormPerson::SaveToObject() {
    auto& person = static_cast<TPerson&>(*EditObject());
    person.NamePerson = EditName->text();
    person.AddressPerson = EditAddress->text();
    person.PhonePerson = EditPhone->text();
    person.FIDImportance = LookupImportance->Id();
    person.FIDCustomer = LookupCustomer->Id();
    // A failed save returns false without calling the base save.
    if (person.Save() == 0) return false;
    return TFormBaseEdit::SaveToObject();
}
