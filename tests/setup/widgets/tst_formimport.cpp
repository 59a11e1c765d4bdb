/*
 * Tests the import of an old base through its windows: the progress list, the final report and the
 * failure path. Each test writes the reader's output stream to a file and points the import at
 * `/bin/sh`, which prints that file and then runs an optional shell tail. `ImportOldBase` then
 * blocks in its own loop. Polling timers find the shown window, read it and press its button so
 * the call can return. Each test then checks the result, the prompts and the files left beside the
 * old base.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "model/DmMain.h"
#include "storage/OldBaseImport.h"
#include "setup/widgets/FormImport.h"
#include "setup/widgets/FormImportProgress.h"
#include "setup/widgets/FormImportReport.h"
#include "support/TestHome.h"

class TestFormImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Restores the default reader after every test so that later tests do not run the shell
    // command of an earlier one.
    void cleanup() { TOldBaseImport::SetDefaultReaderForTest(QString()); }
    void progressShowsTablesAndStops();
    void reportListsRowsAndUnrecognisedNames();
    void failureIsShownAndNothingLeft();
};

namespace {

// An old file and a stand-in reader that prints the given stream and then does what follows.
struct TOldFile {
    TOldFile(const QByteArray& stream, const QString& after = QString()) {
        Path = Dir.filePath(QStringLiteral("old.mdb"));
        QFile old(Path);
        old.open(QIODevice::WriteOnly);
        QFile file(Fixtures.filePath(QStringLiteral("stream.txt")));
        file.open(QIODevice::WriteOnly);
        file.write(stream);
        file.close();
        TOldBaseImport::SetDefaultReaderForTest(
            QStringLiteral("/bin/sh"), {"-c", "cat '" + file.fileName() + "'" + after, "reader"});
    }
    // Lists every entry in the old base's folder, hidden ones included, so any temporary or
    // partial file the import leaves there shows up.
    QStringList Left() const {
        return QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir Dir, Fixtures;
    QString Path;
};

// Three tables, Job, Task and Archive, with two, one and one rows, as the progress test expects
// them listed. The trailer line that ends a complete stream is appended only by the report test.
const QByteArray kTables =
    "ZAROMDB\t1\nF\tJET4\n"
    "T\tJob\nC\tIDJob\tlong\nC\tPlanJob\ttext\nC\tColour\ttext\nR\t1\tПервое\tкрасный\nR\t2\tВторое"
    "\t\\N\nE\t2\n"
    "T\tTask\nC\tIDTask\tlong\nC\tNameTask\ttext\nR\t4\tОтчёт\nE\t1\n"
    "T\tArchive\nC\tID\tlong\nR\t1\nE\t1\n";

// Runs check on the first visible top-level window of type T while the import waits in its loop.
template <typename T>
void WhenShown(const std::function<void(T*)>& check) {
    // The timer belongs to `qApp` and ticks every 10 ms because the import's loop blocks the
    // caller. It stops and schedules its own deletion before `check` runs, so `check` runs once
    // even if it opens something modal.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<T*>(widget); window && window->isVisible()) {
                timer->stop();
                timer->deleteLater();
                check(window);
                return;
            }
    });
    timer->start(10);
}

}  // namespace

// The `sleep` tail keeps the reader alive after the three tables, so only the stop button can end
// the import.
void TestFormImport::progressShowsTablesAndStops() {
    // The reader gives three tables and then hangs: the window lists them and "Прервать" ends it.
    TOldFile old(kTables, QStringLiteral("; exec sleep 60"));
    TTestHome home;
    QStringList shown;
    auto poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TFormImportProgress*>(widget);
            // Waits until all three tables are listed, so the window is read only after the whole
            // stream has been shown.
            if (!window || !window->isVisible() || window->Tables()->count() < 3) continue;
            poll->stop();
            for (int i = 0; i < window->Tables()->count(); ++i)
                shown << window->Tables()->item(i)->text();
            window->StopButton()->click();
        }
    });
    poll->start(10);
    QString newPath;
    // A stopped import reports failure.
    QVERIFY(!ImportOldBase(home.Data(false), nullptr, old.Path, newPath));
    // `poll` only stops itself and is never scheduled for deletion, so it is deleted here.
    delete poll;
    QCOMPARE(shown, (QStringList{"Job: записей 2", "Task: записей 1", "Archive: записей 1"}));
    // A stop chosen by the user raises no error prompt, and no partial new base stays beside the
    // old file.
    QVERIFY(home.Prompt.Errors.isEmpty());
    QCOMPARE(old.Left(), QStringList{"old.mdb"});
}

void TestFormImport::reportListsRowsAndUnrecognisedNames() {
    // With the trailer line the stream is complete and the import runs to its report.
    TOldFile old(kTables + "Z\t3\n");
    TTestHome home;
    QStringList rows;
    QString remarks, title;
    WhenShown<TFormImportReport>([&](TFormImportReport* report) {
        title = report->windowTitle();
        for (int row = 0; row < report->Rows()->rowCount(); ++row)
            rows << report->Rows()->item(row, 0)->text() + '=' +
                        report->Rows()->item(row, 1)->text();
        remarks = report->Remarks();
        // Saves a picture of the report only when `ZARO_SCREENS` names a folder.
        if (qEnvironmentVariableIsSet("ZARO_SCREENS"))
            report->grab().save(qEnvironmentVariable("ZARO_SCREENS") + "/import-report.png");
        // Closing the report with Ok lets `ImportOldBase` return.
        report->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QString newPath;
    QVERIFY(ImportOldBase(home.Data(false), nullptr, old.Path, newPath));
    // The new base is made beside the old one, with the `.zaro` extension in place of `.mdb`.
    QCOMPARE(newPath, old.Dir.filePath("old.zaro"));
    QCOMPARE(title, QStringLiteral("Перенос базы завершён"));
    // Only recognised tables appear as rows. Archive is reported in the remarks instead.
    QCOMPARE(rows, (QStringList{"Job=2", "Task=1"}));
    QVERIFY2(remarks.contains(
                 QStringLiteral("Не распознаны таблицы, не перенесены: Archive (записей: 1)")),
             qPrintable(remarks));
    QVERIFY(remarks.contains(
        QStringLiteral("Не распознаны столбцы таблицы Job, не перенесены: Colour")));
    QVERIFY(remarks.contains(QStringLiteral("Нет в старой базе, остались пустыми: Periodicity")));
    // Opens the new base to check that a row really arrived, not only its count.
    QVERIFY(home.Data(false).OpenDatabaseFile(newPath));
    QCOMPARE(home.Data(false).SelectValue("select NameTask from Task where IDTask=4").toString(),
             QStringLiteral("Отчёт"));
}

void TestFormImport::failureIsShownAndNothingLeft() {
    TOldFile old(kTables);  // no end mark
    TTestHome home;
    QString newPath;
    // Without the trailer line the stream counts as damaged, so the import fails, names the file
    // in one error and leaves no new path or file.
    QVERIFY(!ImportOldBase(home.Data(false), nullptr, old.Path, newPath));
    QCOMPARE(home.Prompt.Errors, QStringList{"Файл повреждён или не является базой ZARO: old.mdb"});
    QVERIFY(newPath.isEmpty());
    QCOMPARE(old.Left(), QStringList{"old.mdb"});
}

QTEST_MAIN(TestFormImport)
#include "tst_formimport.moc"
