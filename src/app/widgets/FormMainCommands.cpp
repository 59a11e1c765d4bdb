/*
 * Handlers for the commands that open editors, lists, dictionaries, reports and the about box.
 * Most hand FData and the form to a helper. The report and task-list helpers also get a member
 * pointer where they keep the window they open, and the accessors return that pointer. Handlers
 * that change data reload due reminders and call BroadcastToForms with change messages, so every
 * open window shows the new state.
 */
#include "app/widgets/FormMain.h"

#include <QUrl>

#include "app/widgets/FormAboutZARO.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FormDict.h"
#include "lists/widgets/FrameListCustomer.h"
#include "lists/widgets/FrameListPersons.h"
#include "lists/widgets/FrameListProject.h"
#include "lists/widgets/FrameListTasks.h"
#include "lists/widgets/ListWindows.h"
#include "model/DmMain.h"
#include "model/ReminderObject.h"
#include "reminders/widgets/FrameListReminder.h"
#include "reports/widgets/FormReport.h"
#include "reports/widgets/FormReportSvod.h"
#include "storage/ChangeMessages.h"
#include "storage/ProgramFolder.h"
#include "storage/Prompt.h"
#include "ui/widgets/JobEditorHooks.h"

void TFormMain::ActionNewTaskExecute() {
    // The task editor is reached only through the installed hooks; when no EditTask hook is set,
    // the command does nothing.
    if (const auto& edit = TJobEditorHooks::Installed().EditTask) edit(this, 0, 0, 0);
}

void TFormMain::ActionNewRemindExecute() {
    // Due reminders are reloaded only when the editor returns a positive id. The broadcast goes
    // out either way, so open windows re-read their reminders.
    if (EditObjectById<TReminderObject>(FData, 0) > 0) FData.LoadDueReminders();
    BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
}

void TFormMain::ActionEventsExecute() {
    ShowEventsWindow(1);
    // The status bar counts today's events, which the window may have changed.
    RefreshEventCounts();
}

void TFormMain::ActionRemindersExecute() { ShowReminderList(FData, this); }

void TFormMain::ActionReportExecute() { ShowJobReport(FData, this, FReportWindow); }

void TFormMain::ActionSvodExecute() { ShowSummaryReport(FData, this, FSummaryReportWindow); }

QWidget* TFormMain::ReportWindow() const { return FReportWindow; }

QWidget* TFormMain::SummaryReportWindow() const { return FSummaryReportWindow; }

void TFormMain::ActionListTaskExecute() {
    // An existing task list is taken out of the minimized state and brought to the front, so no
    // second one is made. Otherwise ShowListWindow is given &FTaskListWindow, where it can keep
    // the new window.
    if (FTaskListWindow) {
        FTaskListWindow->setWindowState(FTaskListWindow->windowState() & ~Qt::WindowMinimized);
        FTaskListWindow->show();
        FTaskListWindow->raise();
        FTaskListWindow->activateWindow();
        return;
    }
    ShowListWindow(FrameFactory<TFrameListTasks>(FData), this, &FTaskListWindow);
}

QWidget* TFormMain::TaskListWindow() const { return FTaskListWindow; }

void TFormMain::ActionPersonsExecute() { ShowListWindow(FrameFactory<TFrameListPersons>(FData), this); }

void TFormMain::ActionCustomersExecute() { ShowListWindow(FrameFactory<TFrameListCustomer>(FData), this); }

void TFormMain::ActionProjectsExecute() { ShowListWindow(FrameFactory<TFrameListProject>(FData), this); }

void TFormMain::ActionDictPlaceExecute() {
    // Each column entry gives the field name, its heading and a width.
    ShowDictionary(FData, FData.OpenJobPlaces(), this, {{QStringLiteral("NameJobPlace"), QStringLiteral("Место"), 250}});
}

void TFormMain::ActionKindJobExecute() {
    ShowDictionary(FData, FData.OpenKindJobs(), this, {{QStringLiteral("NameKindJob"), QStringLiteral("Вид дела"), 250}});
}

void TFormMain::ActionDictImportanceExecute() {
    ShowDictionary(FData, FData.OpenImportance(), this,
                   {{QStringLiteral("NameImportance"), QStringLiteral("Приоритет"), 250},
                    {QStringLiteral("Weight"), QStringLiteral("Вес"), 80}});
}

void TFormMain::ActionUpdateDateinDemoExecute() {
    FData.UpdateDemoDates();
    // Every open window shows the moved jobs, tasks, reminders and events.
    FData.LoadDueReminders();
    // Only the job message carries CHANGE_SAVED as its last argument; the task and reminder
    // messages pass 0.
    BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_SAVED);
    BroadcastToForms(WM_TASK_CHANGED, 0, 0);
    BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
    RefreshEventCounts();
}

bool TFormMain::OpenAddress(const QUrl& url) {
    // Returns false after showing the error, so the about box's link callback can tell that the
    // address did not open.
    if (OpenUrl(url)) return true;
    FData.Prompt().Error(QStringLiteral("Не удалось открыть адрес ") + url.toDisplayString() +
                         QStringLiteral(": на этом компьютере нет программы для таких адресов."));
    return false;
}

void TFormMain::ActionOpenSiteExecute() { OpenAddress(QUrl(TFormAboutZARO::SiteAddress())); }

QString TFormMain::DatabaseText() {
    // With a base open, the text is its path and version. Otherwise it is the stored base name,
    // resolved through TProgramFolder and marked as not open.
    if (FData.IsConnected())
        return FData.DatabasePath() + QStringLiteral(" (версия ") + FData.GetBaseVersion() + QStringLiteral(")");
    return TProgramFolder::ResolveBaseName(FData.Settings().GetDatabase()) + QStringLiteral(" (не открыта)");
}

void TFormMain::ActionAboutExecute() {
    TFormAboutZARO about(DatabaseText(), this);
    // Links clicked in the about box go through OpenAddress, so a failure to open one is reported
    // the same way as the site command.
    about.OpenLink = [this](const QUrl& url) { return OpenAddress(url); };
    about.exec();
}
