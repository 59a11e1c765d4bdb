/*
 * Builds every command of the main window and then lays them out. CreateActions makes each QAction
 * through one local factory, which names it, gives it an icon from CommandIcon and connects its
 * trigger to a member handler or a lambda. CreateMenus then places those same action pointers in
 * the menu bar and in three toolbars. CreateMenus therefore has to run after CreateActions. The
 * five view commands are checkable members of one action group, and each switches the main view by
 * its number.
 */
#include "app/widgets/FormMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/widgets/MainIcons.h"
#include "app/widgets/UndoDeletionControl.h"
#include "reports/widgets/FormCalendarExport.h"
#include "ui/widgets/JobEditorHooks.h"

void TFormMain::CreateActions() {
    // Each command: its name, caption, the theme's picture and the built-in one, and its handler.
    auto action = [this](const char* name, const QString& text, const QString& themeIcon, const QString& bundledIcon,
                         auto handler) {
        // Parented to the form, which owns and deletes every action.
        auto* created = new QAction(text, this);
        // The object name lets each action be found among the form's children with findChild.
        created->setObjectName(QLatin1String(name));
        // CommandIcon receives both the theme icon name and the bundled one.
        created->setIcon(CommandIcon(themeIcon, bundledIcon));
        connect(created, &QAction::triggered, this, handler);
        return created;
    };
    // A new job opens only through the installed NewJobDialog hook; when none is set, the command
    // does nothing.
    ActionNewJob = action("ActionNewJob", QStringLiteral("Дело"), "appointment-new", "job-new", [this] {
        if (const auto& open = TJobEditorHooks::Installed().NewJobDialog) open(this, 1, 0, 0, 0);
    });
    ActionNewJob->setToolTip(QStringLiteral("Новое дело"));
    ActionNewJob->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    ActionNewTask = action("ActionNewTask", QStringLiteral("Задачу"), "task-new", "task-new", &TFormMain::ActionNewTaskExecute);
    ActionNewTask->setToolTip(QStringLiteral("Новая задача"));
    ActionNewTask->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    ActionNewRemind = action("ActionNewRemind", QStringLiteral("Напоминание"), "appointment-reminder", "reminder-new",
                             &TFormMain::ActionNewRemindExecute);
    ActionNewRemind->setToolTip(QStringLiteral("Новое напоминание"));
    ActionNewRemind->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    ActionListTask = action("ActionListTask", QStringLiteral("Список задач"), "view-list-tree", "task-tree",
                            &TFormMain::ActionListTaskExecute);
    ActionListTask->setToolTip(QStringLiteral("Список задач"));
    ActionOpen = action("ActionOpen", QStringLiteral("Открыть"), "document-open", "base-open", &TFormMain::ActionOpenExecute);
    ActionOpenServer = action("ActionOpenServer", QStringLiteral("Открыть на сервере…"), "network-server", "base-open",
                              &TFormMain::ActionOpenServerExecute);
    ActionOpenServer->setToolTip(QStringLiteral("Открыть базу на сервере PostgreSQL"));
    ActionCopyBase = action("ActionCopyBase", QStringLiteral("Копировать в…"), "edit-copy", "base",
                            &TFormMain::ActionCopyBaseExecute);
    ActionCopyBase->setToolTip(QStringLiteral("Копировать базу в новый файл или в пустую базу на сервере"));
    ActionCreate = action("ActionCreate", QStringLiteral("Создать"), "document-new", "base-new", &TFormMain::ActionCreateExecute);
    ActionUpdateDateinDemo = action("ActionUpdateDateinDemo", QStringLiteral("Обновить даты в демоданных"), "view-refresh",
                                    "refresh", &TFormMain::ActionUpdateDateinDemoExecute);
    // Hidden at first. OpenBase shows it only while the open base is a demo base.
    ActionUpdateDateinDemo->setVisible(false);
    ActionRestoreBackup = action("ActionRestoreBackup", QStringLiteral("Восстановить из копии…"), "document-revert",
                                 "restore", &TFormMain::ActionRestoreBackupExecute);
    ActionRestoreBackup->setToolTip(QStringLiteral("Вернуть базу к одной из её резервных копий"));
    ActionMinimize = action("ActionMinimize", QStringLiteral("Минимизировать"), "window-minimize", "minimize",
                            &TFormMain::MinimizeToTray);
    ActionMinimize->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    ActionExit = action("ActionExit", QStringLiteral("Выход"), "application-exit", "exit", [this] {
        // The flag is set before the quit request, so it is already true while the application
        // shuts down.
        FQuitting = true;
        QApplication::quit();
    });
    // Minimize and Show both call tray handlers: MinimizeToTray and RestoreFromTray.
    ActionShow = action("ActionShow", QStringLiteral("Показать"), "window-restore", "zaro", &TFormMain::RestoreFromTray);
    ActionSettings = action("ActionSettings", QStringLiteral("Настройки"), "preferences-system", "settings",
                            &TFormMain::ActionSettingsExecute);
    ActionCompact = action("ActionCompact", QStringLiteral("Сжать базу"), "package-x-generic", "compact",
                           &TFormMain::ActionCompactExecute);
    ActionPersons = action("ActionPersons", QStringLiteral("Контакты"), "x-office-address-book", "persons",
                           &TFormMain::ActionPersonsExecute);
    ActionCustomers = action("ActionCustomers", QStringLiteral("Заказчики"), "system-users", "customers",
                             &TFormMain::ActionCustomersExecute);
    ActionProjects = action("ActionProjects", QStringLiteral("Проекты"), "folder-documents", "projects",
                            &TFormMain::ActionProjectsExecute);
    ActionEvents = action("ActionEvents", QStringLiteral("События"), "x-office-calendar", "events",
                          &TFormMain::ActionEventsExecute);
    ActionReminders = action("ActionReminders", QStringLiteral("Напоминания"), "appointment-soon", "reminders",
                             &TFormMain::ActionRemindersExecute);
    ActionReport = action("ActionReport", QStringLiteral("Отчет"), "x-office-document", "report",
                          &TFormMain::ActionReportExecute);
    ActionSvod = action("ActionSvod", QStringLiteral("Сводные отчеты"), "x-office-spreadsheet", "summary",
                        &TFormMain::ActionSvodExecute);
    // Calendar export needs no member handler; the lambda passes the data module and this form to
    // ExportCalendar.
    ActionExportCalendar = action("ActionExportCalendar", QStringLiteral("Экспорт в календарь..."), "x-office-calendar",
                                  "calendar-export", [this] { ExportCalendar(FData, this); });
    ActionExportCalendar->setToolTip(QStringLiteral("Дела и события периода в файл календаря (.ics)"));
    ActionDictPlace = action("ActionDictPlace", QStringLiteral("Место"), "mark-location", "place",
                             &TFormMain::ActionDictPlaceExecute);
    ActionKindJob = action("ActionKindJob", QStringLiteral("Категории дел"), "tag", "kinds", &TFormMain::ActionKindJobExecute);
    ActionDictImportance = action("ActionDictImportance", QStringLiteral("Приоритет"), "emblem-important", "importance",
                                  &TFormMain::ActionDictImportanceExecute);
    ActionOpenSite = action("ActionOpenSite", QStringLiteral("Открыть домашнюю страницу в интернете"), "web-browser", "site",
                            &TFormMain::ActionOpenSiteExecute);
    ActionAbout = action("ActionAbout", QStringLiteral("О программе..."), "help-about", "about", &TFormMain::ActionAboutExecute);
    // The undo control builds its own action, and the form only takes a pointer to it for the Edit
    // menu.
    FUndo = new TUndoDeletionControl(FData, this);
    ActionUndoDelete = FUndo->Action();
    // After an undo, the status-bar event counts are refreshed, because restored records can
    // change them.
    connect(FUndo, &TUndoDeletionControl::Undone, this, &TFormMain::RefreshEventCounts);
    // A QActionGroup is exclusive by default, so checking one view unchecks the one before.
    FViewGroup = new QActionGroup(this);
    // Captures the local action factory by reference. That is sound because every view action is
    // made before CreateActions returns.
    auto view = [&](const char* name, const QString& text, const QString& hint, const QString& themeIcon,
                    const QString& bundledIcon, int number) {
        QAction* created = action(name, text, themeIcon, bundledIcon, [this, number] {
            // Clicking the view already shown does not rebuild it. The numbers 1 to 5 are the
            // values compared with FMainView and passed to SetMainView. OpenBase passes 0 when no
            // base opens and the stored MainView when one does.
            if (FMainView != number) SetMainView(number);
        });
        created->setToolTip(hint);
        created->setCheckable(true);
        FViewGroup->addAction(created);
        return created;
    };
    ActionViewDay = view("ActionViewDay", QStringLiteral("День"), QStringLiteral("Один день"), "view-calendar-day", "view-day", 1);
    ActionViewTreeDays = view("ActionViewTreeDays", QStringLiteral("Три дня"), QStringLiteral("Три дня"),
                              "view-calendar-upcoming-days", "view-three-days", 2);
    ActionViewWeek = view("ActionViewWeek", QStringLiteral("Неделя"), QStringLiteral("Неделя"), "view-calendar-week",
                          "view-week", 3);
    ActionViewListJobs = view("ActionViewListJobs", QStringLiteral("Дела"), QStringLiteral("Список дел"),
                              "view-calendar-list", "view-jobs", 4);
    ActionViewListTasks = view("ActionViewListTasks", QStringLiteral("Задачи"), QStringLiteral("Актуальные задачи"),
                               "view-calendar-tasks", "view-tasks", 5);
}

