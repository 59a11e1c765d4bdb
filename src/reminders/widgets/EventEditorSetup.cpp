/*
 * Chains an editor hook that opens a modal event dialog for calendar events and passes any other
 * record on.
 */
#include "reminders/widgets/EventEditorSetup.h"

#include <QApplication>

#include "model/CalendarEvent.h"
#include "reminders/widgets/FormEditEvent.h"

TEventEditorHook EventEditorHook(TEventEditorHook next) {
    return [next](TCustomObject& record) {
        // When there is no next hook, a record that is not an event is reported as not edited.
        if (!dynamic_cast<TCalendarEvent*>(&record)) return next ? next(record) : false;
        TFormEditEvent dialog(record.Data(), QApplication::activeWindow());
        dialog.SetEditObject(&record);
        return dialog.exec() == QDialog::Accepted;
    };
}

void InstallEventEditor(TEventEditorHook& promptEditor) {
    promptEditor = EventEditorHook(promptEditor);
}
