// The Debian package made by cpack from this build: its files, its dependencies as dpkg-shlibdeps
// computes them, its maintainer scripts, and lintian's verdict; and the desktop entry and AppStream
// description it carries, through their validators.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/Schema.h"

namespace {

// Result of one tool run with stdout and stderr merged into Out; Code stays -1 when the tool timed
// out or crashed, which fails every check for 0.
struct TOutput {
    int Code = -1;
    QString Out;
};

TOutput Run(const QString& program, const QStringList& arguments, int timeoutMs = 120000) {
    QProcess process;
    // The channels are merged so that validator messages on either stream land in Out, where the
    // tests look for them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TOutput output;
    // On timeout the function returns at once with Code -1 and empty output.
    if (!process.waitForFinished(timeoutMs)) return output;
    output.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    output.Out = QString::fromUtf8(process.readAll());
    return output;
}

// Returns an empty string when the tool is not on PATH, and the tests use that to decide whether
// to skip.
QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// Validated files are read from the source tree's data folder, so the validators check them even
// when no package gets built.
QString Data(const QString& name) { return QStringLiteral(ZARO_SOURCE_DIR "/data/") + name; }

}  // namespace

class TestPackage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void desktopEntryIsValid();
    void appStreamDescriptionIsValid();
    void packageIsBuilt();
    void packageHoldsTheProgramAndItsDesktopFiles();
    void dependenciesAreComputedFromTheProgramsAndNameWhatTheyLoad();
    void removingLeavesTheUsersDataAlone();
    void lintianFindsNoError();

private:
    // FPackage stays empty unless packageIsBuilt found the .deb, and the later slots skip on that,
    // so they rely on the slots running in declaration order.
    QTemporaryDir FFolder;
    QString FPackage;
};

void TestPackage::desktopEntryIsValid() {
    if (Tool("desktop-file-validate").isEmpty()) QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
    const TOutput result = Run(Tool("desktop-file-validate"), {Data(QStringLiteral("ru.zaro_organizer.ZARO.desktop"))});
    QCOMPARE(result.Out, QString());
    QCOMPARE(result.Code, 0);
}

void TestPackage::appStreamDescriptionIsValid() {
    if (Tool("appstreamcli").isEmpty()) QSKIP("appstreamcli (appstream) is not installed");
    const TOutput result =
        Run(Tool("appstreamcli"), {"validate", "--no-net", Data(QStringLiteral("ru.zaro_organizer.ZARO.metainfo.xml"))});
    QVERIFY2(result.Code == 0, qPrintable(result.Out));
    // Infos, warnings and errors alike: only the pedantic remark on the capitals of the id may stay.
    const QStringList remarks = result.Out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^[IWE]: ")));
    QVERIFY2(remarks.isEmpty(), qPrintable(result.Out));
    // The newest release it names is this program's version.
    QVERIFY(Run(QStringLiteral("grep"), {"-m1", "<release ", Data(QStringLiteral("ru.zaro_organizer.ZARO.metainfo.xml"))})
                .Out.contains(QStringLiteral("version=\"") + kProgramVersion + QLatin1Char('"')));
}

void TestPackage::packageIsBuilt() {
    if (Tool("dpkg-deb").isEmpty() || Tool("dpkg-shlibdeps").isEmpty()) QSKIP("dpkg-dev is not installed");
    QVERIFY(FFolder.isValid());
    // cpack gets up to 300 seconds instead of the two-minute default, and its output is kept for
    // the failure message.
    const TOutput cpack = Run(QStringLiteral(CPACK_COMMAND),
                              {"--config", QStringLiteral(ZARO_BUILD_DIR "/CPackConfig.cmake"), "-B", FFolder.path()}, 300000);
    QVERIFY2(cpack.Code == 0, qPrintable(cpack.Out));
    // The expected name joins the package name, the version and amd64; for a version 1.2 it would
    // be zaro_1.2_amd64.deb. If it is missing, the folder's listing is shown.
    FPackage = FFolder.filePath(QStringLiteral("zaro_%1_amd64.deb").arg(kProgramVersion));
    QVERIFY2(QFile::exists(FPackage), qPrintable(QDir(FFolder.path()).entryList().join(QLatin1Char(' '))));
}

