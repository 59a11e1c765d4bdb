#include <QRandomGenerator>
#include <QtTest>

#include "storage/OldBaseImport.h"
#include "support/ScriptedPrompt.h"

// Damaged copies of the public sample files (cut short, bytes changed; a fixed seed) go through the
// real reader program into the importer: each one ends with the damaged-file message or a base,
// never with a crash, a hang or a file left behind. ZARO_FUZZ_COUNT sets how many (1,000 by
// default).
class TestMdbFuzz : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void damagedSamplesEndCleanly();
};

namespace {

QByteArray Damaged(const QByteArray& sample, QRandomGenerator& random) {
    QByteArray copy = sample;
    const int mode = random.bounded(3);  // 0 cut, 1 changed bytes, 2 both
    if (mode != 0) {
        const int changes = 1 + random.bounded(32);
        for (int i = 0; i < changes; ++i) {
            // Half of the changes hit the first pages, where the file's header and catalog lie.
            const qsizetype limit =
                random.bounded(2) ? qMin<qsizetype>(copy.size(), 16384) : copy.size();
            copy[random.bounded(limit)] = char(random.bounded(256));
        }
    }
    if (mode != 1) copy.truncate(random.bounded(copy.size()));
    return copy;
}

}  // namespace

void TestMdbFuzz::damagedSamplesEndCleanly() {
    const QString reader = QStringLiteral(ZARO_MDBREAD);
    if (!QFileInfo(reader).isExecutable()) QSKIP("the old-base reader is not built");
    const QString folder = qEnvironmentVariable("ZARO_TESTDATA") + QStringLiteral("/mdb/");
    QList<QByteArray> samples;
    for (const char* name : {"nwind.mdb", "DateTestDatabase.mdb"}) {
        QFile file(folder + QLatin1String(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        samples << file.readAll();
    }
    const int count = qEnvironmentVariableIsSet("ZARO_FUZZ_COUNT")
                          ? qEnvironmentVariableIntValue("ZARO_FUZZ_COUNT")
                          : 1000;
    QRandomGenerator random(20261213);
    QTemporaryDir dir;
    const QString oldPath = dir.filePath(QStringLiteral("damaged.mdb"));
    int refused = 0, readWhole = 0, timedOut = 0, imported = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 slowest = 0;
    for (int i = 0; i < count; ++i) {
        QFile file(oldPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Damaged(samples[i % samples.size()], random));
        file.close();
        TScriptedPrompt prompt;
        TOldBaseImport import(prompt);
        import.SetReader(reader);
        import.SetTimeLimits(3000, 20000);
        const qint64 start = clock.elapsed();
        const TOldBaseImportResult result = import.Run(oldPath, QString());
        const qint64 took = clock.elapsed() - start;
        slowest = qMax(slowest, took);
        if (took >= 3000) ++timedOut;
        if (result.Ok) {
            ++imported;
            QVERIFY(QFile::remove(result.NewBasePath));
        } else {
            ++refused;
            if (result.Error.contains(QStringLiteral("нет ни одной таблицы"))) ++readWhole;
            QVERIFY2(result.Error.startsWith(
                         QStringLiteral("Файл повреждён или не является базой ZARO: damaged.mdb")),
                     qPrintable(QString::number(i) + QStringLiteral(": ") + result.Error));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"damaged.mdb"});
    }
    qInfo(
        "%d damaged copies: %d refused (%d of them read whole but without a table of ours, %d "
        "ended by the time "
        "limit), %d imported; %lld ms in all, the slowest %lld ms",
        count, refused, readWhole, timedOut, imported, clock.elapsed(), slowest);
}

QTEST_GUILESS_MAIN(TestMdbFuzz)
#include "tst_mdbfuzz.moc"
