/*
 * Drives the job report window with a fixed clock and a small seeded set of places, a project, a
 * customer and five jobs. It checks when the job list gets built, what the filters and the period
 * leave in it, and how export writes a file and opens it. It also covers how jobs saved elsewhere
 * and reversed periods are handled. Open stubs both the file prompt and the file opener, so an
 * export stores the suggestion in FSuggested, writes to FChosen and records the opened URL in
 * FOpened without launching anything. Names reads the list's PlanJob column, sorted.
 */
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include "ui/widgets/LookupEdit.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/Grid.h"
#include "reports/widgets/FormReport.h"
#include "reports/widgets/PeriodWarning.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

// Wednesday 10 March 2027, so the report opens on 8..14 March. Places Офис, Дом; project Сайт;
// customer Альфа. Jobs: "Отчет" (8 March, Офис, Сайт, Альфа), "Звонок" (10 March, Дом),
// "Письмо" (14 March, no place), "Прошлое" (7 March) and "Будущее" (15 March).
class TestFormReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void exportRightAfterOpeningBuildsTheListFirst_data();
    void exportRightAfterOpeningBuildsTheListFirst();
    void cancelledOrFailedExportOpensNothing();
    void aJobSavedElsewhereShowsUp();
    void filtersNarrowTheList_data();
    void filtersNarrowTheList();
    void theWindowIsSingle();
    void aReversedPeriodIsRefused_data();
    void aReversedPeriodIsRefused();

private:
    // Each call creates a new form. AskFileName returns FChosen, which init leaves empty so the
    // prompt acts as cancelled until a test sets a path. OpenFile records the URL and reports
    // success.
    TFormReport& Open() {
        FForm = new TFormReport(FHome->Data());
        FForm->AskFileName = [this](const QString& suggested) {
            FSuggested = suggested;
            return FChosen;
        };
        FForm->OpenFile = [this](const QUrl& file) {
            FOpened << file;
            return true;
        };
        FForm->show();
        if (!QTest::qWaitForWindowExposed(FForm)) qFatal("the report was not shown");
        return *FForm;
    }
    // Sorting makes the comparisons independent of the order the grid shows its rows in.
    QStringList Names() const {
        QStringList names;
        const TFrameListJob& list = *FForm->JobList();
        for (int row = 0; row < list.RowCount(); ++row)
            names << list.Grid()->Rows().Value(row, QStringLiteral("PlanJob")).toString();
        names.sort();
        return names;
    }
    // Adds a job on the given day of March 2027, with any link fields merged in, and returns the
    // new id from InsertRow.
    int AddJob(const QString& text, int day, const QVariantMap& links = {}) {
        QVariantMap values = links;
        values.insert(QStringLiteral("PlanJob"), text);
        values.insert(QStringLiteral("JobDate"), EncodeDate(2027, 3, day));
        return InsertRow(FHome->Data(), QStringLiteral("Job"), values);
    }

    std::unique_ptr<TTestHome> FHome;
    // QPointer reads null once the form is gone, and deleting a null pointer in cleanup does
    // nothing.
    QPointer<TFormReport> FForm;
    QTemporaryDir FDir;
    QString FChosen;
    QString FSuggested;
    QList<QUrl> FOpened;
    // Ids of the two places, used to tick them in the place list.
    int FOffice = 0, FHomePlace = 0;
};

void TestFormReport::init() {
    TClock::SetNow(EncodeDate(2027, 3, 10) + 0.5);
    FHome = std::make_unique<TTestHome>();
    TdmMain& data = FHome->Data();
    FOffice = InsertRow(data, QStringLiteral("JobPlace"), {{QStringLiteral("NameJobPlace"), "Офис"}});
    FHomePlace = InsertRow(data, QStringLiteral("JobPlace"), {{QStringLiteral("NameJobPlace"), "Дом"}});
    const int project = InsertRow(data, QStringLiteral("Project"), {{QStringLiteral("NameProject"), "Сайт"}});
    const int customer = InsertRow(data, QStringLiteral("Customer"), {{QStringLiteral("NameCustomer"), "Альфа"}});
    AddJob(QStringLiteral("Отчет"), 8,
           {{QStringLiteral("FIDJobPlace"), FOffice}, {QStringLiteral("FIDProject"), project},
            {QStringLiteral("FIDCustomer"), customer}});
    AddJob(QStringLiteral("Звонок"), 10, {{QStringLiteral("FIDJobPlace"), FHomePlace}});
    AddJob(QStringLiteral("Письмо"), 14);
    AddJob(QStringLiteral("Прошлое"), 7);
    AddJob(QStringLiteral("Будущее"), 15);
    // An empty FChosen makes any export before a test sets a path behave as a cancelled prompt.
    FChosen.clear();
    FSuggested.clear();
    FOpened.clear();
}

void TestFormReport::cleanup() {
    delete FForm;
    FHome.reset();
    // Resets the clock so the fixed time does not carry over into later code.
    TClock::Reset();
}

