#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "app/widgets/StatusPanel.h"
#include "model/AutoBackup.h"

class QAction;
class QActionGroup;
class QLabel;
class QSystemTrayIcon;
class QUrl;
class TBaseChanges;
class TBaseWatcher;
class TDesktopNotifier;
class TFormBaseList;
class TFormReport;
class TFormReportSvod;
class TFormShowReminder;
struct TReminder;
class TFrameBaseMain;
class TUndoDeletionControl;
class TdmMain;

// The main window: the current view, the status bar, the tray icon and the commands on the base.
class QThread;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // Creates the frame of a view (1 day, 2 three days, 3 week, 4 jobs, 5 tasks), none when the
    // program has no such view yet.
    using TViewFactory = std::function<TFrameBaseMain*(int view, TdmMain& data, QWidget* parent)>;

    TFormMain(TdmMain& data, TViewFactory views, QWidget* parent = nullptr);
    ~TFormMain() override;

    void OpenBase(bool interactive);
    // The program's start: the window (or, minimised, the tray icon) comes up on the configured
    // base first; the reminders, the day's copy and the questions that follow an open base wait
    // until it has been painted.
    void Start(bool minimized);
    void SetMainView(int view);
    int MainView() const { return FMainView; }
    TFrameBaseMain* MainFrame() const;
    void RefreshDayTotals();
    // Today's calendar events by type in the status bar.
    void RefreshEventCounts();
    void ShowDayTotals(double fact, double unallocated);
    // Lists a due reminder in the one pop-up, creating it first; while the main window is out of
    // sight the desktop is told as well, once per reminder and moment.
    void ShowReminder(const TReminder& reminder);
    // The announcement of the coming events; without force at most once a day when so set, and
    // only when there is something to announce.
    void ShowComingEvents(bool force);
    TFormShowReminder* ReminderWindow() const;
    TDesktopNotifier* Notifier() const { return FNotifier; }
    void MinimizeToTray();
    // Every other window is hidden (a modal one minimised, so its wait goes on), and shown again.
    void HideOtherWindows();
    void ShowOtherWindows();
    void RestoreFromTray();
    // The start at login: only the tray icon shows. At login the tray may come up after the
    // program, so it is waited for a little before the window is minimised as usual instead.
    void StartMinimized();
    // Another start of the program for this folder: the window comes forward from wherever it
    // is (the tray included), on the named base when one is named and it is not the open one.
    void ComeForward(const QString& base);

    QAction* ActionNewJob;
    QAction* ActionNewTask;
    QAction* ActionNewRemind;
    QAction* ActionListTask;
    QAction* ActionOpen;
    QAction* ActionOpenServer;
    QAction* ActionCopyBase;
    QAction* ActionCreate;
    QAction* ActionUpdateDateinDemo;
    QAction* ActionRestoreBackup;
    QAction* ActionMinimize;
    QAction* ActionExit;
    QAction* ActionShow;
    QAction* ActionSettings;
    QAction* ActionCompact;
    QAction* ActionPersons;
    QAction* ActionCustomers;
    QAction* ActionProjects;
    QAction* ActionEvents;
    QAction* ActionReminders;
    QAction* ActionReport;
    QAction* ActionSvod;
    QAction* ActionExportCalendar;
    QAction* ActionDictPlace;
    QAction* ActionKindJob;
    QAction* ActionDictImportance;
    QAction* ActionViewDay;
    QAction* ActionViewTreeDays;
    QAction* ActionViewWeek;
    QAction* ActionViewListJobs;
    QAction* ActionViewListTasks;
    QAction* ActionOpenSite;
    QAction* ActionAbout;
    QAction* ActionUndoDelete;

    TStatusPanel* StatusPanel(int index) const { return FPanels[index]; }
    // What follows other programs' changes to the open base.
    TBaseWatcher* Watcher() const;
    QSystemTrayIcon* TrayIcon() const { return FTrayIcon; }
    // Answers "Вы действительно хотите выйти?"; replaced by tests.
    std::function<bool()> ConfirmExit;
    // Hands an address (the site, mail to the author) to the desktop; replaced by tests.
    std::function<bool(const QUrl&)> OpenUrl;
    // Shows the events window in a mode (0 announcement, 1 editing) and waits; replaced by tests.
    std::function<void(int mode)> ShowEventsWindow;

    void ActionOpenExecute();
    // A base on a server, entered as its server, port, base and user, opened as a chosen file is.
    void ActionOpenServerExecute();
    // The open base copied to a new file or an empty base on a server, in a progress window.
    void ActionCopyBaseExecute();
    void ActionNewTaskExecute();
    void ActionNewRemindExecute();
    void ActionEventsExecute();
    void ActionRemindersExecute();
    void ActionReportExecute();
    void ActionSvodExecute();
    // The non-modal report windows, while they are open.
    QWidget* ReportWindow() const;
    QWidget* SummaryReportWindow() const;
    void ActionListTaskExecute();
    // The non-modal "Список задач", while it is open.
    QWidget* TaskListWindow() const;
    void ActionCreateExecute();
    void ActionSettingsExecute();
    void ActionCompactExecute();
    // Lists the base's copies and puts the one chosen in its place, the base closed meanwhile.
    void ActionRestoreBackupExecute();
    void ActionPersonsExecute();
    void ActionCustomersExecute();
    void ActionProjectsExecute();
    void ActionDictPlaceExecute();
    void ActionKindJobExecute();
    void ActionDictImportanceExecute();
    // Moves the demonstration base's dates to the current week and shows them everywhere.
    void ActionUpdateDateinDemoExecute();
    void ActionOpenSiteExecute();
    // The About window, modal, naming the base with its path and structure version.
    void ActionAboutExecute();
    QString DatabaseText();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Today as the status bar and the tray's tip show it.
    static QString TodayText();
    void CreateActions();
    void CreateMenus();
    void HandleChange(int message, long long wParam, long long lParam);
    void ShowToday();
    bool ChooseBaseFile(const QString& caption, QString& path);
    void OpenChosenBase(const QString& path);
    // Opens the base a later start named, once no dialog waits for an answer; not stored as the
    // configured one, as with --base.
    void OpenHandedBase(const QString& base);
    // Carries an old .mdb base into a new one beside it and opens that.
    void OpenOldBase(const QString& mdbPath);
    // OpenUrl, with a message when the desktop cannot open the address.
    bool OpenAddress(const QUrl& url);
    // Takes the day's copy of the open base on a worker thread; a failure shows in the status bar.
    void StartBackup();
    // What an open base sets going besides what the window shows.
    void StartBaseWork();
    // What the start left for after the first paint of its window or tray icon.
    void FinishStart();
    // Before the base closes: waits for a copy under way, then copies the base if it changed.
    void FinishBackups();
    void WaitForBackup();
    // Swaps the copy in with the base closed, then opens the base again; a failure is told and
    // leaves the base as it was.
    void RestoreBase(const TBaseBackup& backup, const QString& copy);
    // Follows other programs' changes while the window is open, and the server's connection.
    void WatchBase();
    // Another program's changes, shown as this window's own saves are.
    void ShowOthersChanges(const TBaseChanges& changes);

    TdmMain& FData;
    TViewFactory FViews;
    int FMainView = 0;
    QPointer<TFrameBaseMain> FMainFrame;
    QPointer<TFormBaseList> FTaskListWindow;
    QPointer<TFormShowReminder> FReminderWindow;
    QPointer<TFormReport> FReportWindow;
    QPointer<TFormReportSvod> FSummaryReportWindow;
    TDesktopNotifier* FNotifier;
    // The moment each reminder was last told to the desktop, so a minute tick does not repeat it.
    QHash<int, double> FNotified;
    TStatusPanel* FPanels[4];
    QSystemTrayIcon* FTrayIcon;
    QActionGroup* FViewGroup;
    TUndoDeletionControl* FUndo;
    bool FPlacementRestored = false;
    bool FMaximizedBeforeTray = false;
    bool FQuitting = false;
    // The start's announcement of the coming events waits for the window started in the tray.
    bool FComingEventsOnShow = false;
    // From Start until FinishStart: an opened base leaves its work to FinishStart.
    bool FStarting = false;
    TAutoBackup FAutoBackup{FData};
    QThread* FBackupThread = nullptr;
    TBaseWatcher* FWatcher = nullptr;
    QLabel* FLinkLostLabel = nullptr;
};
