/*
 * Ties the version check to the open base: decides when a check is due, starts at most one per
 * base and applies its result only to that same base.
 */
#include "app/NewVersionNotice.h"

#include <QUrl>

#include "app/CheckNewVer.h"
#include "model/DmMain.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"

namespace {

const char kBaseProperty[] = "checkedBase";

}  // namespace

bool ShouldCheckNewVersion(TdmMain& data) {
    const TZAROSettings& settings = data.Settings();
    if (!settings.NotifyNewVer && !settings.NotifyNewVerBetta) return false;
    if (settings.NewVersionUrl.isEmpty() || !data.IsConnected()) return false;
    // The stored date is the day of the last successful check, so a strictly later day is needed
    // and a check succeeds at most once a day.
    return TClock::Today() > data.GetCheckUpdateDate();
}

void NewVersionCheckDone(TdmMain& data, const QString& result) {
    // A failure leaves the date alone, so the next start asks again.
    if (result == TCheckNewVer::kFailed) return;
    data.SetCheckUpdateDate(TClock::Today());
    if (!result.isEmpty()) data.Prompt().Inform(QStringLiteral("Доступна новая версия - ") + result);
}

TCheckNewVer* StartNewVersionCheck(TdmMain& data) {
    const QString base = data.DatabasePath();
    for (TCheckNewVer* running : data.findChildren<TCheckNewVer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!running->IsRunning()) continue;
        // A running check is kept only when it belongs to the same base and that base is
        // connected; otherwise it is deleted, and its destructor aborts the reply.
        if (running->property(kBaseProperty).toString() == base && data.IsConnected()) return nullptr;
        delete running;
    }
    if (!ShouldCheckNewVersion(data)) return nullptr;
    const TZAROSettings& settings = data.Settings();
    auto* check = new TCheckNewVer(QUrl(settings.NewVersionUrl), settings.NotifyNewVerBetta, &data);
    check->setProperty(kBaseProperty, base);
    // The connection's context is &data, so the lambda stops being called once the data module is
    // gone.
    QObject::connect(check, &TCheckNewVer::Finished, &data, [&data, check, base](const QString& result) {
        check->deleteLater();
        // The answer belongs to the base the question was asked for.
        if (data.IsConnected() && data.DatabasePath() == base) NewVersionCheckDone(data, result);
    });
    check->Start();
    return check;
}
