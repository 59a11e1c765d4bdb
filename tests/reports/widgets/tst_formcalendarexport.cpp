/*
 * Drives the calendar export dialog through its visible controls, with a fixed clock and a test
 * data home seeded with two jobs. It checks the default period, the suggested file name and
 * folder, which jobs reach the written file, and the messages or errors the dialog shows. Each
 * test builds the dialog through Open, which replaces the save-file prompt with a lambda: it
 * records every suggested path and answers with FChosen, so the written file can be read back from
 * the temporary folder. init runs before each test and cleanup after it, destroying the form
 * before its data home.
 */
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include "reports/widgets/FormCalendarExport.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"
#include "ui/widgets/WindowTitleWidth.h"

// Today is Wednesday 10 March 2027. Jobs "Мартовское" on 8 March and "Апрельское" on 2 April.
class TestFormCalendarExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensOnTheComingMonth();
    void typedPeriodIsSaved();
    void whatTheDialogTells_data();
    void whatTheDialogTells();
    void nextSaveOpensInTheFolderLastUsed();

private:
    // Replaces any earlier dialog with a fresh one on the current data home. Each save prompt
    // appends the suggested path to FSuggested and returns FChosen; a null FChosen plays the part
    // of a cancelled prompt. qFatal stops the whole run if the window is never exposed, because
    // the key and mouse events below would reach nothing.
    TFormCalendarExport& Open() {
        FForm = std::make_unique<TFormCalendarExport>(FHome->Data());
        FForm->AskFileName = [this](const QString& suggested) {
            FSuggested << suggested;
            return FChosen;
        };
        FForm->show();
        if (!QTest::qWaitForWindowExposed(FForm.get())) qFatal("the dialog was not shown");
        return *FForm;
    }
    // Selecting the day section first lets the digits fill day, month and year in turn, so
    // "01032027" becomes 1 March 2027. Tab then leaves the field, as a user would, before the date
    // is read back.
    static void Type(QDateEdit* picker, const QString& date) {
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(picker, date);
        QTest::keyClick(picker, Qt::Key_Tab);
    }
    // Presses OK in the dialog's button box, the way a user starts the export.
    void Save() { QTest::mouseClick(FForm->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton); }
    // Returns an empty array when the file at FChosen is missing or can't be opened.
    QByteArray Written() const {
        QFile file(FChosen);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TFormCalendarExport> FForm;
    // A single folder shared by every test in the object, which is why cleanup removes the chosen
    // file and whatTheDialogTells can expect the folder empty.
    QTemporaryDir FDir;
    QString FChosen;
    // Every path the dialog proposed, in call order, one entry per save prompt.
    QStringList FSuggested;
};

void TestFormCalendarExport::init() {
    // The + 0.5 is half a day past midnight, so the clock reads noon on the 10th.
    TClock::SetNow(EncodeDate(2027, 3, 10) + 0.5);
    // Test mode moves QStandardPaths to test-only locations, so the documents folder these tests
    // compare against is not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    FHome = std::make_unique<TTestHome>();
    TdmMain& data = FHome->Data();
    InsertRow(data, QStringLiteral("Job"),
              {{QStringLiteral("PlanJob"), "Мартовское"}, {QStringLiteral("JobDate"), EncodeDate(2027, 3, 8)}});
    InsertRow(data, QStringLiteral("Job"),
              {{QStringLiteral("PlanJob"), "Апрельское"}, {QStringLiteral("JobDate"), EncodeDate(2027, 4, 2)}});
    // The default answer of the save prompt; tests that need another one overwrite it after init.
    FChosen = FDir.filePath(QStringLiteral("план.ics"));
    FSuggested.clear();
}

void TestFormCalendarExport::cleanup() {
    // The form goes first because it was built on the data home that is reset next.
    FForm.reset();
    FHome.reset();
    QFile::remove(FChosen);
}

void TestFormCalendarExport::opensOnTheComingMonth() {
    TFormCalendarExport& form = Open();
    QCOMPARE(form.windowTitle(), QStringLiteral("Экспорт в календарь"));
    // Wide enough for a window manager to show the title whole.
    QVERIFY2(form.frameGeometry().width() >= WindowTitleWidth(&form),
             qPrintable(QString("%1 < %2").arg(form.frameGeometry().width()).arg(WindowTitleWidth(&form))));
    QCOMPARE(form.DateTimePickerStart->date(), QDate(2027, 3, 10));
    // The period opens on today and the same day a month later, 10 March to 10 April.
    QCOMPARE(form.DateTimePickerEnd->date(), QDate(2027, 4, 10));
    Save();
    QCOMPARE(FSuggested.size(), 1);
    // Both ends of the period appear in the name as dd.MM.yyyy.
    QCOMPARE(QFileInfo(FSuggested[0]).fileName(), QStringLiteral("ZARO 10.03.2027-10.04.2027.ics"));
    QCOMPARE(QFileInfo(FSuggested[0]).absolutePath(),
             QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absoluteFilePath());
    QVERIFY(Written().contains("SUMMARY:Апрельское"));
    // The 8 March job lies before the 10 March start, so only the 2 April job is exported.
    QVERIFY(!Written().contains("SUMMARY:Мартовское"));
}

