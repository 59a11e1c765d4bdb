#include "app/widgets/FormMain.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QWindow>
#include <utility>

#include "ui/widgets/ChangeEvent.h"
#include "app/widgets/DesktopNotifier.h"
#include "app/widgets/FormAboutZARO.h"
#include "app/widgets/MainIcons.h"
#include "app/widgets/StatusPanel.h"
#include "ui/widgets/WindowPlacement.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "ui/widgets/JobEditorHooks.h"
#include "lists/widgets/FormDict.h"
#include "lists/widgets/FrameBaseMain.h"
#include "lists/widgets/FrameListCustomer.h"
#include "lists/widgets/FrameListPersons.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FrameListProject.h"
#include "lists/widgets/FrameListTasks.h"
#include "lists/widgets/ListWindows.h"
#include "model/DmMain.h"
#include "model/ReminderObject.h"
#include "reminders/EventAnnouncement.h"
#include "reminders/widgets/FormListEvents.h"
#include "reminders/widgets/FormShowReminder.h"
#include "reminders/widgets/FrameListReminder.h"
#include "reports/widgets/FormReport.h"
#include "reports/widgets/FormReportSvod.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/FileSizeText.h"
#include "storage/ProgramFolder.h"
#include "storage/Prompt.h"
#include "storage/OldBaseImport.h"
#include "setup/widgets/FormImport.h"
#include "setup/widgets/FormSettings.h"
#include "reports/widgets/FormCalendarExport.h"
#include "app/NewVersionNotice.h"

namespace {

// How long a start in the tray waits for the tray, and how often it looks.
constexpr int kTrayWaitMs = 15000;
constexpr int kTrayPollMs = 250;
// How often another base named by a later start looks whether the open dialog has closed.
constexpr int kModalPollMs = 500;

QString TodayText() {
    return QLocale(QLocale::Russian).toString(DaysToDate(TClock::Today()), QStringLiteral("dd.MM.yy dddd"));
}

// Only the program's own windows go to the tray and back: the tray icon's window (a top-level
// widget on X11), pop-up menus and tool tips are left alone.
bool IsProgramWindow(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !window->windowFlags().testFlag(Qt::BypassWindowManagerHint) &&
           !window->inherits("QSystemTrayIconSys");
}

}  // namespace

TFormMain::TFormMain(TdmMain& data, TViewFactory views, QWidget* parent)
    : QMainWindow(parent),
      FData(data),
      FViews(std::move(views)),
      FNotifier(nullptr),
      FTrayIcon(new QSystemTrayIcon(this)) {
    setWindowTitle(QStringLiteral("ZARO"));
    setWindowIcon(ProgramIcon());
    resize(781, 446);
    CreateActions();
    CreateMenus();
    const int widths[4] = {120, 250, 40, 50};
    for (int i = 0; i < 4; ++i) {
        FPanels[i] = new TStatusPanel(widths[i], this);
        FPanels[i]->setAlignment(i == 1 || i == 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        statusBar()->addWidget(FPanels[i], i == 3 ? 1 : 0);
        FPanels[i]->installEventFilter(this);
    }
    statusBar()->installEventFilter(this);
    FPanels[2]->setToolTip(QStringLiteral("События сегодня (двойной щелчок — ближайшие события)"));
    auto* trayMenu = new QMenu(this);
    trayMenu->addAction(ActionShow);
    trayMenu->addAction(ActionExit);
    FTrayIcon->setIcon(ProgramIcon());
    FTrayIcon->setContextMenu(trayMenu);
    connect(FTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) ActionShow->trigger();
    });
    if (QSystemTrayIcon::isSystemTrayAvailable()) FTrayIcon->show();
    FNotifier = new TDesktopNotifier(FTrayIcon, this);
    connect(FNotifier, &TDesktopNotifier::Clicked, this, [this] {
        if (!FReminderWindow) return;
        FReminderWindow->setWindowState(FReminderWindow->windowState() & ~Qt::WindowMinimized);
        FReminderWindow->show();
        FReminderWindow->raise();
        FReminderWindow->activateWindow();
    });
    FData.SetShowReminderHook([this](const TReminder& reminder) { ShowReminder(reminder); });
    ShowEventsWindow = [this](int mode) { ::ShowEventsWindow(FData, mode, mode == 0 ? nullptr : this); };
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    ConfirmExit = [this] {
        return FData.Prompt().Question(QStringLiteral("Вы действительно хотите выйти?"), {TMsgButton::Yes, TMsgButton::No},
                                       TMsgButton::No, TMsgKind::None) == TMsgButton::Yes;
    };
    SetMainView(0);
}

