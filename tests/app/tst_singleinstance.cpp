// One running window per user and program folder: a later start hands its arguments over, a
// socket left by a crashed program is taken over, simultaneous starts have one winner, and
// another user never reaches the window.
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "app/SingleInstance.h"
#include "support/SecondProgram.h"

namespace {

// What a later start reached, asked from a thread of its own while this one serves.
TSingleInstance::TStart StartInThread(const QString& folder, const QStringList& arguments, const QString& workingFolder) {
    TSingleInstance::TStart result = TSingleInstance::TStart::Failed;
    bool finished = false;
    // Start runs on its own thread so that this thread's event loop stays free to serve the first
    // instance while the later start waits for its answer.
    std::thread later([&] {
        TSingleInstance instance(folder);
        result = instance.Start(arguments, workingFolder);
        finished = true;
    });
    // Processes events every 20 ms for up to 60 seconds; join then waits for the thread whether or
    // not the deadline passed.
    QDeadlineTimer deadline(60000);
    while (!finished && !deadline.hasExpired()) QTest::qWait(20);
    later.join();
    return result;
}

// A socket file as a program killed while listening leaves it: nobody accepts on it.
bool LeaveDeadSocket(const QString& path) {
    // Binds a Unix socket without listening and then closes it: the socket file stays on disk, but
    // connecting to it is refused.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The zeroed address keeps a terminating zero only if the path is shorter than sun_path, so a
    // path of sizeof sun_path bytes or more is rejected.
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path) return false;
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound && QFileInfo::exists(path);
}

// Returns the nine permission bits of the path itself, not of a link target, or -1 when lstat
// fails; callers masking with 077 then get 077 for a missing file, so that case fails their check.
int Mode(const QString& path) {
    struct stat info;
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The worker of the race: one of several programs started at the same moment on one folder. It
// says it is ready, then starts as soon as the go file appears.
int RunRace(const QString& folder, int starts, const QString& go) {
    TSingleInstance instance(folder);
    QTextStream out(stdout);
    // The parent creates the go file only after every worker has printed this line, so all Start
    // calls begin close together.
    out << "ready\n";
    out.flush();
    while (!QFileInfo::exists(go)) usleep(200);
    // Each outcome prints one line for the parent to compare: "handed", "failed <error>", or
    // "first <count>".
    switch (instance.Start({QStringLiteral("--no-splash")}, QDir::currentPath())) {
    case TSingleInstance::TStart::HandedOver:
        out << "handed\n";
        return 0;
    case TSingleInstance::TStart::Failed:
        out << "failed " << instance.Error() << '\n';
        return 1;
    case TSingleInstance::TStart::First:
        break;
    }
    // The first serves until every other start has handed over to it.
    int received = 0;
    // Hand-overs that arrived before this call are expected to reach the handler once it is set,
    // as the second row of laterStartHandsItsArgumentsOver checks.
    instance.SetHandler([&](const QStringList&, const QString&) { ++received; });
    QDeadlineTimer deadline(60000);
    while (received < starts - 1 && !deadline.hasExpired()) QTest::qWait(20);
    out << "first " << received << '\n';
    return received == starts - 1 ? 0 : 1;
}

// The worker run as another user: it gets its own socket and cannot reach the given one.
int RunOtherUser(const QString& folder, const QString& othersSocket) {
    // Takes effective user id 65534, the owner the parent gives this worker's runtime folder; exit
    // code 3 means the switch failed.
    if (seteuid(65534) != 0) return 3;
    QTextStream out(stdout);
    QLocalSocket socket;
    socket.connectToServer(othersSocket);
    // Any line printed by this worker fails the parent, which expects empty output.
    if (socket.waitForConnected(2000)) out << "reached the other user's window\n";
    TSingleInstance instance(folder);
    if (instance.ServerName() == othersSocket) out << "same socket\n";
    if (instance.Start({}, QDir::currentPath()) != TSingleInstance::TStart::First)
        out << "not first: " << instance.Error() << '\n';
    out.flush();
    return 0;
}

// Reads the words after --worker: the first word picks the worker, and an unknown word returns 2.
int RunWorker(const QStringList& arguments) {
    if (arguments.value(0) == QLatin1String("race")) return RunRace(arguments.value(1), arguments.value(2).toInt(), arguments.value(3));
    if (arguments.value(0) == QLatin1String("other-user")) return RunOtherUser(arguments.value(1), arguments.value(2));
    return 2;
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void laterStartHandsItsArgumentsOver_data();
    void laterStartHandsItsArgumentsOver();
    void otherFolderHasItsOwnWindow();
    void socketLeftByACrashIsTakenOver();
    void socketIsTheUsersOnly_data();
    void socketIsTheUsersOnly();
    void simultaneousStartsHaveOneWinner();
    void anotherUserNeverReachesTheWindow();
    void commandsWorkBesideARunningWindow();

private:
    // Replaced by init before every test; dropping the old QTemporaryDir removes the previous
    // runtime folder.
    std::unique_ptr<QTemporaryDir> FRuntime;
};

void TestSingleInstance::init() {
    FRuntime = std::make_unique<QTemporaryDir>();
    // Owner-only access (0700), the mode a private runtime folder has.
    QVERIFY(QFile::setPermissions(FRuntime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Also inherited by every child process started later in the test.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime->path()));
}

void TestSingleInstance::laterStartHandsItsArgumentsOver_data() {
    // True sets the handler before the later start; false sets it only after the hand-over has
    // already returned.
    QTest::addColumn<bool>("handlerFirst");
    QTest::newRow("window ready") << true;
    QTest::newRow("window still coming up") << false;
}

void TestSingleInstance::laterStartHandsItsArgumentsOver() {
    QFETCH(bool, handlerFirst);
    QTemporaryDir folder;
    TSingleInstance first(folder.path());
    QCOMPARE(first.Start({}, QDir::currentPath()), TSingleInstance::TStart::First);
    QList<QPair<QStringList, QString>> received;
    const auto handler = [&](const QStringList& arguments, const QString& workingFolder) {
        received.append({arguments, workingFolder});
    };
    if (handlerFirst) first.SetHandler(handler);
    const QStringList arguments{QStringLiteral("--base"), QStringLiteral("другая база.zaro")};
    // The folder reached through a different spelling is the same folder.
    QCOMPARE(StartInThread(folder.path() + QStringLiteral("/./"), arguments, QStringLiteral("/home/u/Документы")),
             TSingleInstance::TStart::HandedOver);
    // The hand-over completed while no handler was set, so nothing may be delivered until it is
    // set; after that exactly one delivery must follow.
    if (!handlerFirst) {
        QVERIFY(received.isEmpty());
        first.SetHandler(handler);
    }
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received[0].first, arguments);
    QCOMPARE(received[0].second, QStringLiteral("/home/u/Документы"));
}