void TestFormReport::exportRightAfterOpeningBuildsTheListFirst_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("workbook") << "report.xlsx";
    QTest::newRow("csv") << "report.csv";
}

void TestFormReport::exportRightAfterOpeningBuildsTheListFirst() {
    QFETCH(QString, file);
    TFormReport& form = Open();
    QVERIFY(!form.Built());
    // A report that has just opened shows no rows until something builds it.
    QCOMPARE(form.JobList()->RowCount(), 0);
    FChosen = FDir.filePath(file);
    // Export is pressed while nothing is built, so the export has to build the list first.
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    QVERIFY(form.Built());
    // After building with unchanged filters, the build button is disabled because there is nothing
    // new to build.
    QVERIFY(!form.BitBtn1->isEnabled());
    QCOMPARE(Names(), (QStringList{"Звонок", "Отчет", "Письмо"}));
    // Both rows get the same .xlsx suggestion; the format written follows the extension of the
    // path the prompt returns.
    QCOMPARE(QFileInfo(FSuggested).fileName(), QStringLiteral("Отчет 08.03.2027-14.03.2027.xlsx"));
    QCOMPARE(FOpened, QList<QUrl>{QUrl::fromLocalFile(FChosen)});
    QFile written(FChosen);
    QVERIFY(written.open(QIODevice::ReadOnly));
    if (file.endsWith(QLatin1String(".csv"))) {
        // One title line and a line per listed job.
        const QStringList lines = QString::fromUtf8(written.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One title line plus the three jobs of the week makes four lines.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].contains(QStringLiteral("Дата;Запланировано;Потрачено")));
        // Either hour format is accepted for the zero durations.
        QVERIFY(lines[1].startsWith(QStringLiteral("08.03.2027;0:00;0:00")) ||
                lines[1].startsWith(QStringLiteral("08.03.2027;00:00;00:00")));
    } else {
        // An xlsx workbook is a zip archive, and zip data starts with "PK".
        QVERIFY(written.read(2) == "PK");
    }
    // A successful export shows neither a message nor an error.
    QVERIFY(FHome->Prompt.All.isEmpty());
}

void TestFormReport::cancelledOrFailedExportOpensNothing() {
    TFormReport& form = Open();
    // With FChosen still empty the prompt is cancelled, so nothing is opened and nothing is
    // reported.
    form.ActionExportExecute();
    QVERIFY(FOpened.isEmpty());
    QVERIFY(FHome->Prompt.All.isEmpty());
    // A subfolder that does not exist makes the write fail.
    FChosen = FDir.filePath(QStringLiteral("missing/report.xlsx"));
    form.ActionExportExecute();
    QVERIFY(FOpened.isEmpty());
    QCOMPARE(FHome->Prompt.Errors.size(), 1);
    QVERIFY(FHome->Prompt.Errors[0].startsWith(QStringLiteral("Произошла ошибка при экспорте (")));
    // The error closes with the parenthesis around its cause.
    QVERIFY(FHome->Prompt.Errors[0].endsWith(u')'));
    QVERIFY(!QFileInfo::exists(FChosen));
}

void TestFormReport::aJobSavedElsewhereShowsUp() {
    TFormReport& form = Open();
    // Not built yet: the change builds it.
    TChangeEvent::Broadcast(WM_JOB_CHANGED, 0, CHANGE_SAVED);
    QVERIFY(form.Built());
    QCOMPARE(Names(), (QStringList{"Звонок", "Отчет", "Письмо"}));
    TFrameListJob& list = *form.JobList();
    // Selects the second row so the test can check that the selection survives the rebuild.
    const int current = list.Grid()->Rows().Value(1, QStringLiteral("IDJob")).toInt();
    list.LocateId(current);
    const int id = AddJob(QStringLiteral("Новое"), 9);
    // 20 March lies outside the 8..14 March week, so only "Новое" should appear.
    AddJob(QStringLiteral("Позже"), 20);
    TChangeEvent::Broadcast(WM_JOB_CHANGED, id, CHANGE_CREATED);
    QCOMPARE(Names(), (QStringList{"Звонок", "Новое", "Отчет", "Письмо"}));
    // The rebuild keeps the row that was current before it.
    QCOMPARE(list.GetCurrentId(), current);
    QVERIFY(form.Built());
}

void TestFormReport::filtersNarrowTheList_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    // Ticking both places keeps only the jobs that have a place, which drops "Письмо".
    QTest::newRow("two places") << "places" << QStringList{"Звонок", "Отчет"};
    QTest::newRow("one place") << "office" << QStringList{"Отчет"};
    QTest::newRow("project") << "project" << QStringList{"Отчет"};
    QTest::newRow("customer") << "customer" << QStringList{"Отчет"};
    // 9..15 March takes in "Будущее" and drops "Отчет" of 8 March.
    QTest::newRow("period") << "period" << QStringList{"Будущее", "Звонок", "Письмо"};
}

