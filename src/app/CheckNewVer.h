#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

// Asks the product's web server for the newest version number, without blocking the caller: the
// request runs in the event loop and Finished() brings the result exactly once:
//   "-1"       the check failed (no answer in time, an error, a status other than 200, an answer
//              too long or not naming a version, or a version older than this program);
//   empty      this program is the newest version;
//   otherwise  the newer version number, checked to be digits and dots only.
// Only https is spoken, plain http only with this machine itself (a loopback host); redirects
// obey the same rule. At most kMaxAnswerBytes of the answer are ever held.
class TCheckNewVer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024;
    static constexpr int kDefaultTimeLimitMs = 30000;
    static const QString kFailed;

    // withBeta: the second line of the version file names the newest test version, which is
    // announced too when the first line is not newer than this program.
    TCheckNewVer(const QUrl& address, bool withBeta, QObject* parent = nullptr);
    ~TCheckNewVer() override;

    void Start();
    // The limit for the whole check; changing it while the check runs counts from now.
    void SetTimeLimit(int ms);
    bool IsRunning() const { return FStarted && !FDone; }
    // The most answer bytes this object and its reply held at any one time.
    qint64 PeakBytesHeld() const { return FPeakHeld; }

    static bool IsAddressAllowed(const QUrl& address);
    // The result for a version file that came with status 200.
    static QString JudgeAnswer(const QByteArray& body, bool withBeta);

Q_SIGNALS:
    void Finished(const QString& result);

private:
    void OnReadyRead();
    void OnRedirected(const QUrl& target);
    void OnReplyFinished();
    void CheckSize(qint64 received, qint64 total);
    void Finish(const QString& result);

    QUrl FAddress;
    bool FWithBeta = false;
    bool FStarted = false;
    bool FDone = false;
    QNetworkAccessManager FManager;
    QPointer<QNetworkReply> FReply;
    QTimer FLimit;
    QByteArray FBody;
    qint64 FPeakHeld = 0;
};