TFormMain::~TFormMain() {
    FData.SetShowReminderHook(nullptr);
    delete FReminderWindow;
    delete FMainFrame;
    if (FPlacementRestored) TWindowPlacement::Save(this, QStringLiteral("TFormMain"));
}

TFrameBaseMain* TFormMain::MainFrame() const { return FMainFrame; }

void TFormMain::CreateActions() {
    // Each command: its name, caption, the theme's picture and the built-in one, and its handler.
    auto action = [this](const char* name, const QString& text, const QString& themeIcon, const QString& bundledIcon,
                         auto handler) {
        auto* created = new QAction(text, this);
        created->setObjectName(QLatin1String(name));
        created->setIcon(CommandIcon(themeIcon, bundledIcon));
        connect(created, &QAction::triggered, this, handler);
        return created;
    };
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
    ActionCreate = action("ActionCreate", QStringLiteral("Создать"), "document-new", "base-new", &TFormMain::ActionCreateExecute);
    ActionUpdateDateinDemo = action("ActionUpdateDateinDemo", QStringLiteral("Обновить даты в демоданных"), "view-refresh",
                                    "refresh", &TFormMain::ActionUpdateDateinDemoExecute);
    ActionUpdateDateinDemo->setVisible(false);
    ActionMinimize = action("ActionMinimize", QStringLiteral("Минимизировать"), "window-minimize", "minimize",
                            &TFormMain::MinimizeToTray);
    ActionMinimize->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    ActionExit = action("ActionExit", QStringLiteral("Выход"), "application-exit", "exit", [this] {
        FQuitting = true;
        QApplication::quit();
    });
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
    FViewGroup = new QActionGroup(this);
    auto view = [&](const char* name, const QString& text, const QString& hint, const QString& themeIcon,
                    const QString& bundledIcon, int number) {
        QAction* created = action(name, text, themeIcon, bundledIcon, [this, number] {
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

void TFormMain::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    QMenu* create = file->addMenu(QStringLiteral("Создать"));
    create->setIcon(CommandIcon(QStringLiteral("document-new"), QStringLiteral("new")));
    create->addActions({ActionNewJob, ActionNewTask, ActionNewRemind});
    QMenu* base = file->addMenu(QStringLiteral("База данных"));
    base->setIcon(CommandIcon(QStringLiteral("drive-harddisk"), QStringLiteral("base")));
    base->addActions({ActionCreate, ActionOpen, ActionUpdateDateinDemo});
    file->addAction(ActionMinimize);
    file->addAction(ActionExit);
    QMenu* references = menuBar()->addMenu(QStringLiteral("Справочники"));
    references->addActions({ActionPersons, ActionCustomers, ActionProjects});
    references->addSeparator();
    references->addAction(ActionEvents);
    references->addSeparator();
    references->addActions({ActionDictPlace, ActionKindJob, ActionDictImportance});
    references->addSeparator();
    references->addAction(ActionReminders);
    QMenu* views = menuBar()->addMenu(QStringLiteral("Вид"));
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
    auto bar = [this](const QString& title, const char* name, const QList<QAction*>& actions) {
        QToolBar* created = addToolBar(title);
        created->setObjectName(QLatin1String(name));
        created->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        created->setIconSize(QSize(22, 22));
        created->addActions(actions);
        return created;
    };
    QToolBar* viewBar = bar(QStringLiteral("Вид"), "ToolBarView", {ActionViewDay, ActionViewTreeDays, ActionViewWeek});
    viewBar->addSeparator();
    viewBar->addActions({ActionViewListJobs, ActionViewListTasks});
    bar(QStringLiteral("Список задач"), "ToolBarTasks", {ActionListTask});
    bar(QStringLiteral("Создать"), "ToolBarNew", {ActionNewJob, ActionNewTask, ActionNewRemind});
}

void TFormMain::ActionNewTaskExecute() {
    if (const auto& edit = TJobEditorHooks::Installed().EditTask) edit(this, 0, 0, 0);
}

void TFormMain::ActionNewRemindExecute() {
    if (EditObjectById<TReminderObject>(FData, 0) > 0) FData.LoadDueReminders();
    BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
}

void TFormMain::ActionEventsExecute() {
    ShowEventsWindow(1);
    // The status bar counts today's events, which the window may have changed.
    RefreshEventCounts();
}

void TFormMain::ActionRemindersExecute() { ShowReminderList(FData, this); }

TFormShowReminder* TFormMain::ReminderWindow() const { return FReminderWindow; }

void TFormMain::ActionReportExecute() { ShowJobReport(FData, this, FReportWindow); }

void TFormMain::ActionSvodExecute() { ShowSummaryReport(FData, this, FSummaryReportWindow); }

QWidget* TFormMain::ReportWindow() const { return FReportWindow; }

QWidget* TFormMain::SummaryReportWindow() const { return FSummaryReportWindow; }

void TFormMain::ShowReminder(const TReminder& reminder) {
    if (!FReminderWindow) FReminderWindow = new TFormShowReminder(FData);
    FReminderWindow->AddReminder(reminder);
    FReminderWindow->setWindowState(FReminderWindow->windowState() & ~Qt::WindowMinimized);
    FReminderWindow->show();
    FReminderWindow->raise();
    // Offered again at every tick while it waits; the desktop hears of each moment once, and only
    // of what came up while the window was out of sight.
    const bool fresh = FNotified.value(reminder.FReminderId, -1) != reminder.FTime;
    FNotified.insert(reminder.FReminderId, reminder.FTime);
    if (!fresh || (isVisible() && !isMinimized())) return;
    TDateTime target = reminder.FTime;
    FData.ReminderTarget(reminder.FReminderId, target);
    FNotifier->Notify(QStringLiteral("Напоминание"),
                      reminder.FCaption + QLatin1Char('\n') +
                          QLocale(QLocale::Russian).toString(DaysToDateTime(target), QStringLiteral("dd.MM.yy hh:mm")));
}

void TFormMain::ShowComingEvents(bool force) {
    const TZAROSettings& settings = FData.Settings();
    if (!force) {
        if (settings.EventOnlyOnce && IsSameDay(FData.GetShowEventsDate(), TClock::Today())) return;
        // An empty announcement every morning would only be clicked away.
        bool any = false;
        for (int type : {1, 2}) {
            auto events = FData.OpenEventsWhere(nullptr, type, settings.EventYestoday, settings.DaysAhead());
            any = any || !BuildEventAnnouncements(*events, TClock::Today(), settings.EventYestoday).isEmpty();
        }
        if (!any) return;
    }
    ShowEventsWindow(0);
    FData.SetShowEventsDate(TClock::Today());
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == statusBar() || std::find(std::begin(FPanels), std::end(FPanels), watched) != std::end(FPanels))) {
        if (FData.IsConnected()) ShowComingEvents(true);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::ActionListTaskExecute() {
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

void TFormMain::showEvent(QShowEvent* event) {
    if (!FPlacementRestored) {
        if (!TWindowPlacement::Restore(this, true, QStringLiteral("TFormMain")) && screen()) {
            // The designed size shows only a few hours of the day: a first start takes most of the screen.
            const QRect available = screen()->availableGeometry();
            QRect frame(QPoint(), available.size() * 0.8);
            frame.moveCenter(available.center());
            TWindowPlacement::SetOuterGeometry(this, frame);
        }
        FPlacementRestored = true;
    }
    QMainWindow::showEvent(event);
}

void TFormMain::OpenBase(bool interactive) {
    if (!FData.OpenDatabaseFile(FData.Settings().GetDatabase())) {
        SetMainView(0);
        return;
    }
    const bool demo = FData.IsDemoBase();
    ActionUpdateDateinDemo->setVisible(demo);
    if (demo && interactive) {
        FData.Prompt().Inform(QStringLiteral(
            "Вы открыли демонстрационную базу, сейчас будет произведено обновление дат задач и дел для вашего "
            "удобства ознакомления с демонстрационной базой."));
        FData.UpdateDemoDates();
    }
    FData.CarryOverUnfinishedJobs();
    SetMainView(FData.Settings().MainView);
    FPanels[0]->setText(TodayText());
    RefreshEventCounts();
    FData.CalcFirstStartToday();
    FData.CalcDayFactTime();
    RefreshDayTotals();
    FData.StartReminderTimer(60000);
    // After the window has come up, so a waiting announcement does not hold up the start, nor
    // setting up the network for the question about a new version. A window started in the tray
    // makes the announcement when it is first brought up.
    QTimer::singleShot(0, this, [this] {
        if (!FData.IsConnected()) return;
        StartNewVersionCheck(FData);
        if (isVisible()) ShowComingEvents(false);
        else FComingEventsOnShow = true;
    });
}

void TFormMain::SetMainView(int view) {
    FMainView = view;
    delete FMainFrame;
    for (QAction* action : findChildren<QAction*>()) {
        if (action->menu()) continue;
        action->setEnabled(view != 0);
    }
    ActionOpen->setEnabled(true);
    ActionCreate->setEnabled(true);
    // The tray's commands are the way back to a hidden window and out of the program, and help
    // needs no base.
    for (QAction* always : {ActionShow, ActionExit, ActionOpenSite, ActionAbout}) always->setEnabled(true);
    for (QAction* action : FViewGroup->actions()) action->setChecked(false);
    const QList<QAction*> viewActions{ActionViewDay, ActionViewTreeDays, ActionViewWeek, ActionViewListJobs,
                                      ActionViewListTasks};
    if (view >= 1 && view <= 5) viewActions[view - 1]->setChecked(true);
    TFrameBaseMain* frame = view >= 1 && view <= 5 && FViews ? FViews(view, FData, this) : nullptr;
    FMainFrame = frame;
    if (frame) {
        setCentralWidget(frame);
        frame->setFocus();
    } else {
        auto* empty = new QWidget(this);
        setCentralWidget(empty);
    }
}

void TFormMain::RefreshDayTotals() {
    if (FMainFrame) FMainFrame->RefreshToday();
    ShowDayTotals(FData.FDayFactTime, FData.FUnallocatedTime);
}

void TFormMain::RefreshEventCounts() { FPanels[2]->setText(FData.GetEventCountsText()); }

void TFormMain::ShowDayTotals(double fact, double unallocated) {
    FPanels[1]->setText(QStringLiteral("Учтено - ") + FormatClock(fact) + QStringLiteral(" (не распределено - ") +
                        FormatClock(unallocated) + QStringLiteral(")"));
    FTrayIcon->setToolTip(TodayText() + QStringLiteral(". ") + FPanels[1]->text());
}

void TFormMain::MinimizeToTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !FTrayIcon->isVisible()) {
        // Without a tray the window is minimised as usual, so it can always be found again.
        showMinimized();
        return;
    }
    if (!isMinimized()) FMaximizedBeforeTray = isMaximized();
    hide();
    // Hidden, the window keeps the state it had before: restoring and the stored placement find it so.
    // Only Qt's record changes: leaving the minimised state natively would map the hidden window
    // again, an empty frame that nothing paints.
    overrideWindowState(FMaximizedBeforeTray ? Qt::WindowMaximized : Qt::WindowNoState);
    HideOtherWindows();
}

void TFormMain::HideOtherWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || !IsProgramWindow(window)) continue;
        window->setProperty("zaroHiddenToTray", true);
        // Hiding a window that waits for an answer would end its wait as if it were cancelled,
        // and an editor's unsaved changes would be lost: such a window is minimised instead.
        if (window->isModal() || window == QApplication::activeModalWidget()) window->showMinimized();
        else window->hide();
        QCoreApplication::processEvents();
    }
}