// Uses the action pointers set by CreateActions, so it must run after it. Each menu and toolbar
// takes the same QAction, so a change to an action's visibility, checked state or icon shows
// everywhere at once.
void TFormMain::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    QMenu* create = file->addMenu(QStringLiteral("Создать"));
    create->setIcon(CommandIcon(QStringLiteral("document-new"), QStringLiteral("new")));
    create->addActions({ActionNewJob, ActionNewTask, ActionNewRemind});
    QMenu* base = file->addMenu(QStringLiteral("База данных"));
    base->setIcon(CommandIcon(QStringLiteral("drive-harddisk"), QStringLiteral("base")));
    // The demo-dates command sits last in the database menu and stays hidden there until a demo
    // base is opened.
    base->addActions({ActionCreate, ActionOpen, ActionOpenServer, ActionCopyBase, ActionRestoreBackup, ActionUpdateDateinDemo});
    file->addAction(ActionMinimize);
    file->addAction(ActionExit);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Правка"));
    edit->addAction(ActionUndoDelete);
    // Another window may have deleted something meanwhile, or the last deletion may have grown too old.
    connect(edit, &QMenu::aboutToShow, FUndo, &TUndoDeletionControl::Refresh);
    QMenu* references = menuBar()->addMenu(QStringLiteral("Справочники"));
    references->addActions({ActionPersons, ActionCustomers, ActionProjects});
    references->addSeparator();
    references->addAction(ActionEvents);
    references->addSeparator();
    references->addActions({ActionDictPlace, ActionKindJob, ActionDictImportance});
    references->addSeparator();
    references->addAction(ActionReminders);
    QMenu* views = menuBar()->addMenu(QStringLiteral("Вид"));
    // In the menu the lists come right after the day view. The view toolbar orders them
    // differently.
    views->addActions({ActionViewDay, ActionViewListJobs, ActionViewListTasks, ActionViewTreeDays, ActionViewWeek});
    QMenu* reports = menuBar()->addMenu(QStringLiteral("Отчеты"));
    reports->setObjectName(QStringLiteral("MenuReports"));
    reports->addActions({ActionReport, ActionSvod});
    reports->addSeparator();
    reports->addAction(ActionExportCalendar);
    QMenu* service = menuBar()->addMenu(QStringLiteral("Сервис"));
    service->addActions({ActionSettings, ActionCompact});
    QMenu* help = menuBar()->addMenu(QStringLiteral("Помощь"));
    help->addActions({ActionOpenSite, ActionAbout});
    // The toolbar helper gives each bar an object name, which QMainWindow::saveState and
    // restoreState need to tell the bars apart.
    auto bar = [this](const QString& title, const char* name, const QList<QAction*>& actions) {
        QToolBar* created = addToolBar(title);
        created->setObjectName(QLatin1String(name));
        created->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // All three toolbars share one icon size and show the text beside each icon.
        created->setIconSize(QSize(22, 22));
        created->addActions(actions);
        return created;
    };
    // A separator splits the calendar views on this toolbar from the two list views added after
    // it.
    QToolBar* viewBar = bar(QStringLiteral("Вид"), "ToolBarView", {ActionViewDay, ActionViewTreeDays, ActionViewWeek});
    viewBar->addSeparator();
    viewBar->addActions({ActionViewListJobs, ActionViewListTasks});
    // The task-list toolbar holds a single command, which reuses an open task-list window.
    bar(QStringLiteral("Список задач"), "ToolBarTasks", {ActionListTask});
    bar(QStringLiteral("Создать"), "ToolBarNew", {ActionNewJob, ActionNewTask, ActionNewRemind});
}
