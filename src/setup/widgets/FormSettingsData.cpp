/*
 * Moves values between the settings form and three stores: the settings object with its user
 * store, the Config table of an open base, and the autostart file. LoadFromObject fills the
 * controls, taking the customer and place lists from the open base. SaveToObject writes the
 * autostart entry first, then the object, then the Config table inside a transaction, and clears
 * the modified state only when all three succeed.
 */
#include "setup/widgets/FormSettings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include "model/DmMain.h"
#include "storage/AutostartEntry.h"
#include "storage/DatabaseError.h"
#include "storage/DayCount.h"
#include "storage/Prompt.h"
#include "storage/TransactionScope.h"
#include "ui/widgets/ComboItems.h"

namespace {

// Takes the time-of-day part of the stored value as milliseconds since midnight.
QTime ToTime(TDateTime value) { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(TimeOfDayMs(value))); }

// Keeps only hours and minutes, so 09:30 from a picker becomes half past nine with no seconds.
TDateTime FromTime(const QTime& time) { return EncodeTime(time.hour(), time.minute()); }

}  // namespace

bool TFormSettings::SaveAutostart() {
    // Only a change is written: an entry the user edited by hand stays as it is.
    const bool wanted = CheckBoxAutostart->isChecked();
    // The box is compared with the file as it is now, not as it was loaded, so a change made
    // outside the dialog in the meantime is respected.
    if (wanted == TAutostartEntry::IsEnabled()) return true;
    QString error;
    // Enabling writes the running program together with the arguments that reopen the same program
    // folder. On failure, the message names the entry's path and the reason.
    const bool done = wanted ? TAutostartEntry::Enable(TAutostartEntry::RunningProgram(),
                                                       TAutostartEntry::ProgramFolderArguments(), error)
                             : TAutostartEntry::Disable(error);
    if (!done)
        Data().Prompt().Error(QStringLiteral("Не удалось изменить запуск при входе в систему (%1): %2")
                                  .arg(TAutostartEntry::FilePath(), error));
    return done;
}

void TFormSettings::LoadFromObject() {
    FLoadingData = true;
    if (FSettings) {
        const TZAROSettings& settings = *FSettings;
        // Without an open base the lists are not refilled and keep whatever items they had.
        if (Data().IsConnected()) {
            FillItems(*ComboBoxCustomer, *Data().OpenCustomers(QString()), QStringLiteral("NameCustomer"),
                      QStringLiteral("idCustomer"));
            FillItems(*ComboBoxPlace, *Data().OpenJobPlaces(), QStringLiteral("NameJobPlace"),
                      QStringLiteral("idJobPlace"));
        }
        // A stored id of 0 selects nothing and leaves the box as it is.
        if (settings.DefaultCustomer != 0) SelectItemById(settings.DefaultCustomer, *ComboBoxCustomer);
        if (settings.DefaultPlace != 0) SelectItemById(settings.DefaultPlace, *ComboBoxPlace);
        DateTimePickerTimeStart->setTime(ToTime(settings.DefaultTimeStart));
        DateTimePickerTimeEnd->setTime(ToTime(settings.DefaultTimeEnd));
        DateTimePickerMinJobDurationForShowInWorkDay->setTime(ToTime(settings.MinJobDurationForShowInWorkDay));
        dtpScroll->setTime(ToTime(settings.TimeScroll));
        CheckBoxEventOnlyOnce->setChecked(settings.EventOnlyOnce);
        CheckBoxEventYestoday->setChecked(settings.EventYestoday);
        SpinEditDaysBefor->setValue(settings.DaysAhead());
        CheckBoxNotifyNewVer->setChecked(settings.NotifyNewVer);
        CheckBoxNotifyNewVerBetta->setChecked(settings.NotifyNewVerBetta);
        // The beta box is enabled only when the main option is on, matching what
        // ActionNotifyNewVerExecute does on later toggles.
        CheckBoxNotifyNewVerBetta->setEnabled(settings.NotifyNewVer);
        sescale->setValue(settings.ScaleCalendarInHour);
        // Stored views are 1-based and button ids are 0-based. A stored value with no matching
        // button, such as 0, leaves the current choice unchanged.
        if (QAbstractButton* view = RadioGroupMainView->button(settings.MainView - 1)) view->setChecked(true);
        EditBackupFolder->setText(settings.BackupFolder);
        SpinBackupDaily->setValue(settings.BackupKeeping.Daily);
        SpinBackupWeekly->setValue(settings.BackupKeeping.Weekly);
        SpinBackupMonthly->setValue(settings.BackupKeeping.Monthly);
    }
    // The autostart box is read from the file even when no settings object is set.
    CheckBoxAutostart->setChecked(TAutostartEntry::IsEnabled());
    TFormBaseEdit::LoadFromObject();
}

bool TFormSettings::SaveToObject() {
    if (!FSettings) return false;
    // A failed autostart change stops the save before the object is touched; the error message has
    // already been shown.
    if (!SaveAutostart()) return false;
    TZAROSettings& settings = *FSettings;
    // An empty list (no base open) or no choice leaves the stored default as it was.
    if (ComboBoxCustomer->currentIndex() >= 0) settings.DefaultCustomer = SelectedItemId(*ComboBoxCustomer);
    if (ComboBoxPlace->currentIndex() >= 0) settings.DefaultPlace = SelectedItemId(*ComboBoxPlace);
    settings.DefaultTimeStart = FromTime(DateTimePickerTimeStart->time());
    settings.DefaultTimeEnd = FromTime(DateTimePickerTimeEnd->time());
    settings.TimeScroll = FromTime(dtpScroll->time());
    settings.MinJobDurationForShowInWorkDay = FromTime(DateTimePickerMinJobDurationForShowInWorkDay->time());
    settings.EventOnlyOnce = CheckBoxEventOnlyOnce->isChecked();
    settings.EventYestoday = CheckBoxEventYestoday->isChecked();
    settings.NotifyNewVer = CheckBoxNotifyNewVer->isChecked();
    settings.NotifyNewVerBetta = CheckBoxNotifyNewVerBetta->isChecked();
    settings.DaysBefor = SpinEditDaysBefor->value();
    settings.ScaleCalendarInHour = sescale->value();
    // When no button is checked the id is -1, which leaves the stored view unchanged.
    if (RadioGroupMainView->checkedId() >= 0) settings.MainView = RadioGroupMainView->checkedId() + 1;
    settings.BackupFolder = EditBackupFolder->text().trimmed();
    settings.BackupKeeping.Daily = SpinBackupDaily->value();
    settings.BackupKeeping.Weekly = SpinBackupWeekly->value();
    settings.BackupKeeping.Monthly = SpinBackupMonthly->value();
    settings.Save();
    // The Config table is written only when a base is open and linked to these settings. A
    // database error shows its message and returns false. By then the object and the user store
    // are already updated, and the form stays modified.
    if (Data().IsConnected() && settings.ConfigDataSet()) {
        try {
            TTransactionScope transaction(Data());
            settings.SaveConfig();
            transaction.Commit();
        } catch (const EDatabaseError& error) {
            Data().Prompt().Error(error.Message());
            return false;
        }
    }
    SetModified(false);
    return true;
}