void TestSingleInstance::otherFolderHasItsOwnWindow() {
    QTemporaryDir one, other;
    TSingleInstance first(one.path());
    QCOMPARE(first.Start({}, QDir::currentPath()), TSingleInstance::TStart::First);
    TSingleInstance second(other.path());
    // Different folders give different socket names, so both instances start as First.
    QVERIFY(second.ServerName() != first.ServerName());
    QCOMPARE(second.Start({}, QDir::currentPath()), TSingleInstance::TStart::First);
}

void TestSingleInstance::socketLeftByACrashIsTakenOver() {
    QTemporaryDir folder;
    // A throwaway instance, never started, only reveals the socket path that belongs to this
    // folder.
    const QString name = TSingleInstance(folder.path()).ServerName();
    QVERIFY(LeaveDeadSocket(name));
    TSingleInstance next(folder.path());
    // The dead socket must not pass for a running window: the new instance takes the name over.
    QCOMPARE(next.Start({}, QDir::currentPath()), TSingleInstance::TStart::First);
    int received = 0;
    next.SetHandler([&](const QStringList&, const QString&) { ++received; });
    // A later start that reaches it shows the taken-over socket is actually listening.
    QCOMPARE(StartInThread(folder.path(), {}, QDir::currentPath()), TSingleInstance::TStart::HandedOver);
    QTRY_COMPARE(received, 1);
}

void TestSingleInstance::socketIsTheUsersOnly_data() {
    QTest::addColumn<int>("runtimeMode");
    QTest::addColumn<bool>("usesRuntime");
    // 0700 keeps the socket in the runtime folder; 0755 or 0777 must move it somewhere else.
    QTest::newRow("private runtime folder") << 0700 << true;
    QTest::newRow("runtime folder others may enter") << 0755 << false;
    QTest::newRow("runtime folder others may write") << 0777 << false;
}

