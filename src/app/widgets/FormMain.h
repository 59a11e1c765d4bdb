#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "app/widgets/StatusPanel.h"

class QAction;
class QActionGroup;
class QLabel;
class QSystemTrayIcon;
class TFormBaseList;
class TFrameBaseMain;
class TdmMain;

// The main window: the current view, the status bar, the tray icon and the commands on the base.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // Creates the frame of a view (1 day, 2 three days, 3 week, 4 jobs, 5 tasks), none when the
    // program has no such view yet.
    using TViewFactory = std::function<TFrameBaseMain*(int view, TdmMain& data, QWidget* parent)>;

    TFormMain(TdmMain& data, TViewFactory views, QWidget* parent = nullptr);
    ~TFormMain() override;

    void OpenBase(bool interactive);
    void SetMainView(int view);
    int MainView() const { return FMainView; }
    TFrameBaseMain* MainFrame() const;
    void RefreshDayTotals();
    // Today's calendar events by type in the status bar.
    void RefreshEventCounts();
    void ShowDayTotals(double fact, double unallocated);
    void MinimizeToTray();
    // Every other window is hidden (a modal one minimised, so its wait goes on), and shown again.
    void HideOtherWindows();
    void ShowOtherWindows();
    void RestoreFromTray();

    QAction* ActionNewJob;
    QAction* ActionNewTask;
    QAction* ActionListTask;
    QAction* ActionOpen;
    QAction* ActionCreate;
    QAction* ActionUpdateDateinDemo;
    QAction* ActionMinimize;
    QAction* ActionExit;
    QAction* ActionShow;
    QAction* ActionSettings;
    QAction* ActionCompact;
    QAction* ActionPersons;
    QAction* ActionCustomers;
    QAction* ActionProjects;
    QAction* ActionDictPlace;
    QAction* ActionKindJob;
    QAction* ActionDictImportance;
    QAction* ActionViewDay;
    QAction* ActionViewTreeDays;
    QAction* ActionViewWeek;
    QAction* ActionViewListJobs;
    QAction* ActionViewListTasks;

    TStatusPanel* StatusPanel(int index) const { return FPanels[index]; }
    QSystemTrayIcon* TrayIcon() const { return FTrayIcon; }
    // Answers "Вы действительно хотите выйти?"; replaced by tests.
    std::function<bool()> ConfirmExit;

    void ActionOpenExecute();
    void ActionNewTaskExecute();
    void ActionListTaskExecute();
    // The non-modal "Список задач", while it is open.
    QWidget* TaskListWindow() const;
    void ActionCreateExecute();
    void ActionSettingsExecute();
    void ActionCompactExecute();
    void ActionPersonsExecute();
    void ActionCustomersExecute();
    void ActionProjectsExecute();
    void ActionDictPlaceExecute();
    void ActionKindJobExecute();
    void ActionDictImportanceExecute();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void HandleChange(int message, long long wParam, long long lParam);
    void ShowToday();
    bool ChooseBaseFile(const QString& caption, QString& path);
    void OpenChosenBase(const QString& path);

    TdmMain& FData;
    TViewFactory FViews;
    int FMainView = 0;
    QPointer<TFrameBaseMain> FMainFrame;
    QPointer<TFormBaseList> FTaskListWindow;
    TStatusPanel* FPanels[4];
    QSystemTrayIcon* FTrayIcon;
    QActionGroup* FViewGroup;
    bool FPlacementRestored = false;
    bool FMaximizedBeforeTray = false;
    bool FQuitting = false;
};
