#pragma once

#include <functional>

#include "ui/widgets/FormBaseEdit.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class TZAROSettings;

// The program settings: working day, defaults of new jobs, calendar scale, first view, events
// announcement, new-version notice, the start at login and the automatic copies of the base. Edits the live settings object, so new values apply
// wherever they are next read; saving writes the user's store, the ini file and the open base.
class TFormSettings : public TFormBaseEdit {
    Q_OBJECT
public:
    explicit TFormSettings(TdmMain& data, QWidget* parent = nullptr);

    // Takes the settings (not owned) and copies them into the controls.
    void SetSettings(TZAROSettings* settings);
    TZAROSettings* Settings() const { return FSettings; }

    QTabWidget* const PageControl;
    QWidget* const TabSheetMain;
    QTimeEdit* const DateTimePickerTimeStart;
    QTimeEdit* const DateTimePickerTimeEnd;
    QComboBox* const ComboBoxCustomer;
    QComboBox* const ComboBoxPlace;
    QSpinBox* const sescale;
    QTimeEdit* const DateTimePickerMinJobDurationForShowInWorkDay;
    QTimeEdit* const dtpScroll;
    QButtonGroup* const RadioGroupMainView;
    // Read from and written to the desktop's autostart entry itself.
    QCheckBox* const CheckBoxAutostart;

    QWidget* const TabSheetEvents;
    QCheckBox* const CheckBoxEventOnlyOnce;
    QCheckBox* const CheckBoxEventYestoday;
    QSpinBox* const SpinEditDaysBefor;

    QWidget* const TabSheetUpdates;
    QCheckBox* const CheckBoxNotifyNewVer;
    QCheckBox* const CheckBoxNotifyNewVerBetta;
    QAction* const ActionNotifyNewVer;

    QWidget* const TabSheetBackup;
    // Empty: "backups" beside the base.
    QLineEdit* const EditBackupFolder;
    QPushButton* const ButtonBackupFolder;
    QSpinBox* const SpinBackupDaily;
    QSpinBox* const SpinBackupWeekly;
    QSpinBox* const SpinBackupMonthly;
    // Asks for the copies' folder, starting from the one given; empty when cancelled. Replaced by tests.
    std::function<QString(const QString& start)> ChooseFolder;

protected:
    void LoadFromObject() override;
    bool SaveToObject() override;

private:
    QWidget* CreateMainTab();
    QWidget* CreateEventsTab();
    QWidget* CreateUpdatesTab();
    QWidget* CreateBackupTab();
    void ButtonBackupFolderClick();
    void ConnectChanges();
    void ActionNotifyNewVerExecute(bool checked);
    // Writes or removes the autostart entry when the box differs from it; false after telling why.
    bool SaveAutostart();

    TZAROSettings* FSettings = nullptr;
};
