// `zaro --help`, the manual page and the bash completion say the same, being written from one
// table; --version answers without a base or a display, and a base file alone goes to the window.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/cli/CommandHelp.h"
#include "app/cli/CommandLine.h"
#include "app/cli/ManPage.h"
#include "storage/Schema.h"

namespace {

// One run's result: Code stays -1 when the program does not finish within the wait or ends by a
// crash, so any comparison with 0 then fails; Out and Err hold the two streams decoded as UTF-8.
struct TOutput {
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs a program with neither a display nor a platform plugin chosen, as from a text console.
TOutput RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Dropping DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM from the inherited environment leaves
    // a program that tried to open a window with no display to find, so --help and --version must
    // answer without touching the windowing system.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    TOutput output;
    // Waits at most 30 seconds; on a timeout the output is returned untouched, with Code -1 and
    // both texts empty.
    if (!process.waitForFinished(30000)) return output;
    // A crash is turned into -1 rather than taking whatever exitCode() reports, so it can never
    // pass as a clean exit 0.
    output.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    output.Out = QString::fromUtf8(process.readAllStandardOutput());
    output.Err = QString::fromUtf8(process.readAllStandardError());
    return output;
}

// Reads the whole file as UTF-8; a file that cannot be opened reads as an empty string, which then
// fails the comparison with the generated page instead of stopping the run.
QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every line of every table, as the help prints its calls and texts.
QStringList TableLines() {
    // Gathers both synopses, then every line of the calls and texts of the four tables, then the
    // notes, so each line either output must hold is checked on its own.
    QStringList lines{TCommandHelp::Synopsis(), TCommandHelp::WindowSynopsis()};
    for (const auto* table : {&TCommandHelp::GlobalOptions(), &TCommandHelp::Commands(), &TCommandHelp::WindowOptions(),
                              &TCommandHelp::ExitCodes()})
        for (const TCommandHelp::TEntry& entry : *table) {
            // A call may span several lines; each is trimmed so only its words, not the blanks
            // around them, must appear in the help and the page. Texts are split but not trimmed,
            // and empty texts add nothing.
            for (const QString& line : entry.Call.split(QLatin1Char('\n'))) lines << line.trimmed();
            if (!entry.Text.isEmpty()) lines += entry.Text.split(QLatin1Char('\n'));
        }
    for (const QString& note : TCommandHelp::Notes()) lines += note.split(QLatin1Char('\n'));
    return lines;
}

}  // namespace

// QtTest runs the private slots in declaration order; each slot ending in _data supplies the rows
// for the slot of the same name, which reads them back with QFETCH.
class TestCliDocs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpAndManualPageSayTheSame();
    void builtManualPageIsTheCurrentOne();
    void manReadsTheManualPageWithoutComplaint();
    void versionNeedsNoBaseNorDisplay_data();
    void versionNeedsNoBaseNorDisplay();
    void baseFileAloneGoesToTheWindow_data();
    void baseFileAloneGoesToTheWindow();
    void bashCompletes_data();
    void bashCompletes();
    void zshCompletes_data();
    void zshCompletes();
};

// Compares the help printed by the real program with TCommandHelp::Text() exactly, then looks for
// every table line in the help and, escaped, in the manual text, so a line dropped or reworded in
// either fails with that line as the message.
void TestCliDocs::helpAndManualPageSayTheSame() {
    const TOutput help = RunProgram(QStringLiteral(ZARO_BINARY), {"--help"});
    QCOMPARE(help.Code, 0);
    QCOMPARE(help.Out, TCommandHelp::Text());
    const QString manual = TManPage::Text();
    for (const QString& line : TableLines()) {
        QVERIFY2(help.Out.contains(line), qPrintable(line));
        // The manual keeps its lines in roff form, so each line is passed through TManPage::Escape
        // before it is searched for.
        QVERIFY2(manual.contains(TManPage::Escape(line)), qPrintable(line));
    }
    // The commands the program runs are the commands both name.
    for (const TCommandHelp::TEntry& entry : TCommandHelp::Commands())
        for (const QString& command : entry.Call.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('|')))
            QVERIFY2(TCommandLine::IsCommand({command}), qPrintable(command));
    // The window program gives the same help.
    QCOMPARE(RunProgram(QStringLiteral(ZARO_GUI_BINARY), {"--help"}).Out, help.Out);
}

