/*
 * Chains a modal TFormReminder in front of an existing object editor: reminders open it over the
 * active window and report whether it was accepted, other objects pass to the previous editor, or
 * count as not edited when there is none.
 */
#include "reminders/widgets/ReminderEditorSetup.h"

#include <QApplication>

#include "model/ReminderObject.h"
#include "reminders/widgets/FormReminder.h"

TObjectEditor ReminderEditorHook(TObjectEditor next) {
    return [next](TCustomObject& object) {
        auto* reminder = dynamic_cast<TReminderObject*>(&object);
        if (!reminder) return next ? next(object) : false;
        TFormReminder dialog(reminder->Data(), QApplication::activeWindow());
        dialog.SetEditObject(reminder);
        return dialog.exec() == QDialog::Accepted;
    };
}

void InstallReminderEditor(TObjectEditor& promptEditor) {
    promptEditor = ReminderEditorHook(promptEditor);
}