void TestPackage::packageHoldsTheProgramAndItsDesktopFiles() {
    if (FPackage.isEmpty()) QSKIP("no package was built");
    const TOutput contents = Run(Tool("dpkg-deb"), {"-c", FPackage});
    QCOMPARE(contents.Code, 0);
    // Each path must appear in the dpkg-deb -c listing either as a whole entry ending its line or
    // as a link entry followed by an arrow.
    for (const char* path : {"./usr/bin/zaro", "./usr/bin/zaro-gui", "./usr/libexec/zaro/zaro-mdbread",
                             "./usr/share/applications/ru.zaro_organizer.ZARO.desktop",
                             "./usr/share/metainfo/ru.zaro_organizer.ZARO.metainfo.xml",
                             "./usr/share/mime/packages/ru.zaro_organizer.ZARO.xml",
                             "./usr/share/icons/hicolor/scalable/apps/ru.zaro_organizer.ZARO.svg",
                             "./usr/share/icons/hicolor/48x48/apps/ru.zaro_organizer.ZARO.png",
                             "./usr/share/man/man1/zaro.1.gz", "./usr/share/bash-completion/completions/zaro",
                             "./usr/share/zsh/vendor-completions/_zaro",
                             "./usr/share/doc/zaro/copyright"})
        QVERIFY2(contents.Out.contains(QLatin1Char(' ') + QLatin1String(path) + QLatin1Char('\n')) ||
                     contents.Out.contains(QLatin1Char(' ') + QLatin1String(path) + QLatin1String(" -> ")),
                 path);
    // Everything belongs to root, and nothing lies outside /usr.
    for (const QString& line : contents.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Each line of dpkg-deb -c shows owner and group, so every entry must read root/root.
        QVERIFY2(line.contains(QStringLiteral(" root/root ")), qPrintable(line));
        // The only entry allowed outside ./usr/ is the package's root directory ./ itself.
        QVERIFY2(line.contains(QStringLiteral(" ./usr/")) || line.endsWith(QStringLiteral(" ./")), qPrintable(line));
    }
    // The programs are stripped.
    if (Tool("file").isEmpty()) QSKIP("file is not installed");
    QTemporaryDir unpacked;
    QCOMPARE(Run(Tool("dpkg-deb"), {"-x", FPackage, unpacked.path()}).Code, 0);
    // file reports ", stripped" for binaries without a symbol table, and each of the three
    // executables must say so.
    for (const char* program : {"usr/bin/zaro", "usr/bin/zaro-gui", "usr/libexec/zaro/zaro-mdbread"}) {
        const TOutput kind = Run(Tool("file"), {unpacked.filePath(QString::fromLatin1(program))});
        QVERIFY2(kind.Out.contains(QStringLiteral(", stripped")), qPrintable(kind.Out));
    }
}

void TestPackage::dependenciesAreComputedFromTheProgramsAndNameWhatTheyLoad() {
    if (FPackage.isEmpty()) QSKIP("no package was built");
    // dpkg-deb -f prints only the named control fields, one "Name: value" per line.
    const TOutput control = Run(Tool("dpkg-deb"), {"-f", FPackage, "Package", "Version", "Architecture", "Depends"});
    QCOMPARE(control.Code, 0);
    QVERIFY(control.Out.contains(QStringLiteral("Package: zaro\n")));
    QVERIFY(control.Out.contains(QStringLiteral("Version: ") + kProgramVersion + QLatin1Char('\n')));
    QVERIFY(control.Out.contains(QStringLiteral("Architecture: amd64\n")));
    // Everything after the first "Depends: " is taken as the list, so any field printed after it
    // would be swept in too.
    const QString depends = control.Out.section(QStringLiteral("Depends: "), 1).trimmed();
    QStringList names;
    // Each comma-separated item is cut at its first space, so "libqt6core6 (>= 6.4)" gives the
    // bare name libqt6core6 and the version constraint is dropped for the name check.
    for (const QString& item : depends.split(QStringLiteral(", "))) names << item.section(QLatin1Char(' '), 0, 0);
    // Libraries as dpkg-shlibdeps finds them, with versions, and what the programs load without
    // linking it: Qt's own Russian texts and its PostgreSQL driver.
    for (const char* name : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6svg6", "libsqlite3-0", "libmdb3",
                             "libxlsxwriter4", "libical3", "qt6-translations-l10n", "libqt6sql6",
                             "libqt6sql6-psql"})
        QVERIFY2(names.contains(QString::fromLatin1(name)), qPrintable(depends));
    // The name check above ignores versions, so this line requires that a version constraint
    // follows at least the core Qt library.
    QVERIFY2(depends.contains(QRegularExpression(QStringLiteral("libqt6core6 \\(>= [^)]+\\)"))), qPrintable(depends));
}

void TestPackage::removingLeavesTheUsersDataAlone() {
    if (FPackage.isEmpty()) QSKIP("no package was built");
    // No maintainer script runs at removal: dpkg takes away the package's own files and nothing else.
    const TOutput info = Run(Tool("dpkg-deb"), {"-I", FPackage});
    QCOMPARE(info.Code, 0);
    // Word boundaries make each script name match only as a whole word anywhere in the package
    // info, and any of the four there fails the test.
    for (const char* script : {"prerm", "postrm", "preinst", "postinst"})
        QVERIFY2(!info.Out.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(script)))),
                 qPrintable(info.Out));
}

void TestPackage::lintianFindsNoError() {
    if (FPackage.isEmpty()) QSKIP("no package was built");
    if (Tool("lintian").isEmpty()) QSKIP("lintian is not installed");
    // --tag-display-limit 0 lifts lintian's cap on repeated tags; lintian's exit code is not
    // checked, only lines that begin with E: count.
    const TOutput lintian = Run(Tool("lintian"), {"--tag-display-limit", "0", FPackage}, 300000);
    const QStringList errors = lintian.Out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^E: ")));
    QVERIFY2(errors.isEmpty(), qPrintable(lintian.Out));
    // The full lintian output is logged even on success, so its warnings stay visible in the test
    // log.
    qInfo("%s", qPrintable(lintian.Out));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
