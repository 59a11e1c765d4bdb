#pragma once

#include <QPointer>

#include "reminders/Reminder.h"
#include "ui/widgets/FormBase.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TdmMain;

// The pop-up of due reminders: each due reminder once, with how far its moment is; the selected
// one can be snoozed by a lead time, stopped for good or opened in its editor. It stays above the
// other windows, frees itself when closed and closes when its list runs empty or the day changes.
// Closed by the user, its reminders wait for their next moment. While a modal dialog blocks it, it
// stands beside that dialog, below it in the stacking order, and comes back on top afterwards.
class TFormShowReminder : public TFormBase {
    Q_OBJECT
public:
    explicit TFormShowReminder(TdmMain& data, QWidget* parent = nullptr);

    // Lists the entry, unless its reminder is listed already, and selects it.
    void AddReminder(const TReminder& reminder);
    int ReminderCount() const;
    // The reminder of the list's row.
    int ReminderIdAt(int row) const;
    QString TimeTextAt(int row) const;
    void SelectReminder(int reminderId);

    void ActionRemindExecute();
    void ActionStopExecute();
    void ActionOpenExecute();
    void ActionCloseExecute();

    QTreeWidget* const ListReminders;
    QLabel* const LabelText;
    QLabel* const LabelTime;
    QComboBox* const ComboInterval;
    QPushButton* const ButtonRemind;
    QPushButton* const ButtonStop;
    QPushButton* const ButtonOpen;
    QPushButton* const ButtonClose;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* ItemOf(int reminderId) const;
    int SelectedId() const;
    void ShowSelected();
    void UpdateActions();
    void UpdateTimeTexts();
    QString TimeText(int reminderId) const;
    // Drops the reminder's item; an empty list closes the window.
    void RemoveReminder(int reminderId);
    // Lists again every reminder that is due now, from a fresh read of the base.
    void Rebuild();
    // Closes without the user's say: the reminders stay due.
    void CloseQuietly();
    void SetOnTop(bool onTop);
    // Moves the window off the modal dialog that blocks it, to the side where it fits best.
    void StepAside();

    TdmMain& FData;
    bool FClosingQuietly = false;
    QPointer<QWidget> FBlocker;
};
