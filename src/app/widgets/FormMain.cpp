/*
 * Builds the main window: actions and menus, four status-bar panels, and the tray icon with its
 * menu and notifier; then it sets the first view and starts the watch on the base. Change events
 * arrive through event() and HandleChange, which recompute the day's times and refresh the frame
 * and panels. During the start, an application-wide filter waits for the first exposed window and
 * queues FinishStart behind its paint. Closing asks ConfirmExit unless quitting is already under
 * way.
 */
#include "app/widgets/FormMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "app/widgets/DesktopNotifier.h"
#include "app/widgets/MainIcons.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "model/DmMain.h"
#include "reminders/Reminder.h"
#include "reminders/widgets/FormListEvents.h"
#include "reminders/widgets/FormShowReminder.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"
#include "ui/widgets/ChangeEvent.h"
#include "ui/widgets/WindowPlacement.h"

QString TFormMain::TodayText() {
    // The pattern gives a two-digit day, month and year, then the full weekday name in Russian,
    // whatever the system locale.
    return QLocale(QLocale::Russian).toString(DaysToDate(TClock::Today()), QStringLiteral("dd.MM.yy dddd"));
}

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
    // Panel widths in pixels. Panel 0 holds today's date, 1 the day totals, and 2 the event
    // counts. Only panel 3 stretches, with factor 1.
    const int widths[4] = {120, 250, 40, 50};
    for (int i = 0; i < 4; ++i) {
        FPanels[i] = new TStatusPanel(widths[i], this);
        FPanels[i]->setAlignment(i == 1 || i == 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        statusBar()->addWidget(FPanels[i], i == 3 ? 1 : 0);
        // These filters catch a double click anywhere on the bar or its panels; see eventFilter.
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
    // The icon is always created but shown only when a tray exists. The notifier checks its
    // visibility to choose the tray route.
    if (QSystemTrayIcon::isSystemTrayAvailable()) FTrayIcon->show();
    // The notifier is built after the tray icon, because its constructor connects to the icon's
    // messageClicked.
    FNotifier = new TDesktopNotifier(FTrayIcon, this);
    // A click on the desktop message brings the reminder pop-up forward and un-minimises it. With
    // no pop-up, the click does nothing.
    connect(FNotifier, &TDesktopNotifier::Clicked, this, [this] {
        if (!FReminderWindow) return;
        FReminderWindow->setWindowState(FReminderWindow->windowState() & ~Qt::WindowMinimized);
        FReminderWindow->show();
        FReminderWindow->raise();
        FReminderWindow->activateWindow();
    });
    FData.SetShowReminderHook([this](const TReminder& reminder) { ShowReminder(reminder); });
    // Mode 0, the announcement, gets no parent; mode 1 is parented to this window.
    ShowEventsWindow = [this](int mode) { ::ShowEventsWindow(FData, mode, mode == 0 ? nullptr : this); };
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    ConfirmExit = [this] {
        return FData.Prompt().Question(QStringLiteral("Вы действительно хотите выйти?"), {TMsgButton::Yes, TMsgButton::No},
                                       TMsgButton::No, TMsgKind::None) == TMsgButton::Yes;
    };
    SetMainView(0);
    WatchBase();
}

TFormMain::~TFormMain() {
    // Backups finish while the base is still open. The reminder hook is cleared so the data module
    // cannot call back into a window being destroyed.
    FinishBackups();
    FData.SetShowReminderHook(nullptr);
    delete FReminderWindow;
    delete FMainFrame;
    // The placement is saved only if showEvent restored it, so a window that was never shown
    // leaves the stored placement alone.
    if (FPlacementRestored) TWindowPlacement::Save(this, QStringLiteral("TFormMain"));
}

TFrameBaseMain* TFormMain::MainFrame() const { return FMainFrame; }

void TFormMain::RefreshDayTotals() {
    if (FMainFrame) FMainFrame->RefreshToday();
    // Reads FDayFactTime and FUnallocatedTime, so callers recompute them first, as HandleChange
    // does with CalcDayFactTime.
    ShowDayTotals(FData.FDayFactTime, FData.FUnallocatedTime);
}

void TFormMain::RefreshEventCounts() { FPanels[2]->setText(FData.GetEventCountsText()); }

void TFormMain::ShowDayTotals(double fact, double unallocated) {
    FPanels[1]->setText(QStringLiteral("Учтено - ") + FormatClock(fact) + QStringLiteral(" (не распределено - ") +
                        FormatClock(unallocated) + QStringLiteral(")"));
    FTrayIcon->setToolTip(TodayText() + QStringLiteral(". ") + FPanels[1]->text());
}

void TFormMain::ShowReminder(const TReminder& reminder) {
    // One pop-up holds every reminder. It is created on first use, with no parent, and deleted in
    // the destructor.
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
    // target starts at the reminder's time, and ReminderTarget may change it. The message shows
    // the result as day, month, year, hours and minutes.
    FData.ReminderTarget(reminder.FReminderId, target);
    FNotifier->Notify(QStringLiteral("Напоминание"),
                      reminder.FCaption + QLatin1Char('\n') +
                          QLocale(QLocale::Russian).toString(DaysToDateTime(target), QStringLiteral("dd.MM.yy hh:mm")));
}

TFormShowReminder* TFormMain::ReminderWindow() const { return FReminderWindow; }

bool TFormMain::event(QEvent* event) {
    // Change events are consumed here and never reach QMainWindow.
    if (event->type() == TChangeEvent::EventType()) {
        auto* change = static_cast<TChangeEvent*>(event);
        HandleChange(change->Message, change->WParam, change->LParam);
        return true;
    }
    return QMainWindow::event(event);
}

void TFormMain::HandleChange(int message, long long wParam, long long lParam) {
    // While no base is open, every change is ignored.
    if (!FData.IsConnected()) return;
    switch (message) {
    case WM_JOB_CHANGED:
        if (FMainFrame) FMainFrame->HandleMessage(message, wParam, lParam);
        // The frame updates first; then the day's start and its recorded time are recomputed
        // before the totals are shown.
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
        // Only a tick whose wParam is 1 refreshes the totals; any other tick changes nothing here.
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

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    // The start's first window (this one, or the tray icon) is exposed; it paints while the expose
    // is handled, after this filter, so the rest of the start is queued behind it, twice: behind
    // whatever the other filters queue for the same expose as well.
    if (FStarting && event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed()) {
        // Removed at the first exposure, so FinishStart is queued once per start.
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this, [this] { QMetaObject::invokeMethod(this, &TFormMain::FinishStart, Qt::QueuedConnection); },
            Qt::QueuedConnection);
        // Returning false lets the expose still reach the window, so it paints.
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == statusBar() || std::find(std::begin(FPanels), std::end(FPanels), watched) != std::end(FPanels))) {
        // A double click on the bar or any panel is consumed. It opens the coming events, forced,
        // only while a base is open.
        if (FData.IsConnected()) ShowComingEvents(true);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // FQuitting is set before quit, so a second close while quitting is not asked again. When the
    // user refuses, the event is ignored and the window stays.
    if (FQuitting || ConfirmExit()) {
        FQuitting = true;
        event->accept();
        QApplication::quit();
    } else {
        event->ignore();
    }
}

void TFormMain::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), so it asks the same exit question as the title bar's close
    // button.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    int key = event->key();
    // The frame gets other keys first; QMainWindow sees only the ones the frame does not handle.
    if (FMainFrame && FMainFrame->HandleKey(key)) return;
    QMainWindow::keyPressEvent(event);
}

void TFormMain::showEvent(QShowEvent* event) {
    // The placement is restored once, at the first show; later shows keep the current geometry.
    if (!FPlacementRestored) {
        if (!TWindowPlacement::Restore(this, true, QStringLiteral("TFormMain")) && screen()) {
            // The designed size shows only a few hours of the day: a first start takes most of the screen.
            const QRect available = screen()->availableGeometry();
            // Example: with 1920×1040 available, the window is 1536×832 and centred.
            QRect frame(QPoint(), available.size() * 0.8);
            frame.moveCenter(available.center());
            TWindowPlacement::SetOuterGeometry(this, frame);
        }
        FPlacementRestored = true;
    }
    QMainWindow::showEvent(event);
}
