#include "app/widgets/FormMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <memory>
#include <utility>

#include "app/NewVersionNotice.h"
#include "model/DmMain.h"
#include "reminders/EventAnnouncement.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"

namespace {

// How long a start waits for its window's first paint before it sets the reminders going anyway.
constexpr int kFirstPaintWaitMs = 2000;

}  // namespace

void TFormMain::OpenBase(bool interactive) {
    FinishBackups();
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
    if (!FStarting) StartBaseWork();
}

void TFormMain::StartBaseWork() {
    FData.StartReminderTimer(60000);
    if (FAutoBackup.DueAtOpen()) StartBackup();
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

void TFormMain::Start(bool minimized) {
    FStarting = true;
    QCoreApplication::instance()->installEventFilter(this);
    if (minimized) StartMinimized();
    else show();
    OpenBase(false);
    // A start to the tray before the desktop has one paints nothing; nor may a desktop that holds
    // the window back: the reminders are not kept waiting for long.
    const bool painting = !minimized || QSystemTrayIcon::isSystemTrayAvailable();
    QTimer::singleShot(painting ? kFirstPaintWaitMs : 0, this, &TFormMain::FinishStart);
}

void TFormMain::FinishStart() {
    if (!std::exchange(FStarting, false)) return;
    QCoreApplication::instance()->removeEventFilter(this);
    if (FData.IsConnected()) StartBaseWork();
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

void TFormMain::StartBackup() {
    if (FBackupThread) return;
    auto failure = std::make_shared<QString>();
    const TBaseBackup backup = FAutoBackup.Backup();
    const TBackupKeeping keeping = FData.Settings().BackupKeeping;
    const QDateTime now = DaysToDateTime(TClock::Now());
    FBackupThread = QThread::create([=] { *failure = TAutoBackup::TakeAndPrune(backup, keeping, now); });
    QThread* thread = FBackupThread;
    connect(thread, &QThread::finished, this, [this, thread, failure] {
        if (FBackupThread != thread) return;
        FBackupThread = nullptr;
        thread->deleteLater();
        if (!failure->isEmpty()) statusBar()->showMessage(QStringLiteral("Резервная копия не сделана: ") + *failure);
    });
    FBackupThread->start(QThread::LowPriority);
}

void TFormMain::WaitForBackup() {
    if (!FBackupThread) return;
    FBackupThread->wait();
    delete FBackupThread;
    FBackupThread = nullptr;
}

void TFormMain::FinishBackups() {
    WaitForBackup();
    if (!FAutoBackup.DueAtExit()) return;
    const QString failure =
        TAutoBackup::TakeAndPrune(FAutoBackup.Backup(), FData.Settings().BackupKeeping, DaysToDateTime(TClock::Now()));
    if (!failure.isEmpty()) QTextStream(stderr) << QStringLiteral("Резервная копия не сделана: ") << failure << Qt::endl;
}
