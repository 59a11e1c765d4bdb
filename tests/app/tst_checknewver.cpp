/*
 * Tests the check for a newer program version: how the answer text is judged, which addresses may
 * be fetched, and how a live check reacts to statuses, redirects, oversized, late and held
 * answers. It also tests how StartNewVersionCheck records the day, announces a version once and
 * ties a check to the open base. TVersionServer serves routes set by each test on a real socket
 * and notes every request path, so a test can count the fetches the client made. Before each test
 * the clock is set to a morning of one fixed day, so stored check days can be compared.
 */
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "app/CheckNewVer.h"
#include "app/NewVersionNotice.h"
#include "model/DmMain.h"
#include "storage/Clock.h"
#include "support/TestHome.h"

namespace {

// What the test server does for one path.
struct TRoute {
    // The code written in the status line.
    int Status = 200;
    QByteArray Headers;  // extra header lines, each ending in \r\n
    QByteArray Body;
    // When not 0 the answer is this many 'x' bytes streamed in pieces, and Body is not sent at
    // all.
    qint64 BigSize = 0;  // a body of this many bytes, sent in pieces
    // Without Content-Length the client learns where the body ends only when the server closes the
    // connection.
    bool SendLength = true;
    bool Hold = false;  // the answer waits for Release()
};

// A small HTTP server on the loopback that answers by path and notes what it saw.
class TVersionServer : public QObject {
public:
    // Listens on a port the system picks; qFatal ends the whole test run when that fails.
    TVersionServer() {
        // Also on this machine's other addresses, so a refused plain-http address would really answer.
        if (!FServer.listen(QHostAddress::AnyIPv4)) qFatal("the test server cannot listen");
        // Takes every pending connection, since one signal can stand for more than one.
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = FServer.nextPendingConnection()) Accept(socket);
        });
    }

    // The path must begin with '/', as the server compares it with the path of the request line.
    QString Url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
    }
    // The same server under a plain-http address that is not the loopback; empty without one.
    QString OtherUrl(const QString& path) const {
        // The first non-loopback IPv4 address wins; the tests that need one skip when there is
        // none.
        for (const QHostAddress& address : QNetworkInterface::allAddresses())
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return QStringLiteral("http://%1:%2%3").arg(address.toString()).arg(FServer.serverPort()).arg(path);
        return {};
    }
    // A later route for the same path replaces the earlier one.
    void Route(const QString& path, const TRoute& route) { FRoutes[path.toUtf8()] = route; }
    void Release() {
        // Answers every held request in arrival order; a socket destroyed meanwhile is skipped
        // through its QPointer.
        for (auto& [socket, path] : FHeld)
            if (socket) Answer(socket, path);
        FHeld.clear();
    }

    // The path of each complete request in arrival order, counted before it is answered, held or
    // sent a 404.
    QList<QByteArray> Requests;
    qint64 BigWritten = 0;
    // Set when the connection of a big answer ended before all of its bytes had gone out.
    bool ClosedEarly = false;

