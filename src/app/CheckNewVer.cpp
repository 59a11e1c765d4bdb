/*
 * Asks a web server for the newest version number while the event loop keeps running, within a
 * time limit and a size limit. Start checks the address, sends the request and connects the
 * reply's signals. OnReadyRead gathers the body, and CheckSize stops early when a declared or
 * received size is too large. OnRedirected lets a redirect proceed only under the address rules.
 * OnReplyFinished judges the body. Every path ends in Finish, which the FDone flag lets act once:
 * it stops the timer, detaches and aborts the reply, frees the buffer and emits the result.
 */
#include "app/CheckNewVer.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include "storage/Schema.h"
#include "storage/TimeHelpers.h"

// "-1" can never match LooksLikeVersion, so a real version number is never mistaken for failure.
const QString TCheckNewVer::kFailed = QStringLiteral("-1");

namespace {

// Only the three numbered parts the program's own version has; anything else is not believed.
bool LooksLikeVersion(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,6}(\\.[0-9]{1,6}){0,2}$"));
    return text.size() <= 20 && pattern.match(text).hasMatch();
}

bool IsNewer(const QString& version) {
    return LooksLikeVersion(version) && CompareVersions(version, kProgramVersion) > 0;
}

bool IsLoopbackHttp(const QUrl& address) {
    if (address.scheme() != QLatin1String("http")) return false;
    const QString host = address.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

}  // namespace

TCheckNewVer::TCheckNewVer(const QUrl& address, bool withBeta, QObject* parent)
    : QObject(parent), FAddress(address), FWithBeta(withBeta) {
    FLimit.setSingleShot(true);
    FLimit.setInterval(kDefaultTimeLimitMs);
    // The single-shot timer bounds the whole check, and its timeout ends it like any other
    // failure.
    connect(&FLimit, &QTimer::timeout, this, [this] { Finish(kFailed); });
}

TCheckNewVer::~TCheckNewVer() {
    if (FReply) {
        // Disconnecting before abort keeps the signals that abort sends from reaching this
        // half-destroyed object.
        FReply->disconnect(this);
        FReply->abort();
    }
}

bool TCheckNewVer::IsAddressAllowed(const QUrl& address) {
    if (!address.isValid() || address.host().isEmpty()) return false;
    return address.scheme() == QLatin1String("https") || IsLoopbackHttp(address);
}

QString TCheckNewVer::JudgeAnswer(const QByteArray& body, bool withBeta) {
    QString text = QString::fromUtf8(body);
    // A leading byte-order mark would stop the first line from matching the version pattern.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString stable = lines.value(0).trimmed();
    if (!LooksLikeVersion(stable)) return kFailed;
    // Worked case with the program at 1.2.0: stable "1.3" gives "1.3"; stable "1.1" gives "-1";
    // stable "1.2.0" with beta "1.3.0" and withBeta gives "1.3.0", and with no second line gives
    // empty; trimmed also drops a "\r".
    const int order = CompareVersions(stable, kProgramVersion);
    if (order < 0) return kFailed;
    if (order > 0) return stable;
    const QString beta = lines.value(1).trimmed();
    return withBeta && IsNewer(beta) ? beta : QString();
}

void TCheckNewVer::SetTimeLimit(int ms) {
    FLimit.setInterval(ms);  // restarts a running timer
}

void TCheckNewVer::Start() {
    if (FStarted) return;
    FStarted = true;
    if (!IsAddressAllowed(FAddress)) {
        // Reported from the event loop like every other result, never from inside Start.
        QTimer::singleShot(0, this, [this] { Finish(kFailed); });
        return;
    }
    QNetworkRequest request(FAddress);
    // With this policy a redirect is followed only after OnRedirected emits redirectAllowed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The transfer timeout is copied once here, so a later SetTimeLimit changes only the timer.
    request.setTransferTimeout(FLimit.interval());
    // Asked for as it is: a compressed answer would be unpacked past our size limit.
    request.setRawHeader("Accept-Encoding", "identity");
    FReply = FManager.get(request);
    // Small pieces, so that the reply's buffer and ours together stay near the limit.
    FReply->setReadBufferSize(kMaxAnswerBytes / 4);
    connect(FReply, &QNetworkReply::readyRead, this, &TCheckNewVer::OnReadyRead);
    connect(FReply, &QNetworkReply::downloadProgress, this, &TCheckNewVer::CheckSize);
    connect(FReply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = FReply->header(QNetworkRequest::ContentLengthHeader);
        // A declared Content-Length over the limit ends the check before any body arrives.
        if (length.isValid()) CheckSize(0, length.toLongLong());
    });
    connect(FReply, &QNetworkReply::redirected, this, &TCheckNewVer::OnRedirected);
    connect(FReply, &QNetworkReply::finished, this, &TCheckNewVer::OnReplyFinished);
    FLimit.start();
}

void TCheckNewVer::OnReadyRead() {
    if (FDone || !FReply) return;
    FPeakHeld = qMax(FPeakHeld, FBody.size() + FReply->bytesAvailable());
    // Reads at most one byte past the limit: with 65530 bytes held it asks for 7, and reaching
    // 65537 proves the answer too long without reading the rest.
    FBody += FReply->read(kMaxAnswerBytes + 1 - FBody.size());
    if (FBody.size() > kMaxAnswerBytes) Finish(kFailed);
}

void TCheckNewVer::CheckSize(qint64 received, qint64 total) {
    if (received > kMaxAnswerBytes || total > kMaxAnswerBytes) Finish(kFailed);
}

void TCheckNewVer::OnRedirected(const QUrl& target) {
    if (FDone || !FReply) return;
    // https targets are always allowed; plain http only from a loopback address to a loopback
    // address, so an https check can never drop to http.
    const bool allowed = target.scheme() == QLatin1String("https") ||
                         (IsLoopbackHttp(target) && IsLoopbackHttp(FAddress));
    if (allowed && IsAddressAllowed(target)) {
        Q_EMIT FReply->redirectAllowed();
        return;
    }
    Finish(kFailed);
}

void TCheckNewVer::OnReplyFinished() {
    if (FDone || !FReply) return;
    // A missing status attribute reads as 0 and fails like any status other than 200.
    const int status = FReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (FReply->error() != QNetworkReply::NoError || status != 200) {
        Finish(kFailed);
        return;
    }
    // Takes the last bytes still waiting in the reply; that read can itself end the check by
    // overflowing, hence the FDone test.
    OnReadyRead();
    if (!FDone) Finish(JudgeAnswer(FBody, FWithBeta));
}

void TCheckNewVer::Finish(const QString& result) {
    if (FDone) return;
    FDone = true;
    FLimit.stop();
    if (FReply) {
        FReply->disconnect(this);
        FReply->abort();
        // deleteLater because Finish may be running inside one of the reply's own signals.
        FReply->deleteLater();
    }
    FBody.clear();
    FBody.squeeze();
    // Emitted after cleanup, so a receiver may delete this object at once.
    Q_EMIT Finished(result);
}

// The meta-object code stays in this object: a command that never starts the window links
// neither it nor the network library it needs.
#include "moc_CheckNewVer.cpp"