// The page built into ZARO_MANPAGE must equal the one generated now, and its .TH header must carry
// kProgramVersion, so a stale built page or an unchanged version string in the header both fail.
void TestCliDocs::builtManualPageIsTheCurrentOne() {
    QCOMPARE(ReadFile(QStringLiteral(ZARO_MANPAGE)), TManPage::Text());
    QVERIFY(TManPage::Text().startsWith(QStringLiteral(".TH ZARO 1 \"\" \"ZARO ") + kProgramVersion));
}

void TestCliDocs::manReadsTheManualPageWithoutComplaint() {
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    // Skipped rather than failed where man is absent, since the check needs the real formatter.
    if (man.isEmpty()) QSKIP("man is not installed");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL=C.UTF-8 lets man read and print the Cyrillic text as UTF-8, and MANWIDTH=80 fixes the
    // line width so the layout does not depend on the caller's terminal.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    process.setProcessEnvironment(environment);
    // --warnings asks man to pass the formatter's warnings to standard error, -E UTF-8 sets the
    // output encoding and -l reads the given file instead of searching the manual path.
    process.start(man, {"--warnings", "-E", "UTF-8", "-l", QStringLiteral(ZARO_MANPAGE)});
    QVERIFY(process.waitForFinished(30000));
    const QString shown = QString::fromUtf8(process.readAllStandardOutput());
    // Any warning at all shows up here and fails the check, so the page must format without a
    // single complaint.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 0);
    // A Cyrillic section heading and a synopsis line with Cyrillic arguments must survive
    // rendering intact.
    QVERIFY(shown.contains(QStringLiteral("КОД ВОЗВРАТА")));
    QVERIFY(shown.contains(QStringLiteral("base import СТАРАЯ.mdb [НОВАЯ]")));
}

void TestCliDocs::versionNeedsNoBaseNorDisplay_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("zaro") << QStringLiteral(ZARO_BINARY);
    QTest::newRow("zaro-gui") << QStringLiteral(ZARO_GUI_BINARY);
}

// Runs --version with a fresh empty home: no error text, exit 0, exactly one line of name and
// version, and the home folder still empty afterwards, so answering the version creates no base
// and no file.
void TestCliDocs::versionNeedsNoBaseNorDisplay() {
    QFETCH(QString, program);
    QTemporaryDir home;
    const TOutput version = RunProgram(program, {"--home", home.path(), "--version"});
    QCOMPARE(version.Err, QString());
    QCOMPARE(version.Code, 0);
    QCOMPARE(version.Out, QStringLiteral("ZARO ") + kProgramVersion + QLatin1Char('\n'));
    QVERIFY(QDir(home.path()).isEmpty());
}

// Rows of arguments and whether IsCommand treats them as a command: a single base file, whatever
// the case of its extension and even with --no-splash, and no arguments at all go to the window;
// --help, --version, a command word, two files or a file of another extension do not.
void TestCliDocs::baseFileAloneGoesToTheWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("command");
    QTest::newRow("base file") << QStringList{"/tmp/Планы.zaro"} << false;
    QTest::newRow("relative, capitals") << QStringList{"ПЛАНЫ.ZARO", "--no-splash"} << false;
    QTest::newRow("with --help") << QStringList{"a.zaro", "--help"} << true;
    QTest::newRow("with --version") << QStringList{"--version"} << true;
    QTest::newRow("command") << QStringList{"base", "path"} << true;
    QTest::newRow("two files") << QStringList{"a.zaro", "b.zaro"} << true;
    QTest::newRow("other word") << QStringList{"plan.txt"} << true;
    QTest::newRow("nothing") << QStringList{} << false;
}

// Checks TCommandLine::IsCommand alone, without starting either program.
void TestCliDocs::baseFileAloneGoesToTheWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, command);
    QCOMPARE(TCommandLine::IsCommand(arguments), command);
}