private:
    void Accept(QTcpSocket* socket) {
        // Parented to the server, the sockets are destroyed with it at the end of each test.
        socket->setParent(this);
        // A small send buffer, so what went out shows how soon the client hung up.
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request may come in several reads: its bytes gather per socket until the blank
            // line that ends the headers.
            QByteArray& request = FPending[socket];
            request += socket->readAll();
            if (!request.contains("\r\n\r\n")) return;
            // The second word of the request line, e.g. "GET /v HTTP/1.1" gives "/v"; any body of
            // the request is not looked at.
            const QByteArray path = request.split(' ').value(1);
            FPending.remove(socket);
            Requests << path;
            // A held request stays unanswered until Release, which lets a test act while the check
            // is still waiting.
            if (FRoutes.value(path).Hold)
                FHeld.append({socket, path});
            else
                Answer(socket, path);
        });
    }

    void Answer(QTcpSocket* socket, const QByteArray& path) {
        // An unknown path gets status 404 and a short body.
        const TRoute route = FRoutes.value(path, TRoute{404, {}, "not here", 0, true, false});
        const qint64 size = route.BigSize ? route.BigSize : route.Body.size();
        // The reason phrase is arbitrary; "Connection: close" and the disconnect below mark the
        // end of each answer.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.Status) + " X\r\nConnection: close\r\n" +
                          route.Headers;
        if (route.SendLength) head += "Content-Length: " + QByteArray::number(size) + "\r\n";
        socket->write(head + "\r\n");
        // A small body goes in one write; disconnectFromHost closes only after the pending bytes
        // have been sent.
        if (!route.BigSize) {
            socket->write(route.Body);
            socket->disconnectFromHost();
            return;
        }
        // Shared by the lambdas below, which outlive this call.
        auto sent = std::make_shared<qint64>(0);
        auto more = [this, socket, sent, size] {
            // At most about 256 KiB are queued at a time, refilled in 64 KiB pieces on every
            // bytesWritten; a 10 MiB answer is thus 160 pieces, and when the client hangs up, what
            // has gone out is far less than the whole.
            while (*sent < size && socket->bytesToWrite() < 256 * 1024) {
                const qint64 piece = qMin<qint64>(64 * 1024, size - *sent);
                socket->write(QByteArray(piece, 'x'));
                *sent += piece;
            }
            // The connection closes only once every byte has been queued.
            if (*sent == size) socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, more](qint64 written) {
            BigWritten += written;
            more();
        });
        connect(socket, &QTcpSocket::stateChanged, socket, [this, socket, size](QAbstractSocket::SocketState state) {
            // Written plus still queued bytes short of the full size means the connection was
            // dropped, not closed by the server after sending all.
            if (state == QAbstractSocket::UnconnectedState && BigWritten + socket->bytesToWrite() < size)
                ClosedEarly = true;
        });
        connect(socket, &QTcpSocket::errorOccurred, socket, [this, size] {
            // An error such as the client resetting the connection also counts as early when not
            // all was written.
            if (BigWritten < size) ClosedEarly = true;
        });
        more();
    }

    QTcpServer FServer;
    QHash<QByteArray, TRoute> FRoutes;
    QHash<QTcpSocket*, QByteArray> FPending;
    QList<std::pair<QPointer<QTcpSocket>, QByteArray>> FHeld;
};

// Status 200 with the given body and its length.
TRoute Body(const QByteArray& body) {
    TRoute route;
    route.Body = body;
    return route;
}

// Status 302 pointing at the target, with an empty body.
TRoute Redirect(const QString& target) {
    TRoute route;
    route.Status = 302;
    route.Headers = "Location: " + target.toUtf8() + "\r\n";
    return route;
}

// The start of the text the notice shows; the announced version follows it.
const QString kAnnounce = QStringLiteral("Доступна новая версия - ");
// init sets the clock to 9:00 on this day before every test function.
const TDateTime kToday = EncodeDate(2026, 12, 13);

}  // namespace

class TestCheckNewVer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without a proxy, requests to the loopback and to the machine's other address reach the test
    // server directly.
    void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
    void init() { TClock::SetNow(kToday + EncodeTime(9, 0)); }

    void answerJudged_data();
    void answerJudged();
    void addressAllowed_data();
    void addressAllowed();
    void serverAnswer_data();
    void serverAnswer();
    void answerTooLongIsDroppedEarly_data();
    void answerTooLongIsDroppedEarly();

    void resultRecordedAndAnnouncedOnce_data();
    void resultRecordedAndAnnouncedOnce();
    void noAnswerInTimeIsTriedAgain();
    void noticesDecideWhetherToAsk_data();
    void noticesDecideWhetherToAsk();
    void answerForAnotherBaseIsDropped();
    void oneCheckPerBase();
};

// expected is the version to announce, empty when nothing newer is offered and "-1" when the
// answer is unusable; the rows take the running version to be 1.0.0.
void TestCheckNewVer::answerJudged_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("withBeta");
    QTest::addColumn<QString>("expected");
    // The first line is the stable version; only it is read when test versions are off.
    QTest::newRow("same") << QByteArray("1.0.0\r\n") << false << "";
    QTest::newRow("newer, later lines unread") << QByteArray("1.1.0\n<b>x</b>\n") << false << "1.1.0";
    // A byte order mark and blanks around the version are passed over.
    QTest::newRow("blanks and a byte order mark") << QByteArray("\xEF\xBB\xBF  1.0.2 \n") << false << "1.0.2";
    // A version older than the running one makes the answer unusable, not merely nothing to
    // announce.
    QTest::newRow("older") << QByteArray("0.9.0") << false << "-1";
    QTest::newRow("html page") << QByteArray("<!DOCTYPE html><html>1.1.0</html>") << false << "-1";
    QTest::newRow("empty") << QByteArray() << false << "-1";
    QTest::newRow("letters") << QByteArray("1.1.0-rc1") << false << "-1";
    QTest::newRow("too many parts") << QByteArray("1.1.0.0") << false << "-1";
    QTest::newRow("part too long") << QByteArray("1.1234567.0") << false << "-1";
    QTest::newRow("other digits") << QByteArray("\xD9\xA1.\xD9\xA1.\xD9\xA0") << false << "-1";
    QTest::newRow("beta off ignores the second line") << QByteArray("1.0.0\n1.1.0\n") << false << "";
    QTest::newRow("beta announced") << QByteArray("1.0.0\n1.1.0\n") << true << "1.1.0";
    // A newer stable version is announced even when the test version on the second line is higher.
    QTest::newRow("stable wins over beta") << QByteArray("1.0.1\n1.1.0\n") << true << "1.0.1";
    // An unreadable or older second line does not spoil a usable first line.
    QTest::newRow("unreadable beta ignored") << QByteArray("1.0.0\nsoon\n") << true << "";
    QTest::newRow("older beta ignored") << QByteArray("1.0.0\n0.9.9") << true << "";
}

