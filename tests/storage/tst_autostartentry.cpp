// The autostart entry: where it lies, that its Exec line starts exactly the program and
// arguments given whatever characters they hold, and that the file itself is the setting.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "storage/AutostartEntry.h"

namespace {

// An empty string stands for a file that cannot be opened.
QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates the parent folders first, so a test can place a file anywhere under the config folder.
void WriteFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Returns the text after `key=` on the first line that starts with it, or an empty string. Spaces
// around `=` do not match here.
QString EntryValue(const QString& text, const QString& key) {
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    return QString();
}

// The words a desktop would start from an Exec value: the string escapes undone, "%%" made "%",
// then the quoting, whose rules are those of the shell's double quotes.
QStringList ExecWords(const QString& exec) {
    QString unescaped;
    for (int i = 0; i < exec.size(); ++i) {
        // A backslash and the next character become a newline for `n`, a tab for `t` and that
        // character itself otherwise. A lone backslash at the end is kept.
        if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size()) {
            const QChar next = exec[++i];
            unescaped += next == QLatin1Char('n') ? QChar('\n') : next == QLatin1Char('t') ? QChar('\t') : next;
        } else {
            unescaped += exec[i];
        }
    }
    unescaped.replace(QStringLiteral("%%"), QStringLiteral("%"));
    QProcess shell;
    // `set --` makes the shell split and unquote the value into positional parameters. `printf`
    // then ends each word with a NUL, so spaces, quotes or newlines inside words survive.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("set -- ") + unescaped + QStringLiteral("; printf '%s\\0' \"$@\"")});
    // An empty list is returned if the shell does not finish within 10 seconds.
    if (!shell.waitForFinished(10000)) return {};
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    // Drops the empty piece after the last NUL. With no output at all this leaves an empty list.
    words.removeLast();
    return words;
}

}  // namespace

class TestAutostartEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void liesInTheConfigFolder_data();
    void liesInTheConfigFolder();
    void execStartsTheProgramMinimised_data();
    void execStartsTheProgramMinimised();
    void fileIsTheSetting_data();
    void fileIsTheSetting();
    void disablingRemovesTheEntry();
    void refusedWriteIsReported();

private:
    // A fresh temporary folder for every test, made in `init` and removed in `cleanup`.
    std::unique_ptr<QTemporaryDir> FDir;
};

void TestAutostartEntry::init() {
    FDir = std::make_unique<QTemporaryDir>();
    // Points the autostart folder into the temporary folder, so no test touches the user's real
    // entry.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FDir->filePath(QStringLiteral("config"))));
}

void TestAutostartEntry::cleanup() {
    qunsetenv("XDG_CONFIG_HOME");
    // The variable is unset before the folder is removed, so nothing can resolve a path inside the
    // removed folder.
    FDir.reset();
}

void TestAutostartEntry::liesInTheConfigFolder_data() {
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("folder");
    QTest::newRow("XDG_CONFIG_HOME") << QStringLiteral("/srv/u/cfg") << QStringLiteral("/srv/u/cfg/autostart");
    QTest::newRow("unset") << QString() << QDir::homePath() + QStringLiteral("/.config/autostart");
    // A relative `XDG_CONFIG_HOME` is ignored, falling back to `.config` under the home folder
    // just as an unset one does.
    QTest::newRow("relative counts as unset") << QStringLiteral("cfg") << QDir::homePath() + QStringLiteral("/.config/autostart");
}

void TestAutostartEntry::liesInTheConfigFolder() {
    QFETCH(QString, configHome);
    QFETCH(QString, folder);
    // An empty row value leaves the variable unset.
    if (configHome.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    QCOMPARE(TAutostartEntry::FilePath(), folder + QStringLiteral("/ru.zaro_organizer.ZARO.desktop"));
}

void TestAutostartEntry::execStartsTheProgramMinimised_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/zaro") << QStringList();
    QTest::newRow("program folder given") << QStringLiteral("/opt/zaro/bin/zaro")
                                          << QStringList{QStringLiteral("--home"), QStringLiteral("/home/u/ZARO")};
    // Spaces, double and single quotes, and non-Latin letters must all come back as the same
    // words.
    QTest::newRow("spaces and quotes") << QStringLiteral("/home/u/My \"Programs\"/zaro")
                                       << QStringList{QStringLiteral("--home"), QStringLiteral("/home/u/Мои данные/it's")};
    // Shell characters such as `$`, backquotes, backslashes and `;|&` must stay literal. So must
    // `%` and a field code like `%f`, which must not be expanded.
    QTest::newRow("shell and field characters")
        << QStringLiteral("/tmp/a$HOME`id`\\b/100%/zaro")
        << QStringList{QStringLiteral("--home"), QStringLiteral("/tmp/x;y|z&(w)*?#~<>%f")};
}

