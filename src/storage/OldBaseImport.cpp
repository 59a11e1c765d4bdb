/*
 * Imports an old base by running a separate reader process and feeding its standard output, chunk
 * by chunk, into TMdbStreamParser, which drives TOldBaseWriter to fill a temporary SQLite file
 * beside the target. Run spins a local QEventLoop until the reader exits or fails to start, or
 * until stop kills it on the idle timer, the total timer, the output cap, a rejected chunk or
 * Cancel. The outcome is then sorted into a cancellation, a start failure, a writer error or a
 * damaged old file. Only a whole stream followed by a successful writer Finish lets MoveIntoPlace
 * give the file its final name. A process-wide test reader is copied by each new instance at
 * construction.
 */
#include "storage/OldBaseImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>
#include <cerrno>
#include <filesystem>

#include "storage/DatabaseError.h"
#include "storage/MdbStreamParser.h"
#include "storage/OldBaseWriter.h"
#include "storage/ProgramFolder.h"
#include "storage/SyncToDisk.h"
#include "storage/Prompt.h"

namespace {

// A function-local static, shared by all instances; while it is empty, Run falls back to
// DefaultReaderPath.
QString& TestReader() {
    static QString program;
    return program;
}

QStringList& TestReaderArguments() {
    static QStringList arguments;
    return arguments;
}

// Puts the finished file in place: over the existing one only when the user agreed, otherwise as a
// link that refuses to replace a file that appeared meanwhile.
std::error_code MoveIntoPlace(const QString& from, const QString& to, bool replace) {
    // QFile::encodeName gives the local 8-bit file-name encoding, the form these narrow-character
    // paths take.
    const std::filesystem::path source(QFile::encodeName(from).constData());
    const std::filesystem::path target(QFile::encodeName(to).constData());
    std::error_code code;
    // The data is flushed before the name becomes visible, so the target never appears with a
    // partly written body; a nonzero result is taken as an errno value.
    if (const int failure = SyncToDisk(from))
        return std::error_code(failure, std::generic_category());
    if (replace) {
        std::filesystem::rename(source, target, code);
        return code;
    }
    // A hard link fails with file_exists when something already has the target name, so a file
    // that appeared after Run's check is never overwritten; the temporary name stays and is
    // removed with the QTemporaryFile.
    std::filesystem::create_hard_link(source, target, code);
    // Falls back to rename only when the link failed for another reason and the target still does
    // not exist.
    if (code && code != std::errc::file_exists && !std::filesystem::exists(target)) {
        // A file system without hard links (a memory stick): a plain rename, the file checked just
        // before.
        code.clear();
        std::filesystem::rename(source, target, code);
    }
    return code;
}

}  // namespace

// The test default is taken once, here; SetReader can still override it for this instance.
TOldBaseImport::TOldBaseImport(TPrompt& prompt, QObject* parent)
    : QObject(parent), FPrompt(prompt), FProgram(TestReader()), FArguments(TestReaderArguments()) {}

void TOldBaseImport::SetDefaultReaderForTest(const QString& program, const QStringList& arguments) {
    TestReader() = program;
    TestReaderArguments() = arguments;
}

QString TOldBaseImport::DefaultReaderPath() {
    // Beside the program in the build folder; in libexec once installed.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString beside = programDir.filePath(QStringLiteral("zaro-mdbread"));
#ifdef ZARO_MDBREAD_FROM_BINDIR
    const QString installed =
        QDir::cleanPath(programDir.filePath(QStringLiteral(ZARO_MDBREAD_FROM_BINDIR "/zaro-mdbread")));
    // The reader beside the program wins, so a run from the build folder uses its own reader even
    // when an installed one exists.
    if (!QFileInfo::exists(beside) && QFileInfo::exists(installed)) return installed;
#endif
    return beside;
}

