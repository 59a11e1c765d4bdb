/*
 * Lays out the project editor's fields, fills its person, customer and importance lookups, loads a
 * TProject into them and saves them back. Choosing a customer sets the priority through
 * TReferenceDefaults::ProjectPriorityFor. Choosing a person passes the current customer and
 * priority to ProjectTakesPerson and puts the values it leaves back into the lookups. Person and
 * customer change notifications refill their lookups.
 */
#include "editors/widgets/ReferenceLookups.h"
#include "editors/widgets/FormProject.h"

#include <QFormLayout>
#include <QKeySequence>
#include <QLineEdit>

#include "ui/widgets/LookupEdit.h"
#include "lists/widgets/ReferenceChoosers.h"
#include "model/Project.h"
#include "model/ReferenceDefaults.h"
#include "storage/ChangeMessages.h"
#include "ui/widgets/ChangeEvent.h"

TFormProject::TFormProject(TdmMain& data, QWidget* parent)
    : TFormBaseEdit(data, parent),
      EditName(new QLineEdit(MainPanel())),
      LookupPerson(new TLookupEdit(true, MainPanel())),
      LookupCustomer(new TLookupEdit(true, MainPanel())),
      LookupImportance(new TLookupEdit(false, MainPanel())) {
    resize(440, 200);
    auto* form = new QFormLayout(MainPanel());
    form->addRow(QStringLiteral("Название"), EditName);
    form->addRow(QStringLiteral("Потребитель"), LookupPerson);
    form->addRow(QStringLiteral("Заказчик"), LookupCustomer);
    form->addRow(QStringLiteral("Приоритет"), LookupImportance);
    LookupImportance->SetQuery(data.OpenImportance(), QStringLiteral("IDImportance"), QStringLiteral("NameImportance"));
    // The lookups are filled through the same refill path that change notifications use, so the
    // first fill and later refreshes match.
    RefreshLookup(WM_PERSON_CHANGED);
    RefreshLookup(WM_CUSTOMER_CHANGED);
    LookupPerson->SetChooser(PersonChooser(data, this));
    LookupCustomer->SetChooser(CustomerChooser(data, this));
    // Delete clears the person or the customer.
    for (TLookupEdit* lookup : {LookupPerson, LookupCustomer}) lookup->SetClearKey(QKeySequence(Qt::Key_Delete));
    ChangeMessage = WM_PROJECT_CHANGED;
    connect(EditName, &QLineEdit::textChanged, this, &TFormProject::Changed);
    connect(LookupImportance, &TLookupEdit::IdChosen, this, &TFormProject::Changed);
    connect(LookupPerson, &TLookupEdit::IdChosen, this, &TFormProject::PersonChosen);
    connect(LookupCustomer, &TLookupEdit::IdChosen, this, &TFormProject::CustomerChosen);
}

void TFormProject::CustomerChosen() {
    Changed();
    // During loading the stored priority is kept.
    if (FLoadingData) return;
    LookupImportance->SetId(TReferenceDefaults(Data()).ProjectPriorityFor(LookupCustomer->Id(), LookupImportance->Id()));
}

void TFormProject::PersonChosen() {
    Changed();
    // Clearing the person changes nothing else.
    if (FLoadingData || LookupPerson->Id() == 0) return;
    int customer = LookupCustomer->Id();
    int importance = LookupImportance->Id();
    // The customer and importance are handed over as variables, and whatever values they hold
    // afterwards go into the lookups.
    TReferenceDefaults(Data()).ProjectTakesPerson(LookupPerson->Id(), customer, importance);
    LookupCustomer->SetId(customer);
    LookupImportance->SetId(importance);
}

void TFormProject::RefreshLookup(int message) {
    TReferenceLookups{.Person = LookupPerson, .Customer = LookupCustomer}.Refill(Data(), message);
}

bool TFormProject::event(QEvent* event) {
    if (event->type() == TChangeEvent::EventType()) {
        const int message = static_cast<TChangeEvent*>(event)->Message;
        // Only person and customer changes are handled; other messages go to the base class.
        if (message == WM_PERSON_CHANGED || message == WM_CUSTOMER_CHANGED) {
            RefreshLookup(message);
            return true;
        }
    }
    return TFormBaseEdit::event(event);
}

void TFormProject::LoadFromObject() {
    // Set before the lookups are filled, so PersonChosen and CustomerChosen, if reached, keep the
    // stored values.
    FLoadingData = true;
    auto& project = static_cast<TProject&>(*EditObject());
    setWindowTitle(project.ID != 0 ? project.NameProject : QStringLiteral("Новый проект"));
    EditName->setText(project.NameProject);
    LookupImportance->SetId(project.FIDImportance);
    LookupPerson->SetId(project.FIDPerson);
    LookupCustomer->SetId(project.FIDCustomer);
    TFormBaseEdit::LoadFromObject();
}

bool TFormProject::SaveToObject() {
    auto& project = static_cast<TProject&>(*EditObject());
    project.NameProject = EditName->text();
    project.FIDImportance = LookupImportance->Id();
    project.FIDPerson = LookupPerson->Id();
    project.FIDCustomer = LookupCustomer->Id();
    // A failed save returns false without calling the base save.
    if (project.Save() == 0) return false;
    return TFormBaseEdit::SaveToObject();
}