void TestCheckNewVer::answerJudged() {
    QFETCH(QByteArray, body);
    QFETCH(bool, withBeta);
    QFETCH(QString, expected);
    // JudgeAnswer is static, so these rows need no network.
    QCOMPARE(TCheckNewVer::JudgeAnswer(body, withBeta), expected);
}

// https may go to any host; plain http only to the loopback by address or to localhost; other
// schemes and a missing host are refused.
void TestCheckNewVer::addressAllowed_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://zaro-organizer.ru/files/zarover.txt" << true;
    QTest::newRow("http elsewhere") << "http://zaro-organizer.ru/files/zarover.txt" << false;
    QTest::newRow("http loopback") << "http://127.0.0.1:8080/v.txt" << true;
    QTest::newRow("http loopback v6") << "http://[::1]/v.txt" << true;
    QTest::newRow("http localhost") << "http://localhost/v.txt" << true;
    // A host name merely starting with localhost is not the loopback.
    QTest::newRow("localhost lookalike") << "http://localhost.example.com/v.txt" << false;
    QTest::newRow("other scheme") << "ftp://127.0.0.1/v.txt" << false;
    QTest::newRow("file") << "file:///etc/hostname" << false;
    QTest::newRow("no host") << "https:///v.txt" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCheckNewVer::addressAllowed() {
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    QCOMPARE(TCheckNewVer::IsAddressAllowed(QUrl(address)), allowed);
}

// requests is how many requests the server saw; 0 means the check ended without connecting.
void TestCheckNewVer::serverAnswer_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("requests");
    QTest::newRow("newer") << "/newer" << "1.1.0" << 1;
    QTest::newRow("same") << "/same" << "" << 1;
    // An error status makes the answer unusable even with a version in its body.
    QTest::newRow("status 404") << "/missing" << "-1" << 1;
    QTest::newRow("status 500 with a version") << "/broken" << "-1" << 1;
    // A redirect that stays on the loopback is followed: two requests, answered by the target.
    QTest::newRow("redirect on the loopback") << "/moved" << "1.1.0" << 2;
    // A redirect to a plain-http address elsewhere is not followed, so the server sees only the
    // first request.
    QTest::newRow("redirect to plain http elsewhere") << "/to-http" << "-1" << 1;
    QTest::newRow("redirect to another scheme") << "/to-ftp" << "-1" << 1;
    QTest::newRow("redirect to a file") << "/to-file" << "-1" << 1;
    QTest::newRow("address refused") << "refused" << "-1" << 0;
}

void TestCheckNewVer::serverAnswer() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(int, requests);
    TVersionServer server;
    server.Route("/newer", Body("1.1.0\n"));
    server.Route("/same", Body("1.0.0\n"));
    TRoute broken = Body("1.1.0\n");
    broken.Status = 500;
    server.Route("/broken", broken);
    // Every route is set for each row, though a row fetches only its own path.
    server.Route("/moved", Redirect(server.Url("/newer")));
    server.Route("/to-http", Redirect(server.OtherUrl("/newer")));
    server.Route("/to-ftp", Redirect(QStringLiteral("ftp://127.0.0.1:%1/newer").arg(QUrl(server.Url("/")).port())));
    server.Route("/to-file", Redirect("file:///etc/hostname"));
    // Both rows need an address besides the loopback, to show that a plain-http address elsewhere
    // is refused though it would answer.
    if ((path == "refused" || path == "/to-http") && server.OtherUrl("/").isEmpty())
        QSKIP("this machine has no address besides the loopback");
    // "refused" aims the check straight at the other address.
    const QUrl address(path == "refused" ? server.OtherUrl("/newer") : server.Url(path));

    TCheckNewVer check(address, false);
    QSignalSpy finished(&check, &TCheckNewVer::Finished);
    check.Start();
    // Finished is not emitted from inside Start, not even for a refused address.
    QVERIFY(finished.isEmpty());
    // Polls with the event loop running, for at most 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(finished.at(0).at(0).toString(), expected);
    QCOMPARE(server.Requests.size(), requests);
    // A finished check no longer runs.
    QVERIFY(!check.IsRunning());
}

