/*
 * Writes a demonstration data set into an open base through the data module's own save methods, so
 * the rows get the same defaults and derived values as rows entered in the program. Dictionary
 * rows come first, then customers, persons, projects and a task tree whose ids the later rows link
 * to, then dated jobs, two repeat series, a reminder and events. Every record save passes through
 * Saved, which throws on a zero id, so the first failed row stops the fill. The prompt is swapped
 * for an always-yes console prompt for the whole fill and put back on return or on an exception.
 */
#include "model/DemoBase.h"

#include <QMap>
#include <algorithm>

#include "model/CalendarEvent.h"
#include "model/Customer.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/ReminderObject.h"
#include "model/Task.h"
#include "storage/Clock.h"
#include "storage/ConsolePrompt.h"
#include "storage/DatabaseError.h"

namespace {

// The save methods return 0 when nothing was stored; this turns that into an EDatabaseError naming
// the row, so a failure cannot pass unnoticed.
int Saved(int id, const QString& what) {
    if (id == 0) throw EDatabaseError(QStringLiteral("не записано: ") + what);
    return id;
}

// Inserts one dictionary row and returns its new id; the table and column names are pasted into
// the statement and only the values are bound. The weight is written only when given, so the
// KindJob and JobPlace rows leave it out.
int Dictionary(TdmMain& data, const QString& table, const QString& column, const QString& name,
               const QVariant& weight = QVariant()) {
    if (weight.isValid())
        data.ExecSQL(QStringLiteral("insert into %1 (%2, Weight) values (?, ?)").arg(table, column), {name, weight});
    else
        data.ExecSQL(QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), {name});
    return static_cast<int>(data.LastInsertId());
}

// One planned job of the demo week; Task, Project, Customer, Importance, Kind and Place hold ids
// of rows written earlier in FillDemoBase, or 0.
struct TDemoJob {
    int Day;  // days from today
    const char* Title;
    int StartMinutes;  // -1: no start time
    // Stored as TimePlanStartisPlan; a job with an approximate start gets no reminder.
    bool Approximate;
    // Planned duration in minutes, turned into a fraction of a day by dividing by 1440.
    int PlanMinutes;
    int Task;
    int Project;
    int Customer;
    int Importance;
    int Kind;   // the job's category, 0: none
    int Place;  // 0: none
};

// Restores the data module's prompt when the demo is written or fails.
class TPromptSwap {
public:
    // Keeps the previous prompt and installs the given one; the destructor puts the old one back,
    // also while an exception from Saved unwinds the stack.
    TPromptSwap(TdmMain& data, TPrompt* prompt) : FData(data), FSaved(&data.Prompt()) { data.SetPrompt(prompt); }
    ~TPromptSwap() { FData.SetPrompt(FSaved); }

private:
    TdmMain& FData;
    TPrompt* FSaved;
};

}  // namespace