void TFormMain::ShowOtherWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !IsProgramWindow(window) || !window->property("zaroHiddenToTray").toBool()) continue;
        window->setProperty("zaroHiddenToTray", QVariant());
        if (window->isMinimized()) window->showNormal();
        else window->show();
    }
}

void TFormMain::RestoreFromTray() {
    ShowOtherWindows();
    if (FMaximizedBeforeTray) showMaximized();
    else if (isMinimized()) showNormal();
    show();
    // A window hidden from the window manager's minimised state still counts as minimised
    // natively and would come back as an icon; shown again, it takes the state Qt keeps for it.
    if (windowHandle() && windowHandle()->windowStates().testFlag(Qt::WindowMinimized))
        windowHandle()->setWindowStates(windowState());
    raise();
    if (std::exchange(FComingEventsOnShow, false))
        QTimer::singleShot(0, this, [this] {
            if (FData.IsConnected()) ShowComingEvents(false);
        });
}

void TFormMain::StartMinimized() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        FTrayIcon->show();
        return;
    }
    auto* wait = new QTimer(this);
    wait->setInterval(kTrayPollMs);
    connect(wait, &QTimer::timeout, this, [this, wait, polls = 0]() mutable {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            FTrayIcon->show();
        } else if (++polls < kTrayWaitMs / kTrayPollMs) {
            return;
        } else if (!isVisible()) {
            showMinimized();
        }
        wait->deleteLater();
    });
    wait->start();
}