void TestSingleInstance::socketIsTheUsersOnly() {
    QFETCH(int, runtimeMode);
    QFETCH(bool, usesRuntime);
    // Overrides the 0700 set by init for this row.
    QVERIFY(chmod(QFile::encodeName(FRuntime->path()).constData(), mode_t(runtimeMode)) == 0);
    QTemporaryDir folder;
    TSingleInstance instance(folder.path());
    QCOMPARE(instance.Start({}, QDir::currentPath()), TSingleInstance::TStart::First);
    const QString socketFolder = QFileInfo(instance.ServerName()).absolutePath();
    QCOMPARE(socketFolder == FRuntime->path(), usesRuntime);
    // A result of 0 means neither group nor others have any bits on the socket's folder or on the
    // socket itself.
    QCOMPARE(Mode(socketFolder) & 077, 0);
    QCOMPARE(Mode(instance.ServerName()) & 077, 0);
    // With effective user id 1000 the name must begin with "zaro-1000-".
    QVERIFY(QFileInfo(instance.ServerName()).fileName().startsWith(QStringLiteral("zaro-%1-").arg(geteuid())));
}

void TestSingleInstance::simultaneousStartsHaveOneWinner() {
    QTemporaryDir folder;
    constexpr int kStarts = 8;
    const QString go = folder.filePath(QStringLiteral("go"));
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.push_back(StartWorker({QStringLiteral("race"), folder.path(), QString::number(kStarts), go}));
    for (auto& start : starts) {
        while (!start->canReadLine() && start->state() == QProcess::Running) start->waitForReadyRead(1000);
        QCOMPARE(start->readLine(), QByteArray("ready\n"));
    }
    // Creating the empty go file releases every waiting worker at once.
    QFile(go).open(QIODevice::WriteOnly);
    QStringList results;
    for (auto& start : starts) {
        start->waitForFinished(90000);
        results << QString::fromUtf8(start->readAllStandardOutput()).trimmed();
    }
    // Sorted, "first 7" comes before the seven "handed" lines, since 'f' sorts before 'h'.
    results.sort();
    QCOMPARE(results, QStringList{QStringLiteral("first %1").arg(kStarts - 1)} +
                          QStringList(kStarts - 1, QStringLiteral("handed")));
}

void TestSingleInstance::anotherUserNeverReachesTheWindow() {
    // Only root can switch the worker to another user id.
    if (geteuid() != 0) QSKIP("another user is played by root only");
    QTemporaryDir folder;
    // Others may enter and read the program folder, so the other user can build its instance on
    // the same folder.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
    TSingleInstance mine(folder.path());
    QCOMPARE(mine.Start({}, QDir::currentPath()), TSingleInstance::TStart::First);
    int received = 0;
    mine.SetHandler([&](const QStringList&, const QString&) { ++received; });
    // The other user's runtime folder is not root's.
    QTemporaryDir theirs;
    // Gives the other user a runtime folder of its own, owned by it.
    QVERIFY(chown(QFile::encodeName(theirs.path()).constData(), 65534, 65534) == 0);
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), theirs.path());
    other.setProcessEnvironment(environment);
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--worker"), QStringLiteral("other-user"), folder.path(), mine.ServerName()});
    QVERIFY(other.waitForStarted());
    while (other.state() != QProcess::NotRunning) QTest::qWait(20);
    QCOMPARE(other.exitCode(), 0);
    // Empty output means the other user could not connect, got a different socket name, and
    // started as First.
    QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()), QString());
    // Leaves time for a late delivery before checking that none came.
    QTest::qWait(100);
    QCOMPARE(received, 0);
}

void TestSingleInstance::commandsWorkBesideARunningWindow() {
    QTemporaryDir home;
    TSingleInstance window(home.path());
    QCOMPARE(window.Start({}, QDir::currentPath()), TSingleInstance::TStart::First);
    int received = 0;
    window.SetHandler([&](const QStringList&, const QString&) { ++received; });
    QProcess zaro;
    // A command of the real program on the same home must run on its own and never hand its words
    // to the window.
    zaro.start(QStringLiteral(ZARO_BINARY), {QStringLiteral("--home"), home.path(), QStringLiteral("base"),
                                             QStringLiteral("create")});
    while (zaro.state() != QProcess::NotRunning) QTest::qWait(20);
    QCOMPARE(zaro.exitCode(), 0);
    QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("data/qel.zaro"))));
    QCOMPARE(received, 0);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Dispatches before QTest runs, so a worker process never runs the tests; the worker gets the
    // words after the program name and --worker.
    if (argc > 1 && qstrcmp(argv[1], "--worker") == 0) return RunWorker(app.arguments().mid(2));
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