void TestFormReport::filtersNarrowTheList() {
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    TFormReport& form = Open();
    // Builds once, so each filter change below is judged against a list that is already shown.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QCOMPARE(Names().size(), 3);
    // Ticks the place item whose UserRole data holds the given id.
    const auto tick = [&](int id) {
        for (int i = 0; i < form.CheckListBoxPlace->count(); ++i)
            if (form.CheckListBoxPlace->item(i)->data(Qt::UserRole).toInt() == id)
                form.CheckListBoxPlace->item(i)->setCheckState(Qt::Checked);
    };
    // The Down key moves the lookup's combo to its next entry, here the one seeded project or
    // customer.
    const auto choose = [](TLookupEdit* lookup) {
        lookup->Combo->setFocus();
        QTest::keyClick(lookup->Combo, Qt::Key_Down);
    };
    if (filter == QLatin1String("places")) {
        tick(FOffice);
        tick(FHomePlace);
    }
    if (filter == QLatin1String("office")) tick(FOffice);
    if (filter == QLatin1String("project")) choose(form.DBLookupComboboxEhProject);
    if (filter == QLatin1String("customer")) choose(form.DBLookupComboboxEhCustomer);
    if (filter == QLatin1String("period")) {
        form.DateTimePickerStart->setDate(QDate(2027, 3, 9));
        form.DateTimePickerEnd->setDate(QDate(2027, 3, 15));
    }
    // A changed filter waits for "Сформировать".
    QVERIFY(!form.Built());
    QVERIFY(form.BitBtn1->isEnabled());
    QCOMPARE(Names().size(), 3);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    QCOMPARE(Names(), names);
    QVERIFY(form.Built());
}

void TestFormReport::theWindowIsSingle() {
    QPointer<TFormReport> single;
    // The first call creates the window and stores it in single.
    ShowJobReport(FHome->Data(), nullptr, single);
    QVERIFY(single);
    TFormReport* first = single;
    first->showMinimized();
    // With single still alive, the call reuses the same window and brings it back from minimized.
    ShowJobReport(FHome->Data(), nullptr, single);
    QCOMPARE(single.data(), first);
    QVERIFY(!(first->windowState() & Qt::WindowMinimized));
    first->close();
    // QTRY_VERIFY keeps processing events until closing has cleared the pointer.
    QTRY_VERIFY(!single);
}

void TestFormReport::aReversedPeriodIsRefused_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("built");
    QTest::addColumn<QString>("message");
    const QString refused = QStringLiteral("Начало периода позже его конца.");
    QTest::newRow("Сформировать") << "make" << false << refused;
    QTest::newRow("Экспорт") << "export" << false << refused;
    // The built column makes a list exist before the period is reversed, so the test can check
    // that the list survives.
    QTest::newRow("Сформировать after a list") << "make" << true << refused;
    // A job saved elsewhere builds nothing for such a period, and asks nothing either.
    QTest::newRow("job saved elsewhere") << "job" << false << QString();
}

void TestFormReport::aReversedPeriodIsRefused() {
    QFETCH(QString, action);
    QFETCH(bool, built);
    QFETCH(QString, message);
    TFormReport& form = Open();
    if (built) QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    const QStringList before = Names();
    QVERIFY(!form.PeriodWarning->isVisible());
    form.DateTimePickerEnd->setFocus();
    form.DateTimePickerEnd->setSelectedSection(QDateTimeEdit::DaySection);
    // An end of 1 March lies before the default start of 8 March, so the warning shows as soon as
    // the field is left.
    QTest::keyClicks(form.DateTimePickerEnd, QStringLiteral("01032027"));
    QTest::keyClick(form.DateTimePickerEnd, Qt::Key_Tab);
    QCOMPARE(form.DateTimePickerEnd->date(), QDate(2027, 3, 1));
    QVERIFY(form.PeriodWarning->isVisible());
    QCOMPARE(form.PeriodWarning->text(), QStringLiteral("Начало периода позже его конца."));
    FChosen = FDir.filePath(QStringLiteral("reversed.xlsx"));
    if (action == QLatin1String("make")) QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    if (action == QLatin1String("export")) QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    if (action == QLatin1String("job")) TChangeEvent::Broadcast(WM_JOB_CHANGED, 0, CHANGE_SAVED);
    // Making and exporting each report the refusal once; a broadcast change reports nothing.
    QCOMPARE(FHome->Prompt.Errors, message.isEmpty() ? QStringList() : QStringList{message});
    // Not built: the list stays as it was and "Сформировать" stays at hand.
    QVERIFY(!form.Built());
    QVERIFY(form.BitBtn1->isEnabled());
    QCOMPARE(Names(), before);
    // The refusal happens before any file is asked for or written.
    QVERIFY(FSuggested.isEmpty());
    QVERIFY(!QFile::exists(FChosen));
}

QTEST_MAIN(TestFormReport)
#include "tst_formreport.moc"