void TFormMain::ComeForward(const QString& base) {
    RestoreFromTray();
    activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    if (!base.isEmpty() && (!FData.IsConnected() || QFileInfo(base) != QFileInfo(FData.DatabasePath())))
        OpenHandedBase(base);
}

void TFormMain::OpenHandedBase(const QString& base) {
    // A dialog waiting for an answer keeps the base it works on: the other base opens after it.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kModalPollMs, this, [this, base] { OpenHandedBase(base); });
        return;
    }
    FData.Settings().SetDatabase(base);
    OpenBase(true);
}

bool TFormMain::event(QEvent* event) {
    if (event->type() == TChangeEvent::EventType()) {
        auto* change = static_cast<TChangeEvent*>(event);
        HandleChange(change->Message, change->WParam, change->LParam);
        return true;
    }
    return QMainWindow::event(event);
}

void TFormMain::HandleChange(int message, long long wParam, long long lParam) {
    if (!FData.IsConnected()) return;
    switch (message) {
    case WM_JOB_CHANGED:
        if (FMainFrame) FMainFrame->HandleMessage(message, wParam, lParam);
        FData.CalcFirstStartToday();
        FData.CalcDayFactTime();
        RefreshDayTotals();
        break;
    case WM_TASK_CHANGED:
        if (FMainFrame) FMainFrame->HandleMessage(message, wParam, lParam);
        RefreshDayTotals();
        break;
    case WM_DAY_CHANGED:
        FPanels[0]->setText(TodayText());
        RefreshEventCounts();
        FData.CarryOverUnfinishedJobs();
        // The day view moves to the new today; it stays the same view, since a question or menu
        // it opened may still be waiting for the user.
        if (auto* day = qobject_cast<TFrameSingleDay*>(FMainFrame)) day->GoToDate(TClock::Today());
        else if (FMainView == 4 && FMainFrame) FMainFrame->Refresh();
        FData.CalcFirstStartToday();
        FData.CalcDayFactTime();
        RefreshDayTotals();
        ShowComingEvents(false);
        break;
    case WM_MINUTE_TICK:
        if (wParam == 1) RefreshDayTotals();
        break;
    case WM_PERSON_CHANGED:
    case WM_PROJECT_CHANGED:
    case WM_CUSTOMER_CHANGED:
        // The list views keep choices of these in their filter panels.
        if (FMainFrame) FMainFrame->HandleMessage(message, wParam, lParam);
        break;
    default:
        break;
    }
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (FQuitting || ConfirmExit()) {
        FQuitting = true;
        event->accept();
        QApplication::quit();
    } else {
        event->ignore();
    }
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (!isMinimized()) {
        FMaximizedBeforeTray = isMaximized();
        return;
    }
    FMaximizedBeforeTray = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMaximized) ||
                           isMaximized();
    if (QSystemTrayIcon::isSystemTrayAvailable() && FTrayIcon->isVisible())
        QMetaObject::invokeMethod(this, &TFormMain::MinimizeToTray, Qt::QueuedConnection);
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    int key = event->key();
    if (FMainFrame && FMainFrame->HandleKey(key)) return;
    QMainWindow::keyPressEvent(event);
}

