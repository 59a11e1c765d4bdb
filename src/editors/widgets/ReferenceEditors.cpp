/*
 * Sends edits of person, customer and project records to their own dialogs, and points the job
 * editor's reference choosers at full lists. ReferenceEditorHook wraps an earlier hook, so records
 * of any other type fall through to it. InstallReferenceEditors puts that hook into the prompt's
 * editor slot and fills the shared chooser slots.
 */
#include "editors/widgets/ReferenceEditors.h"

#include <QApplication>

#include "editors/widgets/FormCustomer.h"
#include "editors/widgets/FormPerson.h"
#include "editors/widgets/FormProject.h"
#include "editors/widgets/JobEditorChoosers.h"
#include "lists/widgets/ReferenceChoosers.h"
#include "model/Customer.h"
#include "model/Person.h"
#include "model/Project.h"

namespace {

template <class TForm>
bool RunEditor(TCustomObject& record) {
    TForm dialog(record.Data(), QApplication::activeWindow());
    dialog.SetEditObject(&record);
    // The dialog edits the record in place, and only an accepted dialog counts as an edit.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

TObjectEditor ReferenceEditorHook(TObjectEditor next) {
    return [next](TCustomObject& record) {
        if (dynamic_cast<TPerson*>(&record)) return RunEditor<TFormPerson>(record);
        if (dynamic_cast<TCustomer*>(&record)) return RunEditor<TFormCustomer>(record);
        if (dynamic_cast<TProject*>(&record)) return RunEditor<TFormProject>(record);
        // When there is no earlier hook, a record of another type reports false.
        return next ? next(record) : false;
    };
}

void InstallReferenceEditors(TdmMain& data, TObjectEditor& promptEditor) {
    promptEditor = ReferenceEditorHook(promptEditor);
    TJobEditorChoosers& choosers = JobEditorChoosers();
    // The job editor is the active window when its ellipsis button is pressed.
    choosers.Project = ProjectChooser(data, nullptr);
    choosers.Person = PersonChooser(data, nullptr);
    choosers.Customer = CustomerChooser(data, nullptr);
}
