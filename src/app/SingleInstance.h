#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalSocket;

// One running window per user and program folder. The first window program listens on a local
// socket named for the user and the folder; a later start hands its arguments and working folder
// to it and ends, so there is one tray icon and every reminder pops up once.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class TStart { First, HandedOver, Failed };
    using THandler = std::function<void(const QStringList& arguments, const QString& workingFolder)>;

    // The instance of the program folder `folder` (resolved to its canonical path).
    explicit TSingleInstance(const QString& folder, QObject* parent = nullptr);

    // Hands the arguments to a running window and returns HandedOver once it took them; or,
    // with none running (a socket left by a crashed program included), starts listening and
    // returns First. Of two starts at one moment only one becomes the first. Failed, with the
    // reason in Error(), when neither could be done.
    TStart Start(const QStringList& arguments, const QString& workingFolder);
    // Receives the arguments of later starts; those that came before it was set are handed now.
    void SetHandler(THandler handler);
    QString Error() const { return FError; }
    // The socket's full path: the user's runtime folder (or a private one of the user's in the
    // temporary folder), the user id and a hash of the canonical program folder.
    QString ServerName() const { return FServerName; }

private:
    enum class THandOver { Done, NoneRunning, Failed };
    THandOver HandOver(const QStringList& arguments, const QString& workingFolder);
    bool Listen();
    void Accept();
    void Read(QLocalSocket& socket);
    void Deliver(const QStringList& arguments, const QString& workingFolder);

    QString FServerName;
    QString FError;
    QLocalServer FServer;
    THandler FHandler;
    QList<QPair<QStringList, QString>> FPending;
};
