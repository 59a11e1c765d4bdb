// The install rules: installed under a temporary DESTDIR, the programs start from there with a
// clean environment and find their reader of old bases and their window program.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/Schema.h"

namespace {

struct TOutput {
    int Code = -1;
    QString Out;
    QString Err;
};

// env -i: nothing of the test's environment reaches the program.
TOutput RunClean(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment());
    process.start(program, arguments);
    TOutput output;
    if (!process.waitForFinished(60000)) return output;
    output.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    output.Out = QString::fromUtf8(process.readAllStandardOutput());
    output.Err = QString::fromUtf8(process.readAllStandardError());
    return output;
}

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void installsEveryFileInItsPlace();
    void installedProgramsRunWithACleanEnvironment();
    void installedCommandFindsTheOldBaseReader();
    void installedFileTypeKnowsABaseByNameAndContent();

private:
    QTemporaryDir FRoot;
    QString FPrefix;
};

void TestInstall::initTestCase() {
    QVERIFY(FRoot.isValid());
    FPrefix = FRoot.path() + QStringLiteral("/usr");
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), FRoot.path());
    install.setProcessEnvironment(environment);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(CMAKE_COMMAND), {"--install", QStringLiteral(ZARO_BUILD_DIR), "--prefix", "/usr"});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
}

