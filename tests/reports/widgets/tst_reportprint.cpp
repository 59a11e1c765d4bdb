// Both report windows on paper: what "Печать" and "PDF" take from the window, and the PDF file.
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "reports/widgets/FormReport.h"
#include "reports/widgets/FormReportSvod.h"
#include "reports/widgets/ReportPrintButtons.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

class TestReportPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void htmlShowsTextAsText();
    void summaryPrintsThePeriodTheOpenTabAndItsTotals();
    void jobReportPrintsItsFiltersAndTheBuiltList();
    void pdfIsWrittenOrTheReasonTold_data();
    void pdfIsWrittenOrTheReasonTold();
    void pdfDialogOpensInTheFolderLastUsed();

private:
    void AddJob(const QString& name, int task, double planHours, double factHours) {
        InsertRow(FHome->Data(), QStringLiteral("Job"),
                  {{QStringLiteral("JobDate"), FDay},
                   {QStringLiteral("PlanJob"), name},
                   {QStringLiteral("FIDTask"), task},
                   {QStringLiteral("TimePlanExecution"), planHours * kOneHour},
                   {QStringLiteral("TimeFactExecution"), factHours * kOneHour}});
    }
    int AddTask(const QString& name, const QVariant& parent = {}) {
        return InsertRow(FHome->Data(), QStringLiteral("Task"),
                         {{QStringLiteral("NameTask"), name}, {QStringLiteral("FIDParentTask"), parent}});
    }

    std::unique_ptr<TTestHome> FHome;
    // Wednesday, 9 December 2026. It falls inside the summary's month period (01.12–31.12) and the
    // job report's Monday-to-Sunday week (07.12–13.12), which the tests below compare against.
    const TDateTime FDay = EncodeDate(2026, 12, 9);
};

void TestReportPrint::init() {
    // The clock is fixed before the home and the forms exist, so every default period is worked
    // out from FDay rather than from today's date.
    TClock::SetNow(FDay + EncodeTime(11, 0));
    FHome = std::make_unique<TTestHome>();
    // AddTask returns the new row's id, so the subtask can name the root as its parent.
    const int root = AddTask(QStringLiteral("Внедрение"));
    // Plan 20 h and fact 26 h give totals past one day, printed as "26:00". The angle brackets
    // test escaping in the HTML against the raw text kept in the content.
    AddJob(QStringLiteral("Созвон <важно>"), AddTask(QStringLiteral("Анализ"), root), 20, 26);
}

void TestReportPrint::cleanup() {
    FHome.reset();
    // The fixed time is dropped after each test so it does not reach the next one.
    TClock::Reset();
}

void TestReportPrint::htmlShowsTextAsText() {
    TReportPrint report;
    report.Title = QStringLiteral("Отчет");
    // A table with one cell whose text is markup and entities.
    report.Tables << TReportTable{{QStringLiteral("Дело")}, {{QStringLiteral("<b>&</b>")}}, {0}, {}};
    const QString html = ReportHtml(report);
    // ReportHtml escapes <, > and & in cell text, so the markup is printed as characters and no
    // tag reaches the page.
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;&amp;&lt;/b&gt;")));
    QVERIFY(!html.contains(QStringLiteral("<b>")));
}

void TestReportPrint::summaryPrintsThePeriodTheOpenTabAndItsTotals() {
    TFormReportSvod form(FHome->Data());
    // Index 1 opens the second tab. Its caption ends the subtitle checked below.
    form.PageControl1->setCurrentIndex(1);
    const TReportPrint report = form.PrintContent();
    QCOMPARE(report.Title, QStringLiteral("Сводный отчет"));
    QCOMPARE(report.Subtitle, QStringLiteral("Период: 01.12.2026 – 31.12.2026. Задачи/Категории"));
    QCOMPARE(report.Tables.size(), 2);
    QCOMPARE(report.Charts.size(), 2);
    const TReportTable& tasks = report.Tables[0];
    QCOMPARE(tasks.Headers.value(0), QStringLiteral("Задача"));
    // The tree as shown: the parent carries its subtask's hours past a day, the subtask one level in.
    QCOMPARE(tasks.Rows.value(0).mid(0, 3), QStringList({"Внедрение", "20:00", "26:00"}));
    QCOMPARE(tasks.Rows.value(1).value(0), QStringLiteral("Анализ"));
    QCOMPARE(tasks.Levels.mid(0, 2), QList<int>({0, 1}));
    // The footer's hour columns equal the only job's hours, since that job is all the period
    // holds.
    QCOMPARE(tasks.Footer.mid(1, 2), QStringList({"20:00", "26:00"}));
}

