/*
 * Tests the calendar export end to end: jobs and yearly events from a test base are written
 * through WriteCalendar or ExportCalendarFile, parsed back with libical and compared field by
 * field. init pins the clock at kToday + 0.5 and gives each test a new home, which cleanup drops,
 * so repeat copies and periods depend on that date. Helpers add rows, collect an export in memory
 * and expand a recurrence rule over one year. The same executable also serves as the second
 * program: main sends a --worker call to RunWorker, which the concurrency and full-disk tests
 * start. Command-line tests run the export verb and check exit codes, output streams and messages.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <libical/ical.h>
#include <unistd.h>

#include "model/DmMain.h"
#include "reports/CalendarExport.h"
#include "reports/ExportFileText.h"
#include "storage/Clock.h"
#include "support/AsOtherUser.h"
#include "support/FailingTarget.h"
#include "support/CliRun.h"
#include "support/InsertRow.h"
#include "support/SecondProgram.h"
#include "support/SmallDisk.h"
#include "support/TestEngine.h"
#include "support/TestHome.h"

namespace {

// Today is Wednesday 10 March 2027; the exported period is March 2027 unless told otherwise.
const TDateTime kToday = EncodeDate(2027, 3, 10);
// Default export period, from the first to the last day of March 2027; onlyThePeriodsJobsAreIn
// checks that both ends are included.
const TDateTime kFrom = EncodeDate(2027, 3, 1);
const TDateTime kTo = EncodeDate(2027, 3, 31);

// One parsed VEVENT, its texts as a calendar program reads them.
struct TItem {
    // Start and End hold libical's text for DTSTART and DTEND, such as 20270308T100000 for a timed
    // start or 20270308 for a date; Rule is the RRULE text and stays empty when there is none.
    QString Uid, Summary, Description, Location, Categories, Start, End, Rule;
    bool StartIsDate = false;
    bool Floating = false;
    // True only when the program's own completion X property has the value TRUE; any other value,
    // or no such property, leaves it false.
    bool Completed = false;
    // Keeps the parsed start as a struct so that OccurrencesIn can start a recurrence iterator
    // from it.
    icaltimetype StartTime{};
};

// Maps a null libical string to a null QString, which compares equal to an empty expectation.
QString Text(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// Returns an empty string when the property is absent, and reads any kind other than DTSTART as
// DTEND. When given a pointer, it also reports whether the time is floating: not UTC and with no
// TZID parameter.
QString TimeText(icalcomponent* event, icalproperty_kind kind, bool* floating = nullptr) {
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    if (!property) return {};
    const icaltimetype time = kind == ICAL_DTSTART_PROPERTY ? icalproperty_get_dtstart(property)
                                                            : icalproperty_get_dtend(property);
    // A floating time has neither a zone nor "Z".
    if (floating)
        *floating = !icaltime_is_utc(time) && !icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return Text(icaltime_as_ical_string(time));
}

QList<TItem> Parse(const QByteArray& file) {
    QList<TItem> items;
    // The whole file is parsed as one component; a parse failure, or a top level that is not
    // VCALENDAR, gives an empty list and a warning, so the callers' size checks fail cleanly.
    icalcomponent* calendar = icalparser_parse_string(file.constData());
    if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
        qWarning("not a calendar");
        if (calendar) icalcomponent_free(calendar);
        return items;
    }
    // Only VEVENT children are read, in file order; tests rely on that order when they index
    // items[0] and items[1].
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        TItem item;
        item.Uid = Text(icalcomponent_get_uid(event));
        item.Summary = Text(icalcomponent_get_summary(event));
        item.Description = Text(icalcomponent_get_description(event));
        item.Location = Text(icalcomponent_get_location(event));
        if (icalproperty* categories = icalcomponent_get_first_property(event, ICAL_CATEGORIES_PROPERTY))
            item.Categories = Text(icalproperty_get_categories(categories));
        item.Start = TimeText(event, ICAL_DTSTART_PROPERTY, &item.Floating);
        item.End = TimeText(event, ICAL_DTEND_PROPERTY);
        item.StartTime = icalcomponent_get_dtstart(event);
        item.StartIsDate = item.StartTime.is_date != 0;
        if (icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
            icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
            item.Rule = Text(icalrecurrencetype_as_string(&recurrence));
        }
        // Every X property is scanned, because the completion flag is found by its name and has no
        // dedicated property kind.
        for (icalproperty* x = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); x;
             x = icalcomponent_get_next_property(event, ICAL_X_PROPERTY))
            if (qstrcmp(icalproperty_get_x_name(x), "X-ZARO-COMPLETED") == 0)
                item.Completed = qstrcmp(icalproperty_get_x(x), "TRUE") == 0;
        items << item;
    }
    // Freeing the calendar also frees its events, so every value kept has already been copied into
    // a QString or a plain struct.
    icalcomponent_free(calendar);
    return items;
}

// A missing or unreadable file reads as empty, so a comparison with the earlier content fails
// instead of aborting.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects the calendar in memory through a sink that appends each piece and reports success; a
// failed export is only logged, so the caller gets whatever bytes came before the failure.
QByteArray Export(TdmMain& data, TDateTime from = kFrom, TDateTime to = kTo) {
    QByteArray bytes;
    QString reason;
    const bool written = WriteCalendar(
        data, from, to,
        [&bytes](QByteArrayView piece, QString*) {
            bytes += piece;
            return true;
        },
        &reason);
    if (!written) qWarning("%s", qPrintable(reason));
    return bytes;
}

// Title and date are inserted after more, so they override any PlanJob or JobDate given there;
// returns the new row's id, which job UIDs embed.
int AddJob(TdmMain& data, const QString& title, TDateTime date, const QVariantMap& more = {}) {
    QVariantMap values = more;
    values.insert(QStringLiteral("PlanJob"), title);
    values.insert(QStringLiteral("JobDate"), date);
    return InsertRow(data, QStringLiteral("Job"), values);
}

// Every event added here has TypeofEvent 1; a null year, or 0, stands for an event without a year,
// as yearlyEventsRecur expects.
int AddEvent(TdmMain& data, const QString& name, int day, int month, const QVariant& year) {
    return InsertRow(data, QStringLiteral("Events"),
                     {{QStringLiteral("NameEvent"), name},
                      {QStringLiteral("DayEvent"), day},
                      {QStringLiteral("MonthEvent"), month},
                      {QStringLiteral("YearEvent"), year},
                      {QStringLiteral("TypeofEvent"), 1}});
}

// The dates (YYYYMMDD) a yearly item falls on in the given year.
QStringList OccurrencesIn(const TItem& item, int year) {
    // Walks the exported RRULE from the item's own start, stopping at the first occurrence after
    // the year or at the end of the series, and keeps those that fall inside the year. For a start
    // of 20240229, the export gives 20270228 for 2027 and 20280229 for 2028.
    QStringList dates;
    icalrecurrencetype rule = icalrecurrencetype_from_string(item.Rule.toUtf8().constData());
    icalrecur_iterator* iterator = icalrecur_iterator_new(rule, item.StartTime);
    for (icaltimetype next = icalrecur_iterator_next(iterator); !icaltime_is_null_time(next) && next.year <= year;
         next = icalrecur_iterator_next(iterator))
        if (next.year == year) dates << Text(icaltime_as_ical_string(next));
    icalrecur_iterator_free(iterator);
    return dates;
}

// How many exports each of the two programs makes in twoProgramsExportingAtOnce, so that their
// writes overlap.
constexpr int kWritesAtOnce = 10;

// The second program: exports its base's March to the file again and again, or, in a small disk
// mounted at a folder, exports a calendar larger than the disk over an earlier file.
int RunWorker(const QStringList& arguments) {
    // Arguments are a mode, a base path and a target: a file in export mode, or a folder on the
    // small disk for disk-full. Exit codes 2 to 5 each name the disk-full step that failed, so the
    // parent's comparison with 0 shows which step it was.
    TClock::SetNow(kToday + 0.5);
    TTestHome home;
    TdmMain& data = home.Data(false);
    if (!data.OpenDatabaseFile(arguments.value(1))) return WorkerFailed(home, QStringLiteral("open"));
    QString reason;
    if (arguments.value(0) == QLatin1String("disk-full")) {
        const QString target = arguments.value(2) + QStringLiteral("/план.ics");
        QFile earlier(target);
        // Seven bytes of earlier content are written first; an export over them must fail with the
        // no-space reason and leave those bytes intact.
        if (!earlier.open(QIODevice::WriteOnly) || earlier.write("earlier") != 7) return 2;
        earlier.close();
        if (ExportCalendarFile(data, kFrom, kTo, target, &reason)) return 3;
        if (!reason.contains(QStringLiteral("нет места на диске")) || ReadAll(target) != "earlier") {
            qWarning("%s", qPrintable(reason));
            return 4;
        }
        // Hidden files are listed too, so a temporary left by the failed write would also make
        // this fail.
        return QDir(arguments.value(2)).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("план.ics")}
                   ? 0
                   : 5;
    }
    // Every export goes to the same file the parent writes; the first failure ends the worker
    // through WorkerFailed with its reason.
    for (int i = 0; i < kWritesAtOnce; ++i)
        if (!ExportCalendarFile(data, kFrom, kTo, arguments.value(2), &reason)) return WorkerFailed(home, reason);
    return 0;
}

}  // namespace

class TestCalendarExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void jobsBecomeEvents_data();
    void jobsBecomeEvents();
    void textsComeBackAsTyped_data();
    void textsComeBackAsTyped();
    void yearlyEventsRecur_data();
    void yearlyEventsRecur();
    void uidsStayFromExportToExport();
    void yearlyEventsKeepTheirStartFromPeriodToPeriod_data();
    void yearlyEventsKeepTheirStartFromPeriodToPeriod();
    void readOnlyBaseExportsWithStableUids_data();
    void readOnlyBaseExportsWithStableUids();
    void repeatCopiesOfThePeriodAreIn();
    void onlyThePeriodsJobsAreIn();
    void failedWriteKeepsTheEarlierFile_data();
    void failedWriteKeepsTheEarlierFile();
    void fullDiskLeavesTheEarlierFile();
    void fullDiskIsSkippedWhereNoNamespaceCanBeMade();
    void twoProgramsExportingAtOnce();
    void commandLineWritesFileOrStandardOutput();
    void commandLineRefusesWrongCalls_data();
    void commandLineRefusesWrongCalls();

private:
    std::unique_ptr<TTestHome> FHome;
};

// Every test starts with the clock at kToday + 0.5 and a new home; cleanup drops that home before
// the next test makes its own.
void TestCalendarExport::init() {
    TClock::SetNow(kToday + 0.5);
    FHome = std::make_unique<TTestHome>();
}

void TestCalendarExport::cleanup() { FHome.reset(); }

void TestCalendarExport::jobsBecomeEvents_data() {
    // The end is the start plus the planned duration, or plus the actual one when it is longer:
    // 10:00 + 2:15 gives 12:15, and 23:30 + 1:00 gives 00:30 the next day. With neither duration,
    // the end is 30 minutes later. An untimed job becomes a date event that ends the next day, and
    // a done job's summary gains a check mark.
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QVariant>("plan");
    QTest::addColumn<QVariant>("fact");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("dtstart");
    QTest::addColumn<QString>("dtend");
    QTest::addColumn<QString>("summary");
    const QVariant none;
    QTest::newRow("timed, planned") << QVariant(EncodeTime(10, 0)) << QVariant(EncodeTime(1, 30)) << none << false
                                    << "20270308T100000" << "20270308T113000" << "Дело";
    QTest::newRow("timed, spent longer than planned")
        << QVariant(EncodeTime(10, 0)) << QVariant(EncodeTime(1, 0)) << QVariant(EncodeTime(2, 15)) << false
        << "20270308T100000" << "20270308T121500" << "Дело";
    QTest::newRow("timed, no duration") << QVariant(EncodeTime(9, 45)) << none << none << false << "20270308T094500"
                                        << "20270308T101500" << "Дело";
    QTest::newRow("timed, past midnight") << QVariant(EncodeTime(23, 30)) << QVariant(EncodeTime(1, 0)) << none
                                          << false << "20270308T233000" << "20270309T003000" << "Дело";
    QTest::newRow("untimed") << none << QVariant(EncodeTime(2, 0)) << none << false << "20270308" << "20270309"
                             << "Дело";
    QTest::newRow("timed, done") << QVariant(EncodeTime(10, 0)) << QVariant(EncodeTime(0, 30)) << none << true
                                 << "20270308T100000" << "20270308T103000" << "✓ Дело";
    QTest::newRow("untimed, done") << none << none << none << true << "20270308" << "20270309" << "✓ Дело";
}

void TestCalendarExport::jobsBecomeEvents() {
    QFETCH(QVariant, start);
    QFETCH(QVariant, plan);
    QFETCH(QVariant, fact);
    QFETCH(bool, completed);
    QFETCH(QString, dtstart);
    QFETCH(QString, dtend);
    QFETCH(QString, summary);
    TdmMain& data = FHome->Data();
    AddJob(data, QStringLiteral("Дело"), EncodeDate(2027, 3, 8),
           {{QStringLiteral("TimePlanStart"), start},
            {QStringLiteral("TimePlanExecution"), plan},
            {QStringLiteral("TimeFactExecution"), fact},
            {QStringLiteral("Completed"), completed ? 1 : 0}});
    const QByteArray file = Export(data);
    // The header lines and CRLF endings are compared byte for byte, and the file must also close
    // with END:VCALENDAR plus CRLF.
    QVERIFY(file.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//ZARO//ZARO 1.0.0//RU\r\n"));
    QVERIFY(file.endsWith("END:VCALENDAR\r\n"));
    const QList<TItem> items = Parse(file);
    QCOMPARE(items.size(), 1);
    const TItem& item = items[0];
    QCOMPARE(item.Summary, summary);
    QCOMPARE(item.Start, dtstart);
    QCOMPARE(item.End, dtend);
    // A job without a start time must give a DATE value; one with a start time must give a
    // DATE-TIME.
    QCOMPARE(item.StartIsDate, !start.isValid());
    // The program's clock times stand as they are in whatever zone the calendar is shown.
    QVERIFY(item.Floating);
    QCOMPARE(item.Completed, completed);
    QVERIFY(item.Rule.isEmpty());
    // DTSTAMP is checked loosely: the file needs a DTSTAMP line and some line that ends in Z.
    QVERIFY(file.contains("DTSTAMP:") && file.contains("Z\r\n"));
}

void TestCalendarExport::textsComeBackAsTyped_data() {
    // Each row gives the typed text and the text read back. CR and CRLF both come back as LF, ESC
    // is dropped and a tab becomes a space, so ESC[31m reads back as [31m.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");
    QTest::newRow("Cyrillic") << "Позвонить Ёжикову" << "Позвонить Ёжикову";
    QTest::newRow("comma, semicolon, backslash") << "a, b; c\\d" << "a, b; c\\d";
    QTest::newRow("line breaks") << "первая\nвторая\r\nтретья\rчетвёртая" << "первая\nвторая\nтретья\nчетвёртая";
    QTest::newRow("control characters") << "до\x1b[31mпосле\tконец" << "до[31mпосле конец";
    // 200 Cyrillic letters take 400 UTF-8 bytes, so every text property must be folded across
    // lines.
    QTest::newRow("a long line") << QString(200, u'ж') << QString(200, u'ж');
}

void TestCalendarExport::textsComeBackAsTyped() {
    QFETCH(QString, text);
    QFETCH(QString, read);
    TdmMain& data = FHome->Data();
    // One text fills the job's title, description, place and kind, and also names a yearless
    // event, so a single export covers every text property.
    const int place = InsertRow(data, QStringLiteral("JobPlace"), {{QStringLiteral("NameJobPlace"), text}});
    const int kind = InsertRow(data, QStringLiteral("KindJob"), {{QStringLiteral("NameKindJob"), text}});
    AddJob(data, text, EncodeDate(2027, 3, 8),
           {{QStringLiteral("PlanJobDescription"), text},
            {QStringLiteral("FIDJobPlace"), place},
            {QStringLiteral("FIDKindJob"), kind}});
    AddEvent(data, text, 8, 3, QVariant());
    const QByteArray file = Export(data);
    // Folded lines stay within 75 octets.
    for (const QByteArray& line : file.split('\n')) QVERIFY2(line.size() <= 76, line.constData());
    const QList<TItem> items = Parse(file);
    // The job comes before the event in the file, which the index-based checks below rely on.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].Summary, read);
    QCOMPARE(items[0].Description, read);
    QCOMPARE(items[0].Location, read);
    // A category is one value even when its name holds a comma.
    QCOMPARE(items[0].Categories, read);
    QCOMPARE(items[1].Summary, read);
}

void TestCalendarExport::yearlyEventsRecur_data() {
    QTest::addColumn<int>("day");
    // Without a year, or with year 0, the series starts in 2000. A 29 February event falls on 28
    // February in common years, and 29 February given for the common year 2023 starts on 20230228.
    QTest::addColumn<int>("month");
    QTest::addColumn<QVariant>("year");
    QTest::addColumn<QString>("dtstart");
    QTest::addColumn<QStringList>("in2027");
    QTest::addColumn<QStringList>("in2028");
    QTest::newRow("with a year") << 12 << 4 << QVariant(1961) << "19610412" << QStringList{"20270412"}
                                 << QStringList{"20280412"};
    QTest::newRow("without a year: from 2000")
        << 8 << 3 << QVariant() << "20000308" << QStringList{"20270308"} << QStringList{"20280308"};
    QTest::newRow("year 0 is none") << 31 << 12 << QVariant(0) << "20001231" << QStringList{"20271231"}
                                    << QStringList{"20281231"};
    QTest::newRow("29 February: on the 28th of a common year")
        << 29 << 2 << QVariant(2024) << "20240229" << QStringList{"20270228"} << QStringList{"20280229"};
    QTest::newRow("29 February without a year") << 29 << 2 << QVariant() << "20000229" << QStringList{"20270228"}
                                                << QStringList{"20280229"};
    QTest::newRow("29 February of a common year given") << 29 << 2 << QVariant(2023) << "20230228"
                                                        << QStringList{"20270228"} << QStringList{"20280229"};
}

void TestCalendarExport::yearlyEventsRecur() {
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(QVariant, year);
    QFETCH(QString, dtstart);
    QFETCH(QStringList, in2027);
    QFETCH(QStringList, in2028);
    TdmMain& data = FHome->Data();
    const int id = AddEvent(data, QStringLiteral("Событие"), day, month, year);
    const QList<TItem> items = Parse(Export(data));
    QCOMPARE(items.size(), 1);
    const TItem& item = items[0];
    // The UID starts with event-, then the row id, then the base's domain after the @.
    QVERIFY(item.Uid.startsWith(QStringLiteral("event-%1@").arg(id)));
    QCOMPARE(item.Summary, QStringLiteral("Событие"));
    QVERIFY(item.StartIsDate);
    QCOMPARE(item.Start, dtstart);
    QVERIFY(item.Rule.startsWith(QStringLiteral("FREQ=YEARLY")));
    QCOMPARE(OccurrencesIn(item, 2027), in2027);
    QCOMPARE(OccurrencesIn(item, 2028), in2028);
}

void TestCalendarExport::yearlyEventsKeepTheirStartFromPeriodToPeriod_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<QVariant>("year");
    QTest::newRow("without a year") << 1 << 1 << QVariant();
    QTest::newRow("29 February without a year") << 29 << 2 << QVariant();
    QTest::newRow("with a year") << 12 << 4 << QVariant(1961);
    QTest::newRow("29 February with a year") << 29 << 2 << QVariant(2024);
}

void TestCalendarExport::yearlyEventsKeepTheirStartFromPeriodToPeriod() {
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(QVariant, year);
    TdmMain& data = FHome->Data();
    const int id = AddEvent(data, QStringLiteral("Событие"), day, month, year);
    // A file of a later period read after an earlier one replaces the series of the same UID: the
    // series must start where it did, or the calendar loses the earlier years.
    const QList<TItem> early = Parse(Export(data, EncodeDate(2027, 1, 1), EncodeDate(2027, 1, 31)));
    const QList<TItem> late = Parse(Export(data, EncodeDate(2029, 12, 1), EncodeDate(2030, 3, 31)));
    QCOMPARE(early.size(), 1);
    QCOMPARE(late.size(), 1);
    QCOMPARE(late[0].Uid, early[0].Uid);
    QVERIFY(early[0].Uid.startsWith(QStringLiteral("event-%1@").arg(id)));
    QCOMPARE(late[0].Start, early[0].Start);
    QCOMPARE(late[0].End, early[0].End);
    QCOMPARE(late[0].Rule, early[0].Rule);
    // Every year of both periods keeps its day.
    const QString expected = QDate(2027, month, 1).daysInMonth() < day
                                 ? QStringLiteral("2027%1%2").arg(month, 2, 10, QChar(u'0')).arg(28)
                                 : QStringLiteral("2027%1%2").arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
    QCOMPARE(OccurrencesIn(late[0], 2027), QStringList{expected});
    QCOMPARE(OccurrencesIn(early[0], 2027), QStringList{expected});
}

// Three items are expected, since the 31 April event is dropped. UIDs must survive a reopen of the
// base, differ from one another and have the form kind-id@domain, with a domain of at least 32
// characters shared by the base's items. A second home must get another domain.
void TestCalendarExport::uidsStayFromExportToExport() {
    TdmMain& data = FHome->Data();
    const int first = AddJob(data, QStringLiteral("Первое"), EncodeDate(2027, 3, 2));
    const int second = AddJob(data, QStringLiteral("Второе"), EncodeDate(2027, 3, 2));
    const int event = AddEvent(data, QStringLiteral("Событие"), 2, 3, QVariant());
    // A day no month has is left out.
    AddEvent(data, QStringLiteral("Невозможное"), 31, 4, QVariant());
    const QList<TItem> before = Parse(Export(data));
    FHome->Reopen();
    const QList<TItem> after = Parse(Export(FHome->Data()));
    QCOMPARE(before.size(), 3);
    QCOMPARE(after.size(), 3);
    QSet<QString> uids;
    // Items are compared by position, so the export order of jobs and events must be the same
    // before and after the reopen.
    for (int i = 0; i < before.size(); ++i) {
        QCOMPARE(after[i].Uid, before[i].Uid);
        uids.insert(before[i].Uid);
    }
    QCOMPARE(uids.size(), 3);
    const QString domain = before[0].Uid.section(u'@', 1);
    QVERIFY(domain.size() >= 32);
    QCOMPARE(before[0].Uid, QStringLiteral("job-%1@%2").arg(first).arg(domain));
    QCOMPARE(before[1].Uid, QStringLiteral("job-%1@%2").arg(second).arg(domain));
    QCOMPARE(before[2].Uid, QStringLiteral("event-%1@%2").arg(event).arg(domain));
    // Another base names its items otherwise.
    TTestHome other;
    AddJob(other.Data(), QStringLiteral("Первое"), EncodeDate(2027, 3, 2));
    QVERIFY(Parse(Export(other.Data()))[0].Uid.section(u'@', 1) != domain);
}

void TestCalendarExport::readOnlyBaseExportsWithStableUids_data() {
    QTest::addColumn<bool>("namedBefore");
    QTest::newRow("named before") << true;
    QTest::newRow("never named: after its path") << false;
}

void TestCalendarExport::readOnlyBaseExportsWithStableUids() {
    SKIP_ON_SERVER("a read-only base is a file the user may not write; on a server it is the login's rights");
    // A base exported before it went read-only reuses its stored id; a base never named gets an id
    // from its path without storing it, and two exports must still agree.
    QFETCH(bool, namedBefore);
    TdmMain& data = FHome->Data();
    AddJob(data, QStringLiteral("Дело"), EncodeDate(2027, 3, 2));
    const QString before = namedBefore ? Parse(Export(data))[0].Uid : QString();
    QVERIFY(FHome->ReopenReadOnly());
    const QList<TItem> first = Parse(Export(data));
    const QList<TItem> second = Parse(Export(data));
    QCOMPARE(first.size(), 1);
    QCOMPARE(second[0].Uid, first[0].Uid);
    if (namedBefore) QCOMPARE(first[0].Uid, before);
    // Counts the stored base ids: an export of the writable base stored one, and the read-only
    // base stored none.
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Config where codestring='icalbaseid'")).toInt(),
             namedBefore ? 1 : 0);
}

void TestCalendarExport::repeatCopiesOfThePeriodAreIn() {
    TdmMain& data = FHome->Data();
    // Adds a weekly series from 1 March to the end of 2027 through the command line; the October
    // export must hold its four 09:00 copies, on 4, 11, 18 and 25 October, each with its own UID.
    const TCliResult added = RunCommandLine(
        *FHome, {"job", "add", "--title", "Планёрка", "--date", "2027-03-01", "--start", "09:00", "--plan", "0:30",
                 "--repeat", "weekly:1:1", "--until", "2027-12-31"});
    QVERIFY2(added.Code == 0, qPrintable(added.Err));
    // Far beyond the copies made so far: made now, as the calendar would.
    const QList<TItem> items = Parse(Export(data, EncodeDate(2027, 10, 1), EncodeDate(2027, 10, 31)));
    QStringList starts;
    QSet<QString> uids;
    for (const TItem& item : items) {
        QCOMPARE(item.Summary, QStringLiteral("Планёрка"));
        starts << item.Start;
        uids.insert(item.Uid);
    }
    QCOMPARE(starts, (QStringList{"20271004T090000", "20271011T090000", "20271018T090000", "20271025T090000"}));
    QCOMPARE(uids.size(), 4);
}

void TestCalendarExport::onlyThePeriodsJobsAreIn() {
    TdmMain& data = FHome->Data();
    // Jobs on the days just before and after March are left out; both end days are kept, the last
    // one even at 23:59.
    AddJob(data, QStringLiteral("До"), EncodeDate(2027, 2, 28));
    AddJob(data, QStringLiteral("Первый день"), EncodeDate(2027, 3, 1));
    AddJob(data, QStringLiteral("Последний день"), EncodeDate(2027, 3, 31), {{QStringLiteral("TimePlanStart"), EncodeTime(23, 59)}});
    AddJob(data, QStringLiteral("После"), EncodeDate(2027, 4, 1));
    QStringList names;
    for (const TItem& item : Parse(Export(data))) names << item.Summary;
    QCOMPARE(names, (QStringList{"Первый день", "Последний день"}));
}

void TestCalendarExport::failedWriteKeepsTheEarlierFile_data() { TFailingTarget::AddRows(); }

// Rows come from TFailingTarget. Each failure must make the export return false, give a reason
// with a lowercase Cyrillic letter and leave the target as it was.
void TestCalendarExport::failedWriteKeepsTheEarlierFile() {
    QFETCH(QString, failure);
    TdmMain& data = FHome->Data();
    AddJob(data, QStringLiteral("Дело"), EncodeDate(2027, 3, 8));
    TFailingTarget target(failure, QStringLiteral("план.ics"));
    bool written = true;
    QString reason;
    {
        // Its scope limits TAsOtherUser to the export call alone; the checks below run outside it.
        TAsOtherUser otherUser;
        written = ExportCalendarFile(data, kFrom, kTo, target.Target(), &reason);
    }
    QVERIFY(!written);
    QVERIFY2(reason.contains(QRegularExpression(QStringLiteral("[а-я]"))), qPrintable(reason));
    QVERIFY(target.Unchanged());
}

void TestCalendarExport::fullDiskLeavesTheEarlierFile() {
    const QString unavailable = SmallDiskUnavailable();
    if (!unavailable.isEmpty()) QSKIP(qPrintable(unavailable));
    TdmMain& data = FHome->Data();
    // About 300 KiB of calendar for a 64 KiB disk.
    for (int i = 0; i < 300; ++i)
        AddJob(data, QStringLiteral("Дело %1").arg(i), EncodeDate(2027, 3, 1 + i % 31),
               {{QStringLiteral("PlanJobDescription"), QString(500, QChar(u'а' + i % 32))}});
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("disk")));
    const QString disk = root.filePath(QStringLiteral("disk"));
    const int code = RunWorkerOnSmallDisk(disk, {QStringLiteral("disk-full"), BasePath(*FHome), disk});
    // Code 77 is read as no small disk mounted; codes 2 to 5 come from RunWorker's disk-full
    // steps.
    if (code == 77) QSKIP("no small disk could be mounted here");
    QCOMPARE(code, 0);
}

void TestCalendarExport::fullDiskIsSkippedWhereNoNamespaceCanBeMade() {
    // Runs the full-disk test again with namespaces denied; it must pass by skipping, and under
    // effective root its output must also show the denial message.
    const TDeniedNamespaceRun run = RunWithNamespaceDenied(QStringLiteral("fullDiskLeavesTheEarlierFile"));
    QVERIFY2(run.Code == 0, qPrintable(run.Output));
    QVERIFY2(run.Output.contains(QStringLiteral("SKIP")), qPrintable(run.Output));
    if (::geteuid() == 0) QVERIFY2(run.Output.contains(DeniedNamespaceMessage()), qPrintable(run.Output));
}

void TestCalendarExport::twoProgramsExportingAtOnce() {
    TdmMain& data = FHome->Data();
    AddJob(data, QStringLiteral("Дело"), EncodeDate(2027, 3, 8));
    AddJob(data, QStringLiteral("Ещё дело"), EncodeDate(2027, 3, 9));
    QTemporaryDir root;
    const QString target = root.filePath(QStringLiteral("план.ics"));
    // Neither program has named the base yet: both name it the same.
    auto second = StartWorker({QStringLiteral("export"), BasePath(*FHome), target});
    QSet<QString> domains;
    QString reason;
    // Each file is read back right after this program writes it and must parse to both jobs, so no
    // read may see a partial or mixed file from the other program.
    for (int i = 0; i < kWritesAtOnce; ++i) {
        QVERIFY2(ExportCalendarFile(data, kFrom, kTo, target, &reason), qPrintable(reason));
        const QList<TItem> items = Parse(ReadAll(target));
        QCOMPARE(items.size(), 2);
        domains.insert(items[0].Uid.section(u'@', 1));
    }
    // After both programs finish, they must share one domain and one stored Config id, and the
    // folder must hold only the target file, with no temporaries left.
    QVERIFY(Finished(*second));
    domains.insert(Parse(ReadAll(target))[0].Uid.section(u'@', 1));
    QCOMPARE(domains.size(), 1);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Config where codestring='icalbaseid'")).toInt(), 1);
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("план.ics")});
}

void TestCalendarExport::commandLineWritesFileOrStandardOutput() {
    TdmMain& data = FHome->Data();
    AddJob(data, QStringLiteral("Дело"), EncodeDate(2027, 3, 8), {{QStringLiteral("TimePlanStart"), EncodeTime(10, 0)}});
    AddEvent(data, QStringLiteral("Праздник"), 8, 3, QVariant());
    // Both 2027-03-01 and 31.03.2027 are accepted as dates; without a file argument, the calendar
    // goes to standard output.
    const TCliResult printed = RunCommandLine(*FHome, {"export", "ics", "--from", "2027-03-01", "--to", "31.03.2027"});
    QVERIFY2(printed.Code == 0, qPrintable(printed.Err));
    const QList<TItem> items = Parse(printed.Out.toUtf8());
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].Start, QStringLiteral("20270308T100000"));
    QCOMPARE(items[1].Summary, QStringLiteral("Праздник"));

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("план.ics"));
    // With a file argument, standard output stays empty and the file holds both items.
    const TCliResult written = RunCommandLine(*FHome, {"export", "ics", "--from", "2027-03-01", "--to", "2027-03-31", file});
    QVERIFY2(written.Code == 0, qPrintable(written.Err));
    QVERIFY(written.Out.isEmpty());
    QCOMPARE(Parse(ReadAll(file)).size(), 2);

    const TCliResult failed =
        RunCommandLine(*FHome, {"export", "ics", "--from", "2027-03-01", "--to", "2027-03-31", folder.filePath("нет/x.ics")});
    QCOMPARE(failed.Code, 1);
    QVERIFY2(failed.Err.startsWith(QStringLiteral("Произошла ошибка при экспорте (нет папки")), qPrintable(failed.Err));
}

void TestCalendarExport::commandLineRefusesWrongCalls_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no kind") << QStringList{"export", "--from", "2027-03-01", "--to", "2027-03-31"};
    QTest::newRow("unknown kind") << QStringList{"export", "csv", "--from", "2027-03-01", "--to", "2027-03-31"};
    QTest::newRow("no period") << QStringList{"export", "ics"};
    QTest::newRow("wrong date") << QStringList{"export", "ics", "--from", "2027-02-30", "--to", "2027-03-31"};
    QTest::newRow("reversed period") << QStringList{"export", "ics", "--from", "2027-04-01", "--to", "2027-03-31"};
    QTest::newRow("two files") << QStringList{"export", "ics", "--from", "2027-03-01", "--to", "2027-03-31", "a", "b"};
    QTest::newRow("unknown option") << QStringList{"export", "ics", "--from", "2027-03-01", "--to", "2027-03-31",
                                                   "--json"};
}

void TestCalendarExport::commandLineRefusesWrongCalls() {
    QFETCH(QStringList, arguments);
    // The base is opened first, so any refusal comes from the arguments alone; every wrong call
    // must exit with code 2, print nothing to standard output and start its error with the
    // invalid-call prefix.
    FHome->Data();
    const TCliResult result = RunCommandLine(*FHome, arguments);
    QCOMPARE(result.Code, 2);
    QVERIFY(result.Out.isEmpty());
    QVERIFY(result.Err.startsWith(QStringLiteral("Неверный вызов: ")));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The --worker flag is checked before QTest sees the arguments; mid(2) drops the program name
    // and the flag, so the worker's value(0) is its mode.
    if (argc > 1 && qstrcmp(argv[1], "--worker") == 0) return RunWorker(app.arguments().mid(2));
    TestCalendarExport test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calendarexport.moc"