void FillDemoBase(TdmMain& data) {
    // Finished demo tasks are marked finished without asking.
    TConsolePrompt yes(TConsolePrompt::TAnswer::Yes, true);
    const TPromptSwap swap(data, &yes);
    const TDateTime today = TClock::Today();
    const int high = Dictionary(data, "Importance", "NameImportance", QStringLiteral("Высокая"), 30);
    const int normal = Dictionary(data, "Importance", "NameImportance", QStringLiteral("Обычная"), 20);
    const int low = Dictionary(data, "Importance", "NameImportance", QStringLiteral("Низкая"), 10);
    const int meeting = Dictionary(data, "KindJob", "NameKindJob", QStringLiteral("Встреча"));
    const int call = Dictionary(data, "KindJob", "NameKindJob", QStringLiteral("Звонок"));
    const int papers = Dictionary(data, "KindJob", "NameKindJob", QStringLiteral("Документы"));
    // A category that no demo job uses; its id is not kept.
    Dictionary(data, "KindJob", "NameKindJob", QStringLiteral("--старые--"));
    const int office = Dictionary(data, "JobPlace", "NameJobPlace", QStringLiteral("Офис"));
    const int home = Dictionary(data, "JobPlace", "NameJobPlace", QStringLiteral("Дом"));
    const int visit = Dictionary(data, "JobPlace", "NameJobPlace", QStringLiteral("Выезд к заказчику"));

    // Each record lambda fills a fresh record with id 0, so every save inserts a new row, and
    // returns that row's id.
    auto customer = [&](const QString& name, const QString& phone, int importance) {
        TCustomer record(data);
        record.NameCustomer = name;
        record.PhoneCustomer = phone;
        record.FIDImportance = importance;
        return Saved(data.SaveCustomer(record), name);
    };
    const int romashka = customer(QStringLiteral("ООО «Ромашка»"), QStringLiteral("+7 495 123-45-67"), high);
    const int sever = customer(QStringLiteral("АО «Северный проект»"), QStringLiteral("+7 812 765-43-21"), normal);
    const int ivanov = customer(QStringLiteral("ИП Иванов"), QString(), low);

    auto person = [&](const QString& name, int customerId) {
        TPerson record(data);
        record.NamePerson = name;
        record.FIDCustomer = customerId;
        return Saved(data.SavePerson(record), name);
    };
    const int petrov = person(QStringLiteral("Петров Сергей Иванович"), romashka);
    const int smirnova = person(QStringLiteral("Смирнова Анна Павловна"), sever);
    const int olegIvanov = person(QStringLiteral("Иванов Олег"), ivanov);
    // A job's contact person is its customer's one.
    const QMap<int, int> contact{{romashka, petrov}, {sever, smirnova}, {ivanov, olegIvanov}};

    auto project = [&](const QString& name, int customerId, int personId) {
        TProject record(data);
        record.NameProject = name;
        record.FIDCustomer = customerId;
        record.FIDPerson = personId;
        return Saved(data.SaveProject(record), name);
    };
    const int accounting = project(QStringLiteral("Внедрение учёта"), romashka, petrov);
    // This project has no contact person.
    const int site = project(QStringLiteral("Сайт компании"), sever, 0);
    const int support = project(QStringLiteral("Бухгалтерское сопровождение"), ivanov, olegIvanov);

    // A task carries the priority its editor derives from its links: a top task its customer's,
    // a subtask its parent's.
    QMap<int, int> taskImportance;
    const QMap<int, int> customerImportance{{romashka, high}, {sever, normal}, {ivanov, low}};
    // deadlineDays 0 leaves no planned completion date; effortHours is stored as a fraction of a
    // day, e.g. 12 hours become 0.5.
    auto task = [&](const QString& name, int parent, int deadlineDays, double effortHours, int customerId, int projectId) {
        TTask record(data);
        // Parents are saved before their subtasks, so the map already holds the parent's priority:
        // Справочники takes the one of Настройка системы, which took the one of its root, which
        // took high from ООО «Ромашка».
        record.FIDImportance = parent != 0 ? taskImportance.value(parent) : customerImportance.value(customerId);
        record.NameTask = name;
        record.FIDParentTask = parent;
        // Every demo task is planned to have started ten days ago.
        record.DatePlanStart = today - 10;
        record.DatePlanCompletion = deadlineDays == 0 ? 0 : today + deadlineDays;
        record.Laboriousness = effortHours / 24;
        record.FIDCustomer = customerId;
        record.FIDProject = projectId;
        const int id = Saved(data.SaveTask(record), name);
        // Noted under the new id so that later subtasks of this task can look it up.
        taskImportance[id] = record.FIDImportance;
        return id;
    };
    const int rootAccounting = task(QStringLiteral("Внедрение учёта в ООО «Ромашка»"), 0, 30, 0, romashka, accounting);
    // The negative deadline dates the completion two days before today, a date already past.
    const int analysis = task(QStringLiteral("Анализ требований"), rootAccounting, -2, 12, 0, 0);
    const int setup = task(QStringLiteral("Настройка системы"), rootAccounting, 20, 0, 0, 0);
    const int references = task(QStringLiteral("Справочники"), setup, 3, 6, 0, 0);
    const int reports = task(QStringLiteral("Отчёты"), setup, 14, 20, 0, 0);
    const int rootSite = task(QStringLiteral("Сайт компании"), 0, 45, 0, sever, site);
    const int design = task(QStringLiteral("Дизайн страниц"), rootSite, 0, 16, 0, 0);
    const int layout = task(QStringLiteral("Вёрстка"), rootSite, 25, 30, 0, 0);

    // Jobs of both projects' tasks, one of a project without a task, and some without a task,
    // project, customer, category or place, so that every grouping of the reports has rows.
    const TDemoJob jobs[] = {
        {-3, "Согласовать техническое задание", 10 * 60, false, 90, analysis, accounting, romashka, high, meeting, visit},
        {-3, "Разобрать почту", -1, false, 30, 0, 0, 0, low, 0, 0},
        {-2, "Интервью с бухгалтерией", 11 * 60, true, 120, analysis, accounting, romashka, normal, meeting, visit},
        {-2, "Подготовить протокол встречи", -1, false, 45, analysis, accounting, romashka, normal, papers, office},
        {-1, "Завести справочник контрагентов", 9 * 60 + 30, false, 150, references, accounting, romashka, normal, papers,
         office},
        {-1, "Позвонить Петрову", -1, false, 10, 0, accounting, romashka, high, call, office},
        {0, "Настроить справочник номенклатуры", 10 * 60, false, 120, references, accounting, romashka, high, papers,
         office},
        {0, "Созвон по макетам сайта", 14 * 60, true, 45, design, site, sever, normal, call, home},
        {0, "Обед с заказчиком", 13 * 60, false, 60, 0, support, ivanov, low, meeting, visit},
        {0, "Проверить отчёт о продажах", -1, false, 60, reports, accounting, romashka, high, papers, home},
        {0, "Написать письмо в «Северный проект»", -1, false, 20, 0, site, sever, normal, papers, office},
        {0, "Купить картридж", -1, false, 5, 0, 0, 0, low, 0, 0},
        {1, "Макет главной страницы", 10 * 60, false, 180, design, site, sever, high, papers, home},
        {1, "Вёрстка шапки сайта", -1, false, 120, layout, site, sever, normal, papers, home},
        {2, "Отчёт по остаткам", 15 * 60, true, 90, reports, accounting, romashka, normal, papers, office},
        {2, "Разработать форму отчёта", -1, false, 240, reports, accounting, romashka, normal, papers, office},
        {3, "Демонстрация заказчику", 16 * 60, false, 60, reports, accounting, romashka, high, meeting, visit},
    };
    auto plan = [&](const TDemoJob& demo, TDateTime date) {
        TJob job(data);
        job.JobDate = date;
        // The earlier of the job date and a week ago, so future jobs appear set a week back and
        // past ones on their own day.
        job.JobSettingDate = std::min(date, today - 7);
        job.PlanJob = QString::fromUtf8(demo.Title);
        // Minutes become fractions of a day: 10 * 60 gives 600 / 1440, about 0.4167; a start of -1
        // stores 0.
        job.TimePlanStart = demo.StartMinutes < 0 ? 0 : demo.StartMinutes / 1440.0;
        job.TimePlanStartisPlan = demo.Approximate;
        job.TimePlanExecution = demo.PlanMinutes / 1440.0;
        job.FIDTask = demo.Task;
        job.FidProject = demo.Project;
        job.FidCustomer = demo.Customer;
        // A job without a customer asks for key 0, which the map does not hold, and gets 0.
        job.FidPerson = contact.value(demo.Customer);
        job.FidImportance = demo.Importance;
        job.FIDJobPlace = demo.Place;
        job.FIDKindJob = demo.Kind;
        // Jobs before today are written finished, with 15 minutes more spent than planned: 90
        // planned minutes give 105 spent.
        if (date < today) {
            job.Completed = true;
            job.TimeFactExecution = job.TimePlanExecution + 15.0 / 1440;
            job.Maked = QStringLiteral("Сделано");
        }
        if (date == today && demo.StartMinutes >= 0 && !demo.Approximate)
            job.RemindFor = 2;  // 15 minutes before
        Saved(data.SaveJob(job), job.PlanJob);
    };
    // The demo-date shift moves the earliest job into last week on its own weekday (or into this
    // week when it is a Monday). The demo's earliest job is therefore last week's Tuesday, and
    // nothing is dated before it: a fresh demo keeps its dates, an older one comes back to today.
    plan({0, "Сверить акт с бухгалтерией", 15 * 60, false, 60, analysis, accounting, romashka, normal, meeting, visit},
         StartOfTheWeek(today) - 6);
    for (const TDemoJob& demo : jobs) plan(demo, today + demo.Day);

    // Two repeat series: a meeting three times a week and a monthly report.
    auto series = [&](const QString& title, int startMinutes, int planMinutes, TPeriodicityRule rule, int projectId,
                      int customerId) {
        TJob job(data);
        // The template job is dated on the rule's first day.
        job.JobDate = rule.DateBegin;
        job.PlanJob = title;
        job.TimePlanStart = startMinutes / 1440.0;
        job.TimePlanExecution = planMinutes / 1440.0;
        job.FidImportance = normal;
        job.FidProject = projectId;
        job.FidCustomer = customerId;
        job.FidPerson = contact.value(customerId);
        job.FIDKindJob = meeting;
        job.FIDJobPlace = office;
        job.RepeatRule = rule;
        job.EditSeries = true;
        Saved(data.SaveJob(job), title);
    };
    TPeriodicityRule weekly;
    weekly.DateBegin = StartOfTheWeek(today) - 5;  // last week's Wednesday
    weekly.KindPeriodicity = pkWeekly;
    weekly.NumDay = 1;
    // Three weekday bits combined into one mask, one per meeting of the week.
    weekly.dayOfWeek = WeekdayBit(1) | WeekdayBit(3) | WeekdayBit(5);
    series(QStringLiteral("Планёрка отдела"), 9 * 60, 30, weekly, 0, 0);
    TPeriodicityRule monthly;
    monthly.DateBegin = today;
    monthly.KindPeriodicity = pkMonthly;
    // The monthly rule repeats on today's day of the month, e.g. the 17th when the demo is made on
    // the 17th.
    monthly.NumDay = DaysToDate(today).day();
    monthly.NumMonth = 1;
    series(QStringLiteral("Ежемесячный отчёт заказчику"), 16 * 60, 60, monthly, accounting, romashka);

    TReminderObject reminder(data);
    reminder.TextReminder = QStringLiteral("Продлить подписку на сервис");
    // Tomorrow at nine: 9.0 / 24 adds 0.375 of a day to tomorrow's date.
    reminder.DateTimeReminder = today + 1 + 9.0 / 24;
    Saved(data.SaveReminder(reminder), reminder.TextReminder);

    const QDate now = DaysToDate(today);
    // Only the day and month are taken from the date; the year is passed apart, 0 for the events
    // without one.
    auto event = [&](const QString& name, QDate date, int year, int type) {
        TCalendarEvent record(data);
        record.NameEvent = name;
        record.DayEvent = date.day();
        record.MonthEvent = date.month();
        record.YearEvent = year;
        record.TypeofEvent = static_cast<qint8>(type);
        Saved(data.SaveEvent(record), name);
    };
    // Placed two days ahead and one day back, so these events fall near today whenever the demo is
    // made.
    event(QStringLiteral("День рождения Петрова С. И."), now.addDays(2), 1978, 1);
    event(QStringLiteral("Годовщина основания ООО «Ромашка»"), now.addDays(-1), 2009, 1);
    // The year 2000 in these dates serves only to build the day and month.
    event(QStringLiteral("Новый год"), QDate(2000, 1, 1), 0, 2);
    event(QStringLiteral("Международный женский день"), QDate(2000, 3, 8), 0, 2);
    event(QStringLiteral("Сдача квартальной отчётности"), now, 0, 2);

    // The demo week shows its repeat copies from the start.
    data.ExtendSeriesHorizon(today + 7);
    data.SetConfigNumber(QStringLiteral("demobase"), 1);
}