bool TFormMain::ChooseBaseFile(const QString& caption, QString& path) {
    path = caption == QLatin1String("open")
               ? QFileDialog::getOpenFileName(this, QStringLiteral("Открыть"), TProgramFolder::Path(),
                                              QStringLiteral("Базы ZARO (*.zaro *.mdb);;Новые базы (*.zaro);;"
                                                             "Старые базы (*.mdb);;Все файлы (*)"))
               : QFileDialog::getSaveFileName(this, QStringLiteral("Создать"), TProgramFolder::Path(),
                                              QStringLiteral("Базы ZARO (*.zaro);;Все файлы (*)"), nullptr,
                                              QFileDialog::DontConfirmOverwrite);
    return !path.isEmpty();
}

void TFormMain::OpenChosenBase(const QString& path) {
    FData.Settings().SetDatabase(TProgramFolder::StoredBaseName(path));
    OpenBase(true);
    if (FData.IsConnected()) FData.Settings().Save();
}

void TFormMain::ActionOpenExecute() {
    QString path;
    if (!ChooseBaseFile(QStringLiteral("open"), path)) return;
    if (QFileInfo(path).suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0) OpenOldBase(path);
    else OpenChosenBase(path);
}

void TFormMain::OpenOldBase(const QString& mdbPath) {
    // The new base takes the old one's name beside it; should that be the open base itself, its
    // file must not be replaced under the connection.
    const bool replacesOpen =
        FData.IsConnected() &&
        QFileInfo(TOldBaseImport::DefaultNewBasePath(mdbPath)) == QFileInfo(FData.DatabasePath());
    if (replacesOpen) {
        FData.CloseConnection();
        SetMainView(0);
    }
    QString newPath;
    if (ImportOldBase(FData, this, mdbPath, newPath)) OpenChosenBase(newPath);
    else if (replacesOpen) OpenBase(false);
}