void TestReportPrint::jobReportPrintsItsFiltersAndTheBuiltList() {
    TFormReport form(FHome->Data());
    // PrintContent takes the list as built, so it is built first.
    form.ActionMakeExecute();
    const TReportPrint report = form.PrintContent();
    QCOMPARE(report.Title, QStringLiteral("Отчет"));
    // Only the start is fixed, because the filters follow the period in the subtitle.
    QVERIFY2(report.Subtitle.startsWith(QStringLiteral("Период: 07.12.2026 – 13.12.2026")), qPrintable(report.Subtitle));
    QCOMPARE(report.Tables.size(), 1);
    QCOMPARE(report.Tables[0].Rows.size(), 1);
    // Content keeps the text raw. Escaping happens only when HTML is made from it.
    QVERIFY(report.Tables[0].Rows[0].contains(QStringLiteral("Созвон <важно>")));
}

void TestReportPrint::pdfIsWrittenOrTheReasonTold_data() {
    QTest::addColumn<bool>("writable");
    QTest::newRow("into a folder") << true;
    QTest::newRow("into a folder that is not there") << false;
}

void TestReportPrint::pdfIsWrittenOrTheReasonTold() {
    QFETCH(bool, writable);
    QTemporaryDir folder;
    // The unwritable case points into a subfolder "нет" that is never made.
    const QString path = writable ? folder.filePath(QStringLiteral("Сводный отчет.pdf"))
                                  : folder.filePath(QStringLiteral("нет/отчет.pdf"));
    TFormReportSvod form(FHome->Data());
    QString suggested;
    // Replacing AskPdfName keeps the file dialog from opening. The hook receives the suggested
    // name and returns the path to write.
    form.PrintButtons->AskPdfName = [&](const QString& name) {
        suggested = name;
        return path;
    };
    QTest::mouseClick(form.PrintButtons->ButtonPdf, Qt::LeftButton);
    QVERIFY(suggested.endsWith(QStringLiteral("/Сводный отчет.pdf")));
    QFile pdf(path);
    QCOMPARE(pdf.exists(), writable);
    // A failed write is told once, through the home's prompt, and leaves no file.
    QCOMPARE(FHome->Prompt.Errors.size(), writable ? 0 : 1);
    if (!writable) {
        QVERIFY(FHome->Prompt.Errors[0].startsWith(QStringLiteral("PDF не сохранён (")));
        return;
    }
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.contains("/Type /Page"));
    // Hidden files are counted too, so no temporary or leftover file may sit beside the PDF.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestReportPrint::pdfDialogOpensInTheFolderLastUsed() {
    QTemporaryDir folder;
    TFormReportSvod form(FHome->Data());
    QStringList suggested;
    form.PrintButtons->AskPdfName = [&](const QString& name) {
        suggested << name;
        return folder.filePath(QStringLiteral("отчет.pdf"));
    };
    QTest::mouseClick(form.PrintButtons->ButtonPdf, Qt::LeftButton);
    QTest::mouseClick(form.PrintButtons->ButtonPdf, Qt::LeftButton);
    QCOMPARE(suggested.size(), 2);
    // The first suggestion is outside the temporary folder, since nothing was saved yet. The
    // second is in the folder that the first save used.
    QVERIFY(QFileInfo(suggested[0]).absolutePath() != QFileInfo(folder.path()).absoluteFilePath());
    QCOMPARE(QFileInfo(suggested[1]).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
}

QTEST_MAIN(TestReportPrint)
#include "tst_reportprint.moc"
