/*
 * Fills the prompt's Editor and DateAsker callbacks and the job editors' task chooser. This way,
 * records opened for editing and date questions reach the widget dialogs.
 */
#include "app/widgets/EditorSetup.h"

#include <QApplication>

#include "ui/widgets/DialogPrompt.h"
#include "ui/widgets/FormAskDateTime.h"
#include "editors/widgets/JobDialogs.h"
#include "editors/widgets/ReferenceEditors.h"
#include "editors/widgets/TaskEditorSetup.h"
#include "editors/widgets/JobEditorChoosers.h"
#include "lists/widgets/TaskChooser.h"
#include "model/Job.h"
#include "reminders/widgets/EventEditorSetup.h"
#include "reminders/widgets/ReminderEditorSetup.h"

void InstallEditors(TdmMain& data, TDialogPrompt& prompt) {
    InstallJobEditor(data, prompt.Editor);
    InstallReferenceEditors(data, prompt.Editor);
    // data is captured by reference, so it must outlive the prompt. value changes only when the
    // dialog is accepted; on cancel it is left as it was and the callback returns false.
    prompt.DateAsker = [&data](const QString& caption, const QString& label, TDateTime& value) {
        TFormAskDateTime dialog(data, QApplication::activeWindow());
        dialog.setWindowTitle(caption);
        dialog.SetDate(value);
        dialog.SetLabel(label);
        if (dialog.exec() != QDialog::Accepted) return false;
        value = dialog.GetDate();
        return true;
    };
    InstallTaskEditor(data, prompt.Editor);
    InstallReminderEditor(prompt.Editor);
    InstallEventEditor(prompt.Editor);
    JobEditorChoosers().Task = TaskChooser(data, nullptr);
}