// Expected completions for a typed line, against a folder holding dir, plan.zaro, notes.txt and
// old.mdb: "zaro --base " offers dir/ and plan.zaro but never notes.txt, while "zaro base import "
// offers old.mdb instead.
void TestCliDocs::bashCompletes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("commands") << "zaro jo" << QStringList{"job", "jobs"};
    QTest::newRow("after a global option") << "zaro --home /tmp ta" << QStringList{"task", "tasks"};
    QTest::newRow("subcommands") << "zaro job " << QStringList{"add", "delete", "done", "set"};
    QTest::newRow("options of a subcommand") << "zaro job add --ti" << QStringList{"--title"};
    QTest::newRow("the undo") << "zaro un" << QStringList{"undo"};
    QTest::newRow("the window's options") << "zaro --m" << QStringList{"--minimized"};
    QTest::newRow("a whole series deleted") << "zaro job delete 3 --se" << QStringList{"--series"};
    QTest::newRow("same options as add") << "zaro customer set 3 --pri" << QStringList{"--priority"};
    QTest::newRow("options of a command") << "zaro tasks --by" << QStringList{"--by-attention"};
    QTest::newRow("global options") << "zaro day --h" << QStringList{"--help", "--home"};
    QTest::newRow("after a flag") << "zaro --yes report " << QStringList{"jobs", "summary"};
    QTest::newRow("base files") << "zaro --base " << QStringList{"dir/", "plan.zaro"};
    QTest::newRow("base files after a command") << "zaro day --base p" << QStringList{"plan.zaro"};
    QTest::newRow("home folders") << "zaro --home " << QStringList{"dir/"};
    QTest::newRow("old bases") << "zaro base import " << QStringList{"dir/", "old.mdb"};
}