void TestAutostartEntry::execStartsTheProgramMinimised() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QString error;
    QVERIFY2(TAutostartEntry::Enable(program, arguments, error), qPrintable(error));
    QVERIFY(TAutostartEntry::IsEnabled());
    const QString text = ReadFile(TAutostartEntry::FilePath());
    QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QCOMPARE(EntryValue(text, QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(EntryValue(text, QStringLiteral("Icon")), QStringLiteral("ru.zaro_organizer.ZARO"));
    // The decoded words must equal the program, then the given arguments, then `--minimized`, with
    // nothing added or lost.
    QCOMPARE(ExecWords(EntryValue(text, QStringLiteral("Exec"))),
             QStringList{program} + arguments + QStringList{QStringLiteral("--minimized")});
}

void TestAutostartEntry::fileIsTheSetting_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("enabled");
    const QString head = QStringLiteral("[Desktop Entry]\nType=Application\nName=ZARO\nExec=zaro --minimized\n");
    QTest::newRow("no file") << QString() << false;
    QTest::newRow("plain entry") << head << true;
    QTest::newRow("Hidden=true") << head + QStringLiteral("Hidden=true\n") << false;
    QTest::newRow("Hidden=false") << head + QStringLiteral("Hidden=false\n") << true;
    QTest::newRow("turned off by the desktop") << head + QStringLiteral("X-GNOME-Autostart-enabled=false\n") << false;
    QTest::newRow("turned on by the desktop") << head + QStringLiteral("X-GNOME-Autostart-enabled=true\n") << true;
    // Spaces around `=` still count, so this `Hidden` turns the entry off.
    QTest::newRow("spaces around =") << head + QStringLiteral("Hidden = true\n") << false;
    // Keys in another group do not count: only the `Desktop Entry` group decides.
    QTest::newRow("another group's key") << head + QStringLiteral("[Desktop Action x]\nHidden=true\n") << true;
}

void TestAutostartEntry::fileIsTheSetting() {
    QFETCH(QString, entry);
    QFETCH(bool, enabled);
    if (!entry.isNull()) WriteFile(TAutostartEntry::FilePath(), entry);
    QCOMPARE(TAutostartEntry::IsEnabled(), enabled);
}

void TestAutostartEntry::disablingRemovesTheEntry() {
    QString error;
    QVERIFY(TAutostartEntry::Enable(QStringLiteral("/usr/bin/zaro"), {}, error));
    QVERIFY(QFile::exists(TAutostartEntry::FilePath()));
    QVERIFY(TAutostartEntry::Disable(error));
    QVERIFY(!QFile::exists(TAutostartEntry::FilePath()));
    QVERIFY(!TAutostartEntry::IsEnabled());
    // Already off: nothing to do, no error.
    QVERIFY(TAutostartEntry::Disable(error));
}

void TestAutostartEntry::refusedWriteIsReported() {
    // The autostart folder cannot be made where a file stands in its way.
    WriteFile(FDir->filePath(QStringLiteral("config/autostart")), QStringLiteral("x"));
    QString error;
    QVERIFY(!TAutostartEntry::Enable(QStringLiteral("/usr/bin/zaro"), {}, error));
    // A failed `Enable` fills in the error text and leaves autostart off.
    QVERIFY(!error.isEmpty());
    QVERIFY(!TAutostartEntry::IsEnabled());
}

QTEST_GUILESS_MAIN(TestAutostartEntry)
#include "tst_autostartentry.moc"