// The oversized answer must be dropped both when its length is announced and when it is not.
void TestCheckNewVer::answerTooLongIsDroppedEarly_data() {
    QTest::addColumn<bool>("sendLength");
    QTest::newRow("length announced") << true;
    QTest::newRow("length unknown") << false;
}

void TestCheckNewVer::answerTooLongIsDroppedEarly() {
    QFETCH(bool, sendLength);
    // 10 MiB, far above what the check keeps.
    const qint64 size = 10 * 1024 * 1024;
    TVersionServer server;
    TRoute big;
    big.Body = "1.1.0\n";
    big.BigSize = size;
    big.SendLength = sendLength;
    server.Route("/big", big);
    TCheckNewVer check(QUrl(server.Url("/big")), false);
    QSignalSpy finished(&check, &TCheckNewVer::Finished);
    check.Start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("-1"));
    // The check never held more than kMaxAnswerBytes plus 32 KiB of slack, so it stopped reading
    // soon.
    QVERIFY2(check.PeakBytesHeld() <= TCheckNewVer::kMaxAnswerBytes + 32 * 1024,
             qPrintable(QString::number(check.PeakBytesHeld())));
    // The client hung up before the server had sent the whole body.
    QTRY_VERIFY_WITH_TIMEOUT(server.ClosedEarly, 20000);
    QVERIFY2(server.BigWritten < size, qPrintable(QString::number(server.BigWritten)));
}

// shown holds the texts the prompt received; recorded says whether the check day was stored.
void TestCheckNewVer::resultRecordedAndAnnouncedOnce_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("recorded");
    // The same version is recorded without a notice; an older version or an HTML page is not
    // recorded, so the check is due again.
    QTest::newRow("same version") << QByteArray("1.0.0\n") << QStringList() << true;
    QTest::newRow("newer version") << QByteArray("1.1.0\n") << QStringList{QString(kAnnounce + "1.1.0")} << true;
    QTest::newRow("older version") << QByteArray("0.9.0\n") << QStringList() << false;
    QTest::newRow("html page") << QByteArray("<html><body>1.1.0</body></html>") << QStringList() << false;
}

void TestCheckNewVer::resultRecordedAndAnnouncedOnce() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, shown);
    QFETCH(bool, recorded);
    TVersionServer server;
    server.Route("/v", Body(body));
    TTestHome home;
    TdmMain& data = home.Data();
    data.Settings().NewVersionUrl = server.Url("/v");
    // The last check was yesterday, so one is due.
    data.SetCheckUpdateDate(kToday - 1);

    // StartNewVersionCheck gives the started check, or null when it starts none.
    TCheckNewVer* check = StartNewVersionCheck(data);
    QVERIFY(check);
    QSignalSpy finished(check, &TCheckNewVer::Finished);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(home.Prompt.All, shown);
    QCOMPARE(data.GetCheckUpdateDate(), recorded ? kToday : kToday - 1);

    // The base opened again the same day: asked again only after a failed check.
    home.Reopen();
    QCOMPARE(ShouldCheckNewVersion(data), !recorded);
    check = StartNewVersionCheck(data);
    QCOMPARE(check != nullptr, !recorded);
    if (check) {
        // The second check is waited on until it destroys itself, so its end is known to bring no
        // second notice.
        QSignalSpy gone(check, &QObject::destroyed);
        QTRY_COMPARE_WITH_TIMEOUT(gone.size(), 1, 20000);
    }
    QCOMPARE(home.Prompt.All, shown);
    // A recorded day prevents the second fetch: 1 request, else 2.
    QCOMPARE(server.Requests.size(), recorded ? 1 : 2);

    // The next day asks again.
    TClock::SetNow(kToday + 1 + EncodeTime(9, 0));
    // A recorded day makes a check due again on the next day.
    QVERIFY(ShouldCheckNewVersion(data));
}