void TFormMain::ActionCreateExecute() {
    QString path;
    if (!ChooseBaseFile(QStringLiteral("create"), path)) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + TProgramFolder::BaseExtension();
    if (FData.CreateBase(path)) OpenChosenBase(path);
}

void TFormMain::ActionSettingsExecute() {
    TFormSettings dialog(FData, this);
    dialog.SetSettings(&FData.Settings());
    const int scale = FData.Settings().ScaleCalendarInHour;
    dialog.exec();
    auto* calendar = qobject_cast<TFrameCalendarView*>(FMainFrame.data());
    if (calendar && FData.Settings().ScaleCalendarInHour != scale) calendar->ScaleChanged();
}

void TFormMain::ActionCompactExecute() {
    if (!FData.Prompt().Confirm(QStringLiteral("Сжать базу данных? На время сжатия база будет закрыта."))) return;
    // What the base takes on the disk: the file and its journal.
    const QString path = FData.DatabasePath();
    const auto size = [&path] { return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size(); };
    const qint64 before = size();
    // A failed compaction has shown its reason and left the base as it was; it is reopened either way.
    const bool compacted = FData.CompactOpenBase();
    const qint64 after = size();
    if (compacted)
        FData.Prompt().Inform(QStringLiteral("База данных сжата успешно, программа будет перезапущена.\n"
                                             "Размер базы: был %1, стал %2.")
                                  .arg(FileSizeText(before), FileSizeText(after)));
    OpenBase(false);
}

bool TFormMain::OpenAddress(const QUrl& url) {
    if (OpenUrl(url)) return true;
    FData.Prompt().Error(QStringLiteral("Не удалось открыть адрес ") + url.toDisplayString() +
                         QStringLiteral(": на этом компьютере нет программы для таких адресов."));
    return false;
}

void TFormMain::ActionOpenSiteExecute() { OpenAddress(QUrl(TFormAboutZARO::SiteAddress())); }

QString TFormMain::DatabaseText() {
    if (FData.IsConnected())
        return FData.DatabasePath() + QStringLiteral(" (версия ") + FData.GetBaseVersion() + QStringLiteral(")");
    return TProgramFolder::ResolveBaseName(FData.Settings().GetDatabase()) + QStringLiteral(" (не открыта)");
}

void TFormMain::ActionAboutExecute() {
    TFormAboutZARO about(DatabaseText(), this);
    about.OpenLink = [this](const QUrl& url) { return OpenAddress(url); };
    about.exec();
}

void TFormMain::ActionUpdateDateinDemoExecute() {
    FData.UpdateDemoDates();
    // Every open window shows the moved jobs, tasks, reminders and events.
    FData.LoadDueReminders();
    BroadcastToForms(WM_JOB_CHANGED, 0, CHANGE_SAVED);
    BroadcastToForms(WM_TASK_CHANGED, 0, 0);
    BroadcastToForms(WM_REMINDER_CHANGED, 0, 0);
    RefreshEventCounts();
}