void TestInstall::installsEveryFileInItsPlace() {
    QStringList files;
    QDirIterator it(FPrefix, QDir::Files | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next().mid(FPrefix.size() + 1);
    const QStringList expected{
        "bin/zaro",
        "bin/zaro-gui",
        "libexec/zaro/zaro-mdbread",
        "share/applications/ru.zaro_organizer.ZARO.desktop",
        "share/metainfo/ru.zaro_organizer.ZARO.metainfo.xml",
        "share/mime/packages/ru.zaro_organizer.ZARO.xml",
        "share/icons/hicolor/scalable/apps/ru.zaro_organizer.ZARO.svg",
        "share/icons/hicolor/scalable/mimetypes/application-x-zaro-base.svg",
        "share/icons/hicolor/16x16/apps/ru.zaro_organizer.ZARO.png",
        "share/icons/hicolor/256x256/apps/ru.zaro_organizer.ZARO.png",
        "share/man/man1/zaro.1.gz",
        "share/man/man1/zaro-gui.1.gz",
        "share/bash-completion/completions/zaro",
        "share/zsh/vendor-completions/_zaro",
        "share/doc/zaro/copyright",
        "share/doc/zaro/changelog.gz",
    };
    for (const QString& file : expected) QVERIFY2(files.contains(file), qPrintable(file));
    // The reader is no command of its own.
    QVERIFY(!files.contains(QStringLiteral("bin/zaro-mdbread")));
    QCOMPARE(QFileInfo(FPrefix + QStringLiteral("/share/man/man1/zaro-gui.1.gz")).symLinkTarget(),
             FPrefix + QStringLiteral("/share/man/man1/zaro.1.gz"));
    QCOMPARE(QFileInfo(FPrefix + QStringLiteral("/share/bash-completion/completions/zaro-gui")).symLinkTarget(),
             FPrefix + QStringLiteral("/share/bash-completion/completions/zaro"));
}

void TestInstall::installedProgramsRunWithACleanEnvironment() {
    for (const QString& program : {QStringLiteral("zaro"), QStringLiteral("zaro-gui")}) {
        const TOutput version = RunClean(FPrefix + QStringLiteral("/bin/") + program, {"--version"});
        QCOMPARE(version.Code, 0);
        QCOMPARE(version.Out, QStringLiteral("ZARO ") + kProgramVersion + QLatin1Char('\n'));
    }
    const QString home = FRoot.path() + QStringLiteral("/home");
    const QString zaro = FPrefix + QStringLiteral("/bin/zaro");
    const TOutput created = RunClean(zaro, {"--home", home, "base", "create", "--demo"});
    QVERIFY2(created.Code == 0, qPrintable(created.Err));
    QVERIFY(QFile::exists(home + QStringLiteral("/data/qel.zaro")));
    const TOutput day = RunClean(zaro, {"--home", home, "jobs", "--from", "today", "--to", "today", "--json"});
    QVERIFY2(day.Code == 0, qPrintable(day.Err));
    QVERIFY(day.Out.startsWith(QLatin1Char('[')));
    // Without a command `zaro` hands over to the installed window program, which (with no display
    // here) says so and ends, leaving no core file behind, rather than `zaro` failing to find it.
    const TOutput window = RunClean(QStringLiteral("/bin/sh"), {"-c", "ulimit -c 0; exec \"$0\" --home \"$1\"", zaro, home});
    QVERIFY2(!window.Err.contains(QStringLiteral("нет файла")), qPrintable(window.Err));
    QVERIFY2(window.Err.contains(QStringLiteral("графический сеанс")), qPrintable(window.Err));
    QCOMPARE(window.Code, 1);
}

void TestInstall::installedCommandFindsTheOldBaseReader() {
    const QString sample = qEnvironmentVariable("ZARO_TESTDATA") + QStringLiteral("/mdb/nwind.mdb");
    if (!QFile::exists(sample)) QSKIP("the sample old base is not here");
    const QString copy = FRoot.path() + QStringLiteral("/nwind.mdb");
    QVERIFY(QFile::copy(sample, copy));
    const TOutput imported =
        RunClean(FPrefix + QStringLiteral("/bin/zaro"), {"--home", FRoot.path() + QStringLiteral("/importhome"), "base", "import", copy});
    // The sample is no base of this program: the reader read its tables, and the import refuses it
    // for what they are, not for a reader that is missing.
    QCOMPARE(imported.Err, QStringLiteral("Файл повреждён или не является базой ZARO: nwind.mdb\n"
                                          "(в нём нет ни одной таблицы базы ZARO)\n"));
    QCOMPARE(imported.Code, 1);
}

void TestInstall::installedFileTypeKnowsABaseByNameAndContent() {
    // The installed definitions beside the system's, compiled as the package system does after an
    // install, and read by Qt as the desktop reads them; nothing in this test program has asked
    // for a file type before.
    const QString compile = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (compile.isEmpty()) QSKIP("update-mime-database (shared-mime-info) is not installed");
    QProcess update;
    update.start(compile, {FPrefix + QStringLiteral("/share/mime")});
    QVERIFY(update.waitForFinished(60000));
    QCOMPARE(update.exitCode(), 0);
    qputenv("XDG_DATA_DIRS", (FPrefix + QStringLiteral("/share:/usr/share")).toLocal8Bit());
    const QString home = FRoot.path() + QStringLiteral("/mimehome");
    const QString renamed = FRoot.path() + QStringLiteral("/base-under-another-name.db");
    const TOutput created = RunClean(FPrefix + QStringLiteral("/bin/zaro"), {"--home", home, "--base", renamed, "base", "create"});
    QVERIFY2(created.Code == 0, qPrintable(created.Err));
    const QString other = FRoot.path() + QStringLiteral("/other.sqlite");
    QProcess sqlite;
    sqlite.start(QStringLiteral("sh"), {"-c", "printf 'SQLite format 3\\000' > \"$0\"; head -c 200 /dev/zero >> \"$0\"", other});
    QVERIFY(sqlite.waitForFinished());
    QFile named(FRoot.path() + QStringLiteral("/Планы.zaro"));
    QVERIFY(named.open(QIODevice::WriteOnly));
    named.close();

    const QMimeDatabase types;
    QCOMPARE(types.mimeTypeForFile(named.fileName(), QMimeDatabase::MatchExtension).name(),
             QStringLiteral("application/x-zaro-base"));
    QVERIFY(types.mimeTypeForName(QStringLiteral("application/x-zaro-base")).inherits(QStringLiteral("application/vnd.sqlite3")));
    // By content, as the file managers built on GIO see it (Qt's own reader takes the first
    // matching rule of each folder, so the system's plain SQLite rule wins there).
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) QSKIP("gio (libglib2.0-bin) is not installed");
    auto contentType = [&](const QString& path) {
        QProcess info;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), FPrefix + QStringLiteral("/share:/usr/share"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), FRoot.path() + QStringLiteral("/nothing"));
        info.setProcessEnvironment(environment);
        info.start(gio, {"info", "-a", "standard::content-type", path});
        info.waitForFinished(30000);
        return QString::fromUtf8(info.readAllStandardOutput()).section(QStringLiteral("content-type: "), 1).trimmed();
    };
    QCOMPARE(contentType(renamed), QStringLiteral("application/x-zaro-base"));
    QCOMPARE(contentType(other), QStringLiteral("application/vnd.sqlite3"));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