// The held route is never answered within the time limit.
void TestCheckNewVer::noAnswerInTimeIsTriedAgain() {
    TVersionServer server;
    TRoute silent = Body("1.1.0\n");
    silent.Hold = true;
    server.Route("/silent", silent);
    TTestHome home;
    TdmMain& data = home.Data();
    data.Settings().NewVersionUrl = server.Url("/silent");

    TCheckNewVer* check = StartNewVersionCheck(data);
    QVERIFY(check);
    // Shortens the wait to 300 ms on a check that has already started.
    check->SetTimeLimit(300);
    QSignalSpy finished(check, &TCheckNewVer::Finished);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("-1"));
    server.Release();  // too late: the answer is no longer listened to
    // Nothing is recorded after a timeout, and nothing is shown.
    QCOMPARE(data.GetCheckUpdateDate(), 0.0);
    QVERIFY(home.Prompt.All.isEmpty());

    home.Reopen();
    QVERIFY(ShouldCheckNewVersion(data));
    QVERIFY(StartNewVersionCheck(data));
    // After reopening, the check is due again and reaches the server a second time.
    QTRY_COMPARE_WITH_TIMEOUT(server.Requests.size(), 2, 20000);
}

// A check is asked for when either notice is on and an address is set.
void TestCheckNewVer::noticesDecideWhetherToAsk_data() {
    QTest::addColumn<bool>("notify");
    QTest::addColumn<bool>("beta");
    QTest::addColumn<bool>("withAddress");
    QTest::newRow("both off") << false << false << true;
    QTest::newRow("versions") << true << false << true;
    QTest::newRow("test versions") << false << true << true;
    QTest::newRow("no address") << true << true << false;
}

void TestCheckNewVer::noticesDecideWhetherToAsk() {
    QFETCH(bool, notify);
    QFETCH(bool, beta);
    QFETCH(bool, withAddress);
    TVersionServer server;
    server.Route("/v", Body("1.0.0\n"));
    TTestHome home;
    TdmMain& data = home.Data();
    data.Settings().NewVersionUrl = withAddress ? server.Url("/v") : QString();
    data.Settings().NotifyNewVer = notify;
    data.Settings().NotifyNewVerBetta = beta;
    const bool asks = (notify || beta) && withAddress;

    QCOMPARE(ShouldCheckNewVersion(data), asks);
    TCheckNewVer* check = StartNewVersionCheck(data);
    QCOMPARE(check != nullptr, asks);
    // A started check is a child of the data module; none is made when it does not ask.
    QCOMPARE(data.findChildren<TCheckNewVer*>().size(), asks ? 1 : 0);
    if (asks) QTRY_COMPARE_WITH_TIMEOUT(data.GetCheckUpdateDate(), kToday, 20000);
    QCOMPARE(server.Requests.size(), asks ? 1 : 0);
}

// A base is opened in place of the first while its check waits for the held answer.
void TestCheckNewVer::answerForAnotherBaseIsDropped() {
    TVersionServer server;
    TRoute held = Body("1.1.0\n");
    held.Hold = true;
    server.Route("/v", held);
    TTestHome home;
    TdmMain& data = home.Data();
    data.Settings().NewVersionUrl = server.Url("/v");
    const QString first = data.DatabasePath();

    TCheckNewVer* check = StartNewVersionCheck(data);
    QVERIFY(check);
    QSignalSpy finished(check, &TCheckNewVer::Finished);
    QTRY_COMPARE_WITH_TIMEOUT(server.Requests.size(), 1, 20000);
    QVERIFY(data.OpenDatabaseFile(home.CreateBase(QStringLiteral("data/other.zaro"))));
    server.Release();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    // The check itself still finishes with the version it read.
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("1.1.0"));
    QVERIFY(home.Prompt.All.isEmpty());
    // Neither a notice nor a check day goes to the base now open.
    QCOMPARE(data.GetCheckUpdateDate(), 0.0);
    QVERIFY(data.OpenDatabaseFile(first));
    // Opened again, the first base has no check day either.
    QCOMPARE(data.GetCheckUpdateDate(), 0.0);
}

// While a check for a base runs, opening the same base again starts no second one; the running one
// still announces and records.
void TestCheckNewVer::oneCheckPerBase() {
    TVersionServer server;
    TRoute held = Body("1.1.0\n");
    held.Hold = true;
    server.Route("/v", held);
    TTestHome home;
    TdmMain& data = home.Data();
    data.Settings().NewVersionUrl = server.Url("/v");

    TCheckNewVer* check = StartNewVersionCheck(data);
    QVERIFY(check);
    QTRY_COMPARE_WITH_TIMEOUT(server.Requests.size(), 1, 20000);
    home.Reopen();  // the same base again, e.g. after compacting it
    QVERIFY(!StartNewVersionCheck(data));
    server.Release();
    QTRY_COMPARE_WITH_TIMEOUT(home.Prompt.All, QStringList{QString(kAnnounce + "1.1.0")}, 20000);
    QCOMPARE(server.Requests.size(), 1);
    QCOMPARE(data.GetCheckUpdateDate(), kToday);
}

// Runs with a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestCheckNewVer)
#include "tst_checknewver.moc"
