#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <utility>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kMagic = 0x5A41524F;  // "ZARO"
constexpr quint32 kVersion = 1;
constexpr char kAccepted = 'A';
constexpr int kConnectMs = 2000;
// A running window that is busy opening a large base answers late, but answers.
constexpr int kAnswerMs = 20000;
constexpr int kLockMs = 30000;

// A folder only this user may enter: owned by the user, a real folder, no rights for others.
bool IsPrivateFolder(const QString& path) {
    struct stat info;
    if (lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// The user's runtime folder, or a private one of the user's in the temporary folder.
QString RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime)) return runtime;
    const QString own = QDir::tempPath() + QStringLiteral("/zaro-") + QString::number(geteuid());
    mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own : QString();
}

QString CanonicalFolder(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

// True when the other end of the connection runs as this user.
bool SameUser(const QLocalSocket& socket) {
    struct ucred peer = {};
    socklen_t length = sizeof peer;
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == geteuid();
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& folder, QObject* parent) : QObject(parent) {
    const QString runtime = RuntimeFolder();
    if (runtime.isEmpty()) return;
    const QByteArray hash = QCryptographicHash::hash(CanonicalFolder(folder).toUtf8(), QCryptographicHash::Sha256);
    FServerName = runtime + QStringLiteral("/zaro-") + QString::number(geteuid()) + QLatin1Char('-') +
                  QString::fromLatin1(hash.toHex().left(16));
    FServer.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&FServer, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
}

TSingleInstance::TStart TSingleInstance::Start(const QStringList& arguments, const QString& workingFolder) {
    if (FServerName.isEmpty()) {
        FError = QStringLiteral("нет личной папки для связи с запущенной программой");
        return TStart::Failed;
    }
    // Connecting and listening under one lock: of two starts at the same moment the second
    // finds the first listening.
    QLockFile lock(FServerName + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockMs)) {
        FError = QStringLiteral("не удалось занять файл %1.lock").arg(FServerName);
        return TStart::Failed;
    }
    switch (HandOver(arguments, workingFolder)) {
    case THandOver::Done:
        return TStart::HandedOver;
    case THandOver::Failed:
        return TStart::Failed;
    case THandOver::NoneRunning:
        break;
    }
    return Listen() ? TStart::First : TStart::Failed;
}

TSingleInstance::THandOver TSingleInstance::HandOver(const QStringList& arguments, const QString& workingFolder) {
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    // A socket file left by a crashed program refuses the connection: nothing runs.
    if (!socket.waitForConnected(kConnectMs)) return THandOver::NoneRunning;
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out << kMagic << kVersion << workingFolder << arguments;
    }
    QDataStream framed(&socket);
    framed << message;
    char answer = 0;
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kAnswerMs)) {
    }
    if (socket.waitForReadyRead(kAnswerMs) && socket.getChar(&answer) && answer == kAccepted) return THandOver::Done;
    // The program ended between the connection and the answer: this start takes its place.
    QLocalSocket again;
    again.connectToServer(FServerName);
    if (!again.waitForConnected(kConnectMs)) return THandOver::NoneRunning;
    FError = QStringLiteral("запущенная программа не отвечает");
    return THandOver::Failed;
}

bool TSingleInstance::Listen() {
    // Reached only when no program answered on the socket: a file there is a crashed one's.
    QLocalServer::removeServer(FServerName);
    if (FServer.listen(FServerName)) return true;
    FError = FServer.errorString();
    return false;
}

void TSingleInstance::Accept() {
    while (QLocalSocket* socket = FServer.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!SameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(*socket); });
        if (socket->bytesAvailable() > 0) Read(*socket);
    }
}

void TSingleInstance::Read(QLocalSocket& socket) {
    QDataStream in(&socket);
    in.startTransaction();
    QByteArray message;
    in >> message;
    if (!in.commitTransaction()) return;
    QDataStream fields(message);
    quint32 magic = 0, version = 0;
    QString workingFolder;
    QStringList arguments;
    fields >> magic >> version >> workingFolder >> arguments;
    if (magic != kMagic || version != kVersion || fields.status() != QDataStream::Ok) {
        socket.abort();
        return;
    }
    socket.putChar(kAccepted);
    socket.flush();
    Deliver(arguments, workingFolder);
}

void TSingleInstance::Deliver(const QStringList& arguments, const QString& workingFolder) {
    if (FHandler) FHandler(arguments, workingFolder);
    else FPending.append({arguments, workingFolder});
}

void TSingleInstance::SetHandler(THandler handler) {
    FHandler = std::move(handler);
    const auto pending = std::exchange(FPending, {});
    for (const auto& [arguments, workingFolder] : pending) Deliver(arguments, workingFolder);
}

// The meta-object code stays in this object: a command that never starts the window links
// neither it nor the network library it needs.
#include "moc_SingleInstance.cpp"