void TestFormCalendarExport::typedPeriodIsSaved() {
    TFormCalendarExport& form = Open();
    // Moving the start back to 1 March takes in the 8 March job, and ending on 30 March drops the
    // 2 April one.
    Type(form.DateTimePickerStart, QStringLiteral("01032027"));
    Type(form.DateTimePickerEnd, QStringLiteral("30032027"));
    QCOMPARE(form.DateTimePickerStart->date(), QDate(2027, 3, 1));
    QCOMPARE(form.DateTimePickerEnd->date(), QDate(2027, 3, 30));
    Save();
    QCOMPARE(QFileInfo(FSuggested.value(0)).fileName(), QStringLiteral("ZARO 01.03.2027-30.03.2027.ics"));
    QVERIFY(Written().contains("SUMMARY:Мартовское"));
    QVERIFY(!Written().contains("SUMMARY:Апрельское"));
    // A successful save reports the chosen path once, then closes the dialog as accepted.
    QCOMPARE(FHome->Prompt.Messages, QStringList{QStringLiteral("Календарь сохранен: ") + FChosen});
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestFormCalendarExport::whatTheDialogTells_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QString>("error");
    // A cancelled save dialog leaves the period open to change.
    QTest::newRow("save cancelled") << QDate(2027, 3, 1) << "" << 1 << "";
    // A 1 May start lies after the default 10 April end, so the dialog refuses before it ever asks
    // for a file.
    QTest::newRow("reversed period") << QDate(2027, 5, 1) << "план.ics" << 0 << "Начало периода позже его конца.";
    // The prompt answers with a path inside a folder that does not exist, so writing fails. The
    // error is matched by its prefix only.
    QTest::newRow("missing folder") << QDate(2027, 3, 1) << "нет/план.ics" << 1
                                    << "Произошла ошибка при экспорте (нет папки";
}

void TestFormCalendarExport::whatTheDialogTells() {
    QFETCH(QDate, from);
    QFETCH(QString, chosen);
    QFETCH(int, asked);
    QFETCH(QString, error);
    // An empty row value leaves FChosen null, which the stub returns as a cancelled prompt.
    FChosen = chosen.isEmpty() ? QString() : FDir.filePath(chosen);
    TFormCalendarExport& form = Open();
    form.DateTimePickerStart->setDate(from);
    Save();
    QCOMPARE(FSuggested.size(), asked);
    QVERIFY(FHome->Prompt.Messages.isEmpty());
    QCOMPARE(FHome->Prompt.Errors.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) QVERIFY2(FHome->Prompt.Errors[0].startsWith(error), qPrintable(FHome->Prompt.Errors[0]));
    // On a cancel, a refusal or an error, the dialog stays open and leaves no file behind in the
    // folder.
    QVERIFY(form.isVisible());
    QVERIFY(QDir(FDir.path()).isEmpty());
}

void TestFormCalendarExport::nextSaveOpensInTheFolderLastUsed() {
    Open();
    Save();
    // Destroying the form between saves shows that the folder is remembered beyond one dialog.
    FForm.reset();
    // The next time, and after the program starts again, the dialog opens where the file went.
    Open();
    Save();
    QCOMPARE(FSuggested.size(), 2);
    QCOMPARE(QFileInfo(FSuggested[1]).absolutePath(), QFileInfo(FDir.path()).absoluteFilePath());
    // A folder since removed gives way to the documents folder.
    QTemporaryDir gone;
    // The third save goes into a folder that is deleted, together with its file, before the fourth
    // prompt.
    FChosen = gone.filePath(QStringLiteral("план.ics"));
    FForm.reset();
    Open();
    Save();
    QVERIFY(gone.remove());
    FForm.reset();
    Open();
    Save();
    // Four prompts were made, one per save, and the last one falls back to the documents folder.
    QCOMPARE(FSuggested.size(), 4);
    QCOMPARE(QFileInfo(FSuggested[3]).absolutePath(),
             QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absoluteFilePath());
}

QTEST_MAIN(TestFormCalendarExport)
#include "tst_formcalendarexport.moc"