void TestCliDocs::bashCompletes() {
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    const QString library = QStringLiteral("/usr/share/bash-completion/bash_completion");
    // Skipped where the bash-completion library is not at this path, since _filedir and the
    // helpers the completion uses come from it.
    if (!QFile::exists(library)) QSKIP("bash-completion is not installed");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("dir")));
    // Empty files suffice: only their names matter to the completion, which lists the working
    // directory.
    for (const char* name : {"plan.zaro", "notes.txt", "old.mdb"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The line as typed; the cursor at its end.
    const QString script = QStringLiteral(
        "source %1; source %2; COMP_LINE='%3'; COMP_POINT=${#COMP_LINE}; read -ra COMP_WORDS <<< \"$COMP_LINE\"; "
        "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zaro; "
        "printf '%s\\n' \"${COMPREPLY[@]}\" | sort -u").arg(library, QStringLiteral(ZARO_BASH_COMPLETION), line);
    // The script sources the library and the completion, sets COMP_LINE with the cursor at its
    // end, splits it on blanks and adds an empty word after a trailing space; "zaro job " thus
    // gives COMP_WORDS (zaro job '') and COMP_CWORD 2. It then calls _zaro and prints COMPREPLY
    // sorted and unique.
    QProcess bash;
    // The fixture folder is the working directory, so file completion sees exactly the four
    // entries made above.
    bash.setWorkingDirectory(dir.path());
    bash.start(QStringLiteral("bash"), {"-c", script});
    QVERIFY(bash.waitForFinished(30000));
    // An empty COMPREPLY prints only a blank line, which SkipEmptyParts turns into an empty list.
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // _filedir marks folders by compopt rather than by a slash; name them as the shell shows them.
    for (QString& word : offered)
        if (QFileInfo(dir.filePath(word)).isDir()) word += QLatin1Char('/');
    // Sorted again because adding the slash and sort's locale order can differ from QStringList's
    // order, in which the expected lists are written.
    offered.sort();
    QCOMPARE(offered, expected);
}

// zsh's completers are stood in for by functions that print what they were asked to offer: the
// words given to compadd, and "files:" with the pattern given to _files.
void TestCliDocs::zshCompletes_data() {
    // Each file completion offered shows as "files:" plus its pattern, so "zaro --home " must ask
    // _files for folders (-/) and "zaro base import " for *.mdb, while at the command position
    // base files are offered next to the commands.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("commands and base files") << "zaro jo" << QStringList{"files:*.zaro(-.)", "job", "jobs"};
    QTest::newRow("after a global option") << "zaro --home /tmp ta" << QStringList{"files:*.zaro(-.)", "task", "tasks"};
    QTest::newRow("subcommands") << "zaro job " << QStringList{"add", "delete", "done", "set"};
    QTest::newRow("options of a subcommand") << "zaro job add --ti" << QStringList{"--title"};
    QTest::newRow("a whole series deleted") << "zaro job delete 3 --se" << QStringList{"--series"};
    QTest::newRow("same options as add") << "zaro customer set 3 --pri" << QStringList{"--priority"};
    QTest::newRow("options of a command") << "zaro tasks --by" << QStringList{"--by-attention"};
    QTest::newRow("global options") << "zaro day --h" << QStringList{"--help", "--home"};
    QTest::newRow("after a flag") << "zaro --yes report " << QStringList{"jobs", "summary"};
    QTest::newRow("base files") << "zaro --base " << QStringList{"files:*.zaro(-.)"};
    QTest::newRow("base files after a command") << "zaro day --base p" << QStringList{"files:*.zaro(-.)"};
    QTest::newRow("home folders") << "zaro --home " << QStringList{"files:-/"};
    QTest::newRow("old bases") << "zaro base import " << QStringList{"files:*.mdb(-.)"};
    QTest::newRow("the window too") << "zaro-gui --m" << QStringList{"--minimized"};
}

void TestCliDocs::zshCompletes() {
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    // Skipped where zsh is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("zsh")).isEmpty()) QSKIP("zsh is not installed");
    QFile completion(QStringLiteral(ZARO_ZSH_COMPLETION));
    QVERIFY(completion.open(QIODevice::ReadOnly));
    // The first line must name both programs after #compdef, so the completion system binds the
    // one file to zaro and zaro-gui alike.
    QVERIFY(completion.readLine().startsWith("#compdef zaro zaro-gui"));
    // The line as typed, split into words; the cursor at its end, on an empty word after a space.
    const QString script = QStringLiteral(
        "compadd() { while [[ $1 == -* && $1 != -- ]]; do shift; done; [[ $1 == -- ]] && shift; print -rl -- \"$@\"; }; "
        "_files() { if [[ $1 == -g ]]; then print -r -- \"files:$2\"; else print -r -- \"files:$1\"; fi; }; "
        "words=(${(z)1}); [[ $1 == *' ' ]] && words+=(''); CURRENT=${#words}; source %1")
                               .arg(QStringLiteral(ZARO_ZSH_COMPLETION));
    // The script replaces compadd with a function that drops its options up to -- and prints the
    // remaining words, and _files with one that prints its pattern. It splits the line as the
    // shell would, adds an empty word after a trailing space, puts CURRENT on the last word and
    // sources the completion, whose body then runs at once.
    QProcess zsh;
    // -f skips the startup files so the user's settings cannot change the result; "zsh" becomes $0
    // and the typed line $1.
    zsh.start(QStringLiteral("zsh"), {"-f", "-c", script, "zsh", line});
    QVERIFY(zsh.waitForFinished(30000));
    // Any error while sourcing the completion lands here and fails the row.
    QCOMPARE(QString::fromUtf8(zsh.readAllStandardError()), QString());
    QStringList offered = QString::fromUtf8(zsh.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // compadd offers only what matches the word typed so far.
    const QString typed = line.endsWith(QLatin1Char(' ')) ? QString() : line.section(QLatin1Char(' '), -1);
    offered.removeIf([&](const QString& word) { return !word.startsWith(QLatin1String("files:")) && !word.startsWith(typed); });
    offered.sort();
    offered.removeDuplicates();
    QCOMPARE(offered, expected);
}

// Starts the tests under a QCoreApplication, with no GUI, matching the programs run without a
// display.
QTEST_GUILESS_MAIN(TestCliDocs)
#include "tst_clidocs.moc"