// For /data/old.mdb this gives /data/old. plus the base extension; completeBaseName drops only the
// last suffix, so a.b.mdb keeps a.b.
QString TOldBaseImport::DefaultNewBasePath(const QString& oldPath) {
    const QFileInfo info(oldPath);
    return info.absoluteDir().filePath(info.completeBaseName() + QLatin1Char('.') +
                                       TProgramFolder::BaseExtension());
}

QString TOldBaseImport::DamagedMessage(const QString& oldPath) {
    return QStringLiteral("Файл повреждён или не является базой ZARO: ") +
           QFileInfo(oldPath).fileName();
}

void TOldBaseImport::SetReader(const QString& program, const QStringList& arguments) {
    FProgram = program;
    FArguments = arguments;
}

void TOldBaseImport::SetTimeLimits(int idleMs, int totalMs) {
    FIdleMs = idleMs;
    FTotalMs = totalMs;
}

// The flag is read after the loop ends; the signal reaches a running loop's stop. Run clears the
// flag at its start, so a Cancel made before Run has no effect.
void TOldBaseImport::Cancel() {
    FCancelled = true;
    Q_EMIT CancelRequested();
}

TOldBaseImportResult TOldBaseImport::Run(const QString& oldPath, const QString& newPath) {
    TOldBaseImportResult result;
    FCancelled = false;
    const QFileInfo oldInfo(oldPath);
    const QFileInfo target(newPath.isEmpty() ? DefaultNewBasePath(oldPath) : newPath);
    result.NewBasePath = target.absoluteFilePath();
    auto fail = [&result](const QString& message) {
        result.Error = message;
        return result;
    };
    if (!oldInfo.isFile()) return fail(QStringLiteral("Файл не найден: ") + oldPath);
    // canonicalFilePath resolves links, so the old file reached under another name is caught too;
    // it is empty for a missing file, hence the exists test first.
    if (target.exists() && target.canonicalFilePath() == oldInfo.canonicalFilePath())
        return fail(QStringLiteral("Новая база не может быть записана на место старого файла: ") +
                    oldPath);
    // Remembers whether the target existed at check time, which later chooses rename over hard
    // link in MoveIntoPlace.
    const bool replace = target.exists();
    if (replace && FPrompt.Question(QStringLiteral("Файл ") + result.NewBasePath +
                                        QStringLiteral(" уже существует. Заменить его?"),
                                    {TMsgButton::Yes, TMsgButton::No}, TMsgButton::No,
                                    TMsgKind::Confirmation) != TMsgButton::Yes) {
        result.Cancelled = true;
        return fail(QStringLiteral("Файл ") + result.NewBasePath +
                    QStringLiteral(" не заменён, база не перенесена."));
    }

    // The hidden name sits in the target's folder so the final rename or link stays on one file
    // system; QTemporaryFile fills XXXXXX with a unique string and deletes the file when part goes
    // out of scope, on every return path.
    QTemporaryFile part(target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() +
                                                      QStringLiteral(".XXXXXX.part")));
    if (!part.open())
        return fail(QStringLiteral("Не удалось записать файл в папку ") + target.absolutePath() +
                    QStringLiteral("\n(") + part.errorString() + QLatin1Char(')'));
    // Closed so SQLite can open it by name; the QTemporaryFile object still owns the name and
    // removes it later.
    part.close();

    TOldBaseWriter writer(result);
    writer.Progress = Progress;
    if (!writer.Open(part.fileName())) return fail(writer.Error());
    TMdbStreamParser parser(writer);

    QProcess reader;
    reader.setProgram(FProgram.isEmpty() ? DefaultReaderPath() : FProgram);
    reader.setArguments(FArguments + QStringList{oldInfo.absoluteFilePath()});
    // A null standard input means the reader never waits for input.
    reader.setStandardInputFile(QProcess::nullDevice());
    // By default the cap is the larger of 256 MiB and sixteen times the old file: a 1 MiB file
    // allows 256 MiB, a 100 MiB file 1600 MiB.
    const qint64 outputLimit =
        FOutputLimit > 0 ? FOutputLimit : qMax<qint64>(256LL << 20, oldInfo.size() * 16);
    qint64 output = 0;
    bool done = false, startFailed = false, stopped = false;
    QEventLoop loop;
    QTimer idle, total;
    idle.setSingleShot(true);
    total.setSingleShot(true);
    // stopped is set before the kill so chunks still arriving are read and thrown away; the kill
    // brings finished, which ends the loop.
    auto stop = [&] {
        stopped = true;
        if (reader.state() != QProcess::NotRunning) reader.kill();
    };
    auto finish = [&] {
        done = true;
        loop.quit();
    };
    connect(&reader, &QProcess::readyReadStandardOutput, &loop, [&] {
        const QByteArray bytes = reader.readAllStandardOutput();
        if (stopped) return;
        output += bytes.size();
        // Either passing the cap or a false from Feed, meaning the parser or writer refused the
        // data, kills the reader.
        if (output > outputLimit || !parser.Feed(bytes)) return stop();
        // Each accepted chunk restarts the idle timer, so only silence longer than FIdleMs ends
        // the run.
        idle.start(FIdleMs);
    });
    // The reader's own complaint is not shown; it is read so that the reader never blocks on it.
    connect(&reader, &QProcess::readyReadStandardError, &loop,
            [&] { reader.readAllStandardError(); });
    connect(&reader, &QProcess::finished, &loop, finish);
    connect(&reader, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        // Only a failed start ends the loop here; a crash still arrives through finished.
        if (error != QProcess::FailedToStart) return;
        startFailed = true;
        finish();
    });
    connect(&idle, &QTimer::timeout, &loop, stop);
    connect(&total, &QTimer::timeout, &loop, stop);
    connect(this, &TOldBaseImport::CancelRequested, &loop, stop);
    reader.start();
    idle.start(FIdleMs);
    total.start(FTotalMs);
    // If finish already ran during start(), its quit came before exec and would be lost, leaving
    // the loop waiting for ever.
    if (!done) loop.exec();
    // Output still buffered when finished arrived is fed here, under the same cap, so the stream's
    // tail is not lost.
    if (!stopped && !startFailed) {
        const QByteArray rest = reader.readAllStandardOutput();
        output += rest.size();
        if (output > outputLimit || !parser.Feed(rest)) stopped = true;
    }
    idle.stop();
    total.stop();

    // Cancellation is reported first, even when the reader completed.
    if (FCancelled) {
        result.Cancelled = true;
        return fail(QStringLiteral("Перенос базы прерван, новая база не создана."));
    }
    if (startFailed)
        return fail(QStringLiteral("Не запускается программа чтения старых баз ") +
                    reader.program() + QStringLiteral(": ") + reader.errorString());
    // A writer error not laid on the old file is shown on its own, without the damaged-file
    // message.
    if (!writer.Error().isEmpty() && !writer.OldFileUnusable()) return fail(writer.Error());
    // The stream counts as whole only if nothing stopped it, the reader exited normally with code
    // 0, and the parser accepts the end of input.
    const bool streamWhole = !stopped && reader.exitStatus() == QProcess::NormalExit &&
                             reader.exitCode() == 0 && parser.Finish();
    if (!streamWhole && !writer.OldFileUnusable()) return fail(DamagedMessage(oldPath));
    // Reached with a broken stream only when the writer already found the old file unusable;
    // otherwise writer.Finish commits, checks and closes, and its own error decides the message.
    if (!streamWhole || !writer.Finish()) {
        if (!writer.OldFileUnusable()) return fail(writer.Error());
        return fail(DamagedMessage(oldPath) + QStringLiteral("\n(") + writer.Error() +
                    QLatin1Char(')'));
    }
    result.Engine = parser.EngineVersion();
    if (const std::error_code code = MoveIntoPlace(part.fileName(), result.NewBasePath, replace))
        return fail(EDatabaseError::FileErrorText(code.value(), result.NewBasePath));
    // Syncing the folder makes the new directory entry itself reach the disk.
    SyncToDisk(target.absolutePath());
    result.Ok = true;
    return result;
}
