#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "app/widgets/FormMain.h"
#include "model/DmMain.h"
#include "storage/BaseWatcher.h"
#include "storage/DatabaseError.h"

namespace {

// How often a file base is looked at for other programs' commits, and a server's connection checked.
constexpr int kWatchIntervalMs = 1500;

}  // namespace

void TFormMain::WatchBase() {
    FWatcher = new TBaseWatcher(FData, this);
    FLinkLostLabel = new QLabel(QStringLiteral("Нет связи с сервером базы"), this);
    FLinkLostLabel->setObjectName(QStringLiteral("LinkLost"));
    FLinkLostLabel->hide();
    statusBar()->addPermanentWidget(FLinkLostLabel);
    auto* timer = new QTimer(this);
    timer->setInterval(kWatchIntervalMs);
    connect(timer, &QTimer::timeout, FWatcher, &TBaseWatcher::Check);
    timer->start();
    connect(FWatcher, &TBaseWatcher::Changed, this, &TFormMain::ShowOthersChanges);
    // What is on screen stays while the server is out of reach; the refresh follows its return.
    connect(FWatcher, &TBaseWatcher::LinkChanged, FLinkLostLabel, &QWidget::setVisible);
}

void TFormMain::ShowOthersChanges(const TBaseChanges& changes) {
    if (!FData.IsConnected() || FData.IsLinkLost()) return;
    try {
        if (changes.Touches(QStringLiteral("Reminder")) || changes.Touches(QStringLiteral("Job")))
            FData.LoadDueReminders();
        TBaseWatcher::BroadcastChanges(changes);
        if (changes.Touches(QStringLiteral("Events"))) RefreshEventCounts();
    } catch (const EDatabaseError&) {
        // A base failing meanwhile keeps the last view; the next check tries again.
    }
}

TBaseWatcher* TFormMain::Watcher() const { return FWatcher; }
