/*
 * Generates a large SQLite base for the benchmarks from a seed. TGenerator first builds everything
 * in memory: dictionaries, a five-level task tree, periodic series with their dated copies, plain
 * jobs spread over weighted days, and reminders. It then writes it all in one transaction. Every
 * random choice comes from one TRandom, so the same options give the same rows, but adding or
 * reordering a single draw changes every row after it. Build must precede Write, which reads the
 * vectors Build fills and uses their positions as ids. GenerateLargeBase calls CreateBaseFile,
 * runs both steps and deletes the file on failure.
 */
#include "LargeBaseGenerator.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "repeat/RepeatDates.h"
#include "storage/Clock.h"
#include "storage/Schema.h"
#include "storage/SqlFunctions.h"

namespace {

// Deterministic across platforms: only the raw 64-bit stream of mt19937_64 is used.
class TRandom {
public:
    // std::mt19937_64 is fully specified by the C++ standard, so a given seed yields the same
    // stream on every platform.
    explicit TRandom(quint64 seed) : FEngine(seed) {}
    // Modulo reduction of the raw 64-bit output; an n of 0 or 1 returns 0 without drawing, so the
    // stream advances only for real choices. Below(6) gives FEngine() % 6, in 0..5.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(FEngine() % static_cast<quint64>(n)); }
    // Inclusive range: Between(10, 99) draws Below(90) and adds 10, giving 10..99; hi below lo
    // yields lo without a draw.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    // Keeps the top 53 bits and scales by 2^-53, giving a double in [0, 1) that is identical on
    // every platform.
    double Uniform() { return static_cast<double>(FEngine() >> 11) * (1.0 / 9007199254740992.0); }
    // A p of 0 is never true and a p of 1 is always true.
    bool Chance(double p) { return Uniform() < p; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) { return items[Below(static_cast<int>(N))]; }
    // Callers make sure the vector is not empty first, as PickLeafTask and FillJob do.
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[Below(static_cast<int>(items.size()))]; }

private:
    std::mt19937_64 FEngine;
};

// --- Words

const char* const kCompanyForms[] = {"ООО", "ЗАО", "АО", "ИП", "ПАО", "ГУП"};
const char* const kCompanyNames[] = {
    "Вектор", "Альфа-Строй", "Техносфера", "Северный ветер", "Ромашка", "Гранит", "Меридиан", "Волга-Трейд",
    "Сибирские сети", "Уральский металл", "Прогресс", "Светоч", "Берёзка", "Радуга", "Континент", "Эталон",
    "Орион", "Полюс", "Бизнес-Логика", "Инфосистемы", "Стройресурс", "Агрокомплекс", "Медиагруппа", "Дельта",
    "Кристалл", "Фортуна", "Енисей", "Байкал", "Стандарт", "Лидер", "Атлант", "Горизонт", "Заря", "Импульс"};
const char* const kMaleFirst[] = {"Сергей", "Александр", "Дмитрий", "Андрей", "Алексей", "Михаил", "Иван",
                                  "Николай", "Владимир", "Павел", "Евгений", "Олег", "Юрий", "Артём", "Фёдор"};
const char* const kFemaleFirst[] = {"Елена", "Ольга", "Наталья", "Татьяна", "Ирина", "Светлана", "Анна",
                                    "Мария", "Юлия", "Екатерина", "Людмила", "Алёна", "Ксения", "Вера"};
const char* const kPatronymicRoots[] = {"Сергеев", "Александров", "Дмитриев", "Андреев", "Алексеев",
                                        "Михайлов", "Иванов", "Николаев", "Владимиров", "Павлов", "Петров",
                                        "Викторов", "Юрьев", "Борисов"};
const char* const kSurnames[] = {"Иванов", "Петров", "Смирнов", "Кузнецов", "Попов", "Васильев", "Соколов",
                                 "Михайлов", "Новиков", "Фёдоров", "Морозов", "Волков", "Алексеев", "Лебедев",
                                 "Семёнов", "Егоров", "Павлов", "Козлов", "Степанов", "Николаев", "Орлов",
                                 "Андреев", "Макаров", "Никитин", "Захаров", "Зайцев", "Соловьёв", "Борисов",
                                 "Яковлев", "Григорьев", "Романов", "Воробьёв", "Сергеев", "Кузьмин", "Фролов"};
const char* const kCities[] = {"Москва", "Санкт-Петербург", "Новосибирск", "Екатеринбург", "Казань",
                               "Нижний Новгород", "Самара", "Ростов-на-Дону", "Уфа", "Пермь", "Воронеж", "Тверь"};
const char* const kStreets[] = {"ул. Ленина", "ул. Гагарина", "пр. Мира", "ул. Садовая", "ул. Пушкина",
                                "Набережная ул.", "ул. Советская", "ул. Лесная", "ул. Школьная", "Невский пр."};
const char* const kProjectWords[] = {"Внедрение CRM", "Реконструкция склада", "Новый сайт", "Аудит",
                                     "Переезд офиса", "Автоматизация учёта", "Выставка", "Ребрендинг",
                                     "Обучение персонала", "Запуск филиала", "Модернизация сети",
                                     "Годовой отчёт", "Тендер", "Логистика", "Сертификация"};
const char* const kTaskRoots[] = {"Продажи", "Разработка", "Администрирование", "Маркетинг", "Финансы",
                                  "Снабжение", "Кадры", "Строительство", "Поддержка клиентов", "Личное",
                                  "Обучение", "Юридические вопросы"};
const char* const kTaskWords[] = {"Подготовка документации", "Согласование", "Анализ требований", "Закупка",
                                  "Проектирование", "Тестирование", "Внедрение", "Отчётность", "Планирование",
                                  "Переговоры", "Монтаж", "Проверка качества", "Расчёт сметы", "Обзор рынка",
                                  "Исправление замечаний", "Оформление договора", "Приёмка работ", "Поставка"};
const char* const kJobVerbs[] = {"Позвонить", "Написать письмо", "Подготовить отчёт по", "Встреча по",
                                 "Проверить", "Согласовать", "Отправить счёт по", "Совещание по", "Обсудить",
                                 "Подписать акт по", "Заказать материалы для", "Исправить ошибки в",
                                 "Протестировать", "Настроить", "Составить план по", "Разобрать почту по",
                                 "Оплатить", "Уточнить сроки по", "Сверить данные по", "Подготовить презентацию по"};
const char* const kJobObjects[] = {"договору", "поставке", "смете", "бюджету", "сайту", "проекту", "заявке",
                                   "отчёту", "оборудованию", "складу", "рекламе", "кадрам", "налогам",
                                   "транспорту", "серверу", "ремонту", "закупкам", "документам"};
const char* const kRoutine[] = {"Разобрать почту", "Планёрка", "Обед", "Проверить банк-клиент", "Зарядка",
                                "Дорога в офис", "Сводка за день", "Обзвон клиентов", "Резервная копия"};
// Texts for done jobs' Maked field, set on 30% of done jobs.
const char* const kMakedTexts[] = {"Сделано полностью", "Договорились о встрече", "Отправлено клиенту",
                                   "Перенесли на следующую неделю", "Согласовано с руководством",
                                   "Исправлено, ждём подтверждения", "Выполнено частично", "Счёт оплачен"};
const char* const kDescriptions[] = {"Уточнить условия оплаты и сроки поставки.",
                                     "Взять с собой распечатку договора и доверенность.",
                                     "Подготовить сравнение с прошлогодними цифрами.",
                                     "Не забыть про замечания юриста к пункту 4.2.",
                                     "Созвониться заранее, подтвердить время."};
// Texts for reminders that belong to no job.
const char* const kFreeReminders[] = {"Позвонить маме", "Забрать документы из банка", "Продлить страховку",
                                      "Оплатить интернет", "Записаться к врачу", "Купить подарок",
                                      "Сдать показания счётчиков", "Поменять резину", "Отправить открытку",
                                      "Проверить почтовый ящик", "Забрать посылку", "Заказать пропуск"};
const char* const kEventTexts[] = {"Годовщина свадьбы", "День основания компании", "Юбилей фирмы",
                                   "День памяти", "Годовщина переезда", "Профессиональный праздник"};

// The tables hold UTF-8 literals, converted one at a time on use.
QString Str(const char* utf8) { return QString::fromUtf8(utf8); }

// Makes exactly four draws in fixed order: sex (45% female), surname, first name from the matching
// table, then patronymic root. Female names add a suffix to the surname and take a different
// patronymic ending.
QString PersonName(TRandom& r) {
    const bool female = r.Chance(0.45);
    QString surname = Str(r.Pick(kSurnames));
    if (female) surname += QStringLiteral("а");
    const QString first = Str(female ? r.Pick(kFemaleFirst) : r.Pick(kMaleFirst));
    const QString patronymic = Str(r.Pick(kPatronymicRoots)) + (female ? QStringLiteral("на") : QStringLiteral("ич"));
    return surname + QLatin1Char(' ') + first + QLatin1Char(' ') + patronymic;
}

// Four draws, one per digit group, filled into the pattern in order.
QString Phone(TRandom& r) {
    return QStringLiteral("+7 (9%1) %2-%3-%4")
        .arg(r.Between(10, 99))
        .arg(r.Between(100, 999))
        .arg(r.Between(10, 99), 2, 10, QLatin1Char('0'))
        .arg(r.Between(10, 99), 2, 10, QLatin1Char('0'));
}

// City and street are picked before the house number, 1..120.
QString Address(TRandom& r) {
    return QStringLiteral("г. %1, %2, д. %3").arg(Str(r.Pick(kCities)), Str(r.Pick(kStreets))).arg(r.Between(1, 120));
}

// Minutes as a fraction of a day, the unit of TDateTime here: 90 minutes gives 0.0625.
TDateTime Minutes(int m) { return m / 1440.0; }

// Jobs before today are done with this chance, and every done job has its spent time.
constexpr double kPastDoneShare = 0.95;
// Opening the program carries open, untimed jobs without spent time of past days over to today, so
// in daily use such jobs lie only on the last few days before today.
constexpr int kCarryDays = 3;

// Planned durations from 5 minutes to 4 hours, short ones most often.
int PlanMinutes(TRandom& r) {
    // A uniform pick from a table with repeats, so the repeats set the odds: 30 and 60 minutes
    // appear three times each out of 17 entries.
    static const int minutes[] = {5, 10, 15, 15, 20, 30, 30, 30, 45, 60, 60, 60, 90, 120, 120, 180, 240};
    return r.Pick(minutes);
}

// --- Rows

struct TGenJob {
    // SettingDate is never after Today; it is the first key when ids are assigned in Build.
    TDateTime SettingDate = 0, Date = 0;
    QString Plan, Description, Maked;
    int StartMinute = -1;  // -1: no start time
    // Set only for timed jobs; written as TimePlanStartisPlan.
    bool Approximate = false;
    int PlanMin = 0, FactMin = 0;  // 0: NULL
    bool Completed = false, NotShow = false;
    // RemindFor 1..7 indexes the lead-time table in BuildReminders; the others are 1-based ids
    // into the dictionaries and tasks, with 0 for none.
    int RemindFor = 0, Task = 0, Place = 0, Kind = 0, Importance = 0, Customer = 0, Person = 0, Project = 0;
    // Periodicity is the 1-based series id, 0 for plain jobs and for copies that left their series
    // when done; Modified marks an open copy changed from its series.
    int Periodicity = 0, Modified = 0;
    int Order = 0;  // generation order, the last sort key
};

struct TGenTask {
    // Id is the position in Tasks plus one, and a child's Id is always larger than its parent's,
    // because whole levels are created in order.
    int Id = 0, Parent = 0, Level = 0;
    QString Name;
    // Day numbers; 0 means unset and is written as NULL for the plan and fact dates.
    TDateTime Setting = 0, PlanStart = 0, PlanEnd = 0, FactStart = 0, FactEnd = 0;
    double Laboriousness = 0;
    int Percent = 0, Priority = 0, Place = 0, Person = 0, Customer = 0, Importance = 0, Project = 0;
    // Set when any task picks this one as parent; only tasks without it get their own effort and
    // progress.
    bool HasChildren = false;
};

struct TGenSeries {
    // A series' id is its position in Series plus one.
    TPeriodicityRule Rule;
};

// --- sqlite helpers

class TInserter {
public:
    // Wraps one prepared insert: the binding methods fill parameters left to right, and Run
    // executes, resets and rewinds to the first parameter, so one statement serves every row. A
    // failed prepare leaves FStmt null.
    TInserter(sqlite3* db, const char* sql) : FDb(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &FStmt, nullptr) != SQLITE_OK) FStmt = nullptr;
    }
    // sqlite3_finalize accepts a null statement, so a failed prepare needs no special case.
    ~TInserter() { sqlite3_finalize(FStmt); }
    bool Ok() const { return FStmt != nullptr; }
    // nullWhenZero maps 0 to SQL NULL, for optional foreign keys and dates.
    TInserter& Int(int value, bool nullWhenZero = false) {
        ++FIndex;
        if (nullWhenZero && value == 0)
            sqlite3_bind_null(FStmt, FIndex);
        else
            sqlite3_bind_int(FStmt, FIndex, value);
        return *this;
    }
    TInserter& Real(double value, bool nullWhenZero = false) {
        ++FIndex;
        if (nullWhenZero && value == 0)
            sqlite3_bind_null(FStmt, FIndex);
        else
            sqlite3_bind_double(FStmt, FIndex, value);
        return *this;
    }
    TInserter& Text(const QString& value) {
        ++FIndex;
        const QByteArray utf8 = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when this method returns.
        sqlite3_bind_text(FStmt, FIndex, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    TInserter& Null() {
        sqlite3_bind_null(FStmt, ++FIndex);
        return *this;
    }
    // sqlite3_reset keeps the old bindings, but every row binds every parameter again, so no value
    // carries over from the row before.
    bool Run() {
        const int rc = sqlite3_step(FStmt);
        sqlite3_reset(FStmt);
        FIndex = 0;
        // Any result other than DONE, such as a constraint error, is a failure; the caller reports
        // sqlite3_errmsg.
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* FDb;
    sqlite3_stmt* FStmt = nullptr;
    int FIndex = 0;
};

class TGenerator {
public:
    // The base spans Years before Today and 28 days after it; 10 years gives 3652.5 days, which
    // rounds to 3653 days back.
    TGenerator(const TLargeBaseOptions& options) : O(options), R(options.Seed) {
        Today = O.Today > 0 ? DateOf(O.Today) : TClock::Today();
        First = Today - std::round(O.Years * 365.25);
        Last = Today + 28;
    }

    void Build();
    bool Write(sqlite3* db, QString& error);

    // Counts filled during Build; GenerateLargeBase adds the elapsed time.
    TLargeBaseSummary Summary;

private:
    void BuildDictionaries();
    void BuildTasks();
    void BuildSeries();
    void BuildPlainJobs(int count);
    void FillJob(TGenJob& job, TDateTime date, bool fromSeries);
    void SettlePastJob(TGenJob& job, bool done);
    void BuildReminders();
    int PickLeafTask(TDateTime date);
    // Whole calendar months since First's month: with First in November and a date in the
    // following February it gives 3; dates before First's month give negative values.
    int MonthIndex(TDateTime date) const {
        const QDate d = DaysToDate(date), f = DaysToDate(First);
        return (d.year() - f.year()) * 12 + d.month() - f.month();
    }

    // A copy of the options, so the caller's struct need not outlive the generator.
    const TLargeBaseOptions O;
    TRandom R;
    TDateTime Today = 0, First = 0, Last = 0;

    struct TNamed {
        QString Name;
        int Customer = 0, Person = 0, Importance = 0;
        QString Phone, Address;
    };
    // Written with 1-based ids taken from their positions.
    std::vector<TNamed> Customers, Persons, Projects;
    // Indexed by customer id; slot 0 gathers the persons without a customer.
    std::vector<std::vector<int>> PersonsOfCustomer;
    std::vector<TGenTask> Tasks;
    // For each month index, the leaf tasks whose planned span covers that month; jobs draw their
    // task from here.
    std::vector<std::vector<int>> LeavesByMonth;
    std::vector<TGenSeries> Series;
    std::vector<TGenJob> Jobs;
    struct TReminderRow {
        int Job = 0;
        TDateTime Moment = 0;
        QString Text;
    };
    std::vector<TReminderRow> Reminders;
    struct TEventRow {
        QString Name;
        int Day, Month, Year, Type;
    };
    std::vector<TEventRow> Events;
    // Running counter that gives each job its generation order.
    int Order = 0;
};

// Written as ids 1..5 with a weight equal to the id.
const char* const kImportance[] = {"Низкий", "Обычный", "Важный", "Срочный", "Критический"};
// Nine kinds to match job.Kind 1..9; the six places match Place 1..6 for jobs and tasks.
const char* const kKinds[] = {"Звонок", "Встреча", "Переписка", "Документы", "Разработка",
                              "Поездка", "Обучение", "Личное", "--архив--"};
const char* const kPlaces[] = {"Офис", "Дом", "Склад", "У заказчика", "В дороге", "Филиал"};

// Customers come first because persons and projects refer to customer ids, and projects name their
// customer. Each record draws a fixed sequence, so changing one count shifts every record drawn
// after it.
void TGenerator::BuildDictionaries() {
    // O.Customers + 1 slots, so a person's customer id, 0..O.Customers, indexes the table
    // directly.
    PersonsOfCustomer.assign(O.Customers + 1, {});
    for (int i = 0; i < O.Customers; ++i) {
        TNamed c;
        c.Name = QStringLiteral("%1 «%2»").arg(Str(R.Pick(kCompanyForms)), Str(R.Pick(kCompanyNames)));
        // 60% of names get their position as a suffix, which makes many of them distinct despite
        // the small name table.
        if (R.Chance(0.6)) c.Name += QStringLiteral("-%1").arg(i + 1);
        c.Phone = Phone(R);
        c.Address = Address(R);
        c.Importance = R.Chance(0.4) ? R.Between(1, 5) : 0;
        Customers.push_back(c);
    }
    for (int i = 0; i < O.Persons; ++i) {
        TNamed p;
        p.Name = PersonName(R);
        p.Phone = Phone(R);
        p.Address = R.Chance(0.3) ? Address(R) : QString();
        p.Customer = R.Chance(0.8) ? R.Between(1, O.Customers) : 0;
        p.Importance = R.Chance(0.3) ? R.Between(1, 5) : 0;
        PersonsOfCustomer[p.Customer].push_back(i + 1);
        Persons.push_back(p);
    }
    for (int i = 0; i < O.Projects; ++i) {
        TNamed p;
        p.Customer = R.Chance(0.8) ? R.Between(1, O.Customers) : 0;
        // A project with a customer is named after that customer's name; one without is numbered
        // by position.
        p.Name = Str(R.Pick(kProjectWords)) + (p.Customer ? QStringLiteral(" — ") + Customers[p.Customer - 1].Name
                                                          : QStringLiteral(" №%1").arg(i + 1));
        p.Person = R.Chance(0.5) ? R.Between(1, O.Persons) : 0;
        p.Importance = R.Chance(0.35) ? R.Between(1, 5) : 0;
        Projects.push_back(p);
    }
    for (int i = 0; i < O.Events; ++i) {
        TEventRow e;
        e.Type = R.Chance(0.7) ? 1 : 2;
        e.Name = e.Type == 1 ? QStringLiteral("День рождения: ") + PersonName(R) : Str(R.Pick(kEventTexts));
        e.Month = R.Between(1, 12);
        // The day limit comes from a non-leap year, so no event falls on 29 February.
        e.Day = R.Between(1, QDate(2001, e.Month, 1).daysInMonth());
        // Type 1 always gets a year; type 2 gets one half the time and 0 otherwise.
        e.Year = e.Type == 1 ? R.Between(1950, 2005) : (R.Chance(0.5) ? R.Between(1990, 2020) : 0);
        Events.push_back(e);
    }
}

void TGenerator::BuildTasks() {
    // Level sizes of the five levels; every task below the first picks a parent one level up.
    const double shares[] = {0.008, 0.04, 0.15, 0.34, 0.462};
    std::vector<std::vector<int>> levels(5);
    Tasks.reserve(O.Tasks);
    int made = 0;
    for (int level = 0; level < 5; ++level) {
        // Each level gets its share of O.Tasks, at least 1, and the last level takes the
        // remainder: 1000 tasks give 8, 40, 150, 340 and 462. With at least 5 tasks every level is
        // non-empty, which the parent pick below needs.
        const int count = level == 4 ? O.Tasks - made : std::max(1, static_cast<int>(O.Tasks * shares[level]));
        for (int i = 0; i < count; ++i) {
            TGenTask t;
            t.Id = ++made;
            t.Level = level;
            if (level == 0) {
                // Roots start anywhere from First to about 200 days before the end of the span,
                // which reaches 180 days past Last, and last 180 to 1500 days, cut at that end.
                const int span = static_cast<int>(Last + 180 - First);
                t.PlanStart = First + R.Below(span - 200);
                t.PlanEnd = std::min(t.PlanStart + R.Between(180, 1500), Last + 180);
                t.Name = Str(R.Pick(kTaskRoots)) + QStringLiteral(" %1").arg(DaysToDate(t.PlanStart).year());
                t.Customer = R.Chance(0.6) ? R.Between(1, O.Customers) : 0;
                t.Project = R.Chance(0.5) ? R.Between(1, O.Projects) : 0;
                t.Importance = R.Chance(0.3) ? R.Between(1, 5) : 0;
                t.Priority = R.Between(0, 3);
            } else {
                // The parent is drawn uniformly from the level above; ids are 1-based, so Tasks[id
                // - 1] is the task.
                const TGenTask& parent = Tasks[R.Pick(levels[level - 1]) - 1];
                t.Parent = parent.Id;
                const int parentSpan = std::max(1, static_cast<int>(parent.PlanEnd - parent.PlanStart));
                // Leaves last 5..120 days and inner tasks 20..70% of the parent's span, both
                // clamped to 3..parentSpan so a child fits inside. With a parent span of 100 and a
                // draw of 50, the span is 50 and the start offset is 0..50.
                const int span = std::clamp(level == 4 ? R.Between(5, 120) : parentSpan * R.Between(20, 70) / 100, 3,
                                            parentSpan);
                t.PlanStart = parent.PlanStart + R.Below(parentSpan - span + 1);
                t.PlanEnd = t.PlanStart + span;
                t.Name = Str(R.Pick(kTaskWords)) + QStringLiteral(": этап %1").arg(i % 9 + 1);
                t.Customer = parent.Customer;
                t.Project = parent.Project;
                t.Importance = R.Chance(0.8) ? parent.Importance : R.Between(0, 5);
                t.Priority = parent.Priority;
                Tasks[parent.Id - 1].HasChildren = true;
            }
            t.Person = R.Chance(0.3) ? R.Between(1, O.Persons) : 0;
            t.Place = R.Chance(0.2) ? R.Between(1, 6) : 0;
            // Setting lies up to 9 days before the planned start and never after Today.
            t.Setting = std::min(t.PlanStart - R.Below(10), Today);
            Tasks.push_back(t);
            levels[level].push_back(t.Id);
        }
    }
    // Leaves: effort, progress, completion; then parents bottom-up.
    LeavesByMonth.assign(MonthIndex(Last) + 1, {});
    for (TGenTask& t : Tasks) {
        if (t.HasChildren) continue;
        ++Summary.LeafTasks;
        // Effort of 1..80 hours, stored in days.
        t.Laboriousness = R.Between(1, 80) / 24.0;
        // A started leaf begins 0..3 days after its planned start; a start after Today is dropped
        // on the next line.
        if (t.PlanStart <= Today) t.FactStart = t.PlanStart + R.Below(4);
        if (t.FactStart > Today) t.FactStart = 0;
        // Leaves that ended more than five days ago are done 95% of the time, those that ended in
        // the last five days 50%, and later ones never; the second draw happens only when PlanEnd
        // is before Today.
        const bool done = t.PlanEnd < Today - 5 ? R.Chance(0.95) : (t.PlanEnd < Today && R.Chance(0.5));
        if (done) {
            // Finished between 5 days early and 20 days late, but never after Today; the start is
            // pulled back to the finish when it was later or missing.
            t.FactEnd = std::min(t.PlanEnd + R.Between(-5, 20), Today);
            t.FactStart = t.FactStart ? std::min(t.FactStart, t.FactEnd) : t.FactEnd;
            t.Percent = 100;
        } else {
            // Open leaves that have started get 0..90% in steps of 10.
            t.Percent = t.FactStart ? R.Between(0, 9) * 10 : 0;
            ++Summary.OpenLeafTasks;
        }
        if (R.Chance(0.1)) t.PlanEnd = 0;  // no deadline
        // Months covered run from the start month, cut at First, to the end month, cut at Last; a
        // leaf without a deadline uses its start as its end and so covers one month.
        const int from = std::max(0, MonthIndex(std::max(t.PlanStart, First)));
        const int to = std::min(static_cast<int>(LeavesByMonth.size()) - 1,
                                MonthIndex(std::min(std::max(t.PlanEnd, t.PlanStart), Last)));
        for (int m = from; m <= to; ++m) LeavesByMonth[m].push_back(t.Id);
    }
    // Children have larger ids than their parents: walking backwards finishes every child before
    // its parent, which sums effort and progress and is complete when all its children are.
    struct TRollUp {
        double Effort = 0;
        TDateTime FactEnd = 0, FactStart = 0;
        bool AllDone = true;
        int Percent = 0, Children = 0;
    };
    // One more slot than there are tasks, so ids index the vector directly.
    std::vector<TRollUp> rollUp(Tasks.size() + 1);
    for (auto it = Tasks.rbegin(); it != Tasks.rend(); ++it) {
        if (it->HasChildren) {
            const TRollUp& own = rollUp[it->Id];
            it->Laboriousness = own.Effort;
            // The parent's percent is the plain average over its children, not weighted by effort.
            it->Percent = own.Children ? own.Percent / own.Children : 0;
            // A parent gets a finish, the latest among its children, only when every child has
            // one.
            it->FactEnd = own.AllDone ? own.FactEnd : 0;
            it->FactStart = own.FactStart;
        }
        if (it->Parent == 0) continue;
        TRollUp& parent = rollUp[it->Parent];
        ++parent.Children;
        parent.Effort += it->Laboriousness;
        parent.Percent += it->Percent;
        // A child counts as done when it has a finish; for an inner child that holds only when all
        // of its own children were done.
        parent.AllDone = parent.AllDone && it->FactEnd > 0;
        parent.FactEnd = std::max(parent.FactEnd, it->FactEnd);
        // The parent's start is the earliest among children that started.
        if (it->FactStart > 0 && (parent.FactStart == 0 || it->FactStart < parent.FactStart))
            parent.FactStart = it->FactStart;
    }
    Summary.Tasks = static_cast<int>(Tasks.size());
}

int TGenerator::PickLeafTask(TDateTime date) {
    const int month = MonthIndex(date);
    // No task (0) when the date's month lies outside the span or no leaf covers it; the range is
    // checked before indexing.
    if (month < 0 || month >= static_cast<int>(LeavesByMonth.size()) || LeavesByMonth[month].empty()) return 0;
    return R.Pick(LeavesByMonth[month]);
}

// Fills one job for a date with a fixed draw order; a series calls it once for a pattern that all
// its copies share. fromSeries cuts the chance of a task link from 55% to 11% (0.2 × 0.55).
void TGenerator::FillJob(TGenJob& job, TDateTime date, bool fromSeries) {
    job.Date = date;
    job.Order = ++Order;
    // Half the jobs are entered on their day and the rest 0..20 days earlier, never after Today
    // and never more than 30 days before First.
    job.SettingDate = std::min(date - (R.Chance(0.5) ? 0 : R.Below(21)), Today);
    if (job.SettingDate < First - 30) job.SettingDate = First - 30;
    job.Task = (!fromSeries || R.Chance(0.2)) && R.Chance(0.55) ? PickLeafTask(date) : 0;
    if (job.Task) {
        const TGenTask& task = Tasks[job.Task - 1];
        // A linked job takes the task's name half the time, and the task's customer and project
        // 70% each.
        job.Plan = R.Chance(0.5) ? task.Name : Str(R.Pick(kJobVerbs)) + QLatin1Char(' ') + Str(R.Pick(kJobObjects));
        if (R.Chance(0.7)) job.Customer = task.Customer;
        if (R.Chance(0.7)) job.Project = task.Project;
    } else {
        job.Plan = R.Chance(0.15) ? Str(R.Pick(kRoutine))
                                  : Str(R.Pick(kJobVerbs)) + QLatin1Char(' ') + Str(R.Pick(kJobObjects));
    }
    // A job still without a customer gets a random one half the time.
    if (!job.Customer && R.Chance(0.5)) job.Customer = R.Between(1, O.Customers);
    if (R.Chance(0.35)) {
        // Indexed by customer id, slot 0 when there is none; when that customer has persons, 80%
        // of jobs pick one of them.
        const auto& own = PersonsOfCustomer[job.Customer];
        job.Person = !own.empty() && R.Chance(0.8) ? R.Pick(own) : R.Between(1, O.Persons);
    }
    if (!job.Project && R.Chance(0.25)) job.Project = R.Between(1, O.Projects);
    // The name is appended after all customer choices, so a customer taken from the task is named
    // too.
    if (job.Customer && R.Chance(0.4)) job.Plan += QStringLiteral(" (") + Customers[job.Customer - 1].Name + QLatin1Char(')');
    if (R.Chance(0.75)) job.Kind = R.Between(1, 9);
    if (R.Chance(0.55)) job.Place = R.Between(1, 6);
    if (R.Chance(0.45)) job.Importance = R.Between(1, 5);
    // One uniform draw sets the timing: below 0.40 an exact start, 0.40..0.62 an approximate
    // start, above that untimed (38%).
    const double timing = R.Uniform();
    if (timing < 0.62) {
        // Starts from 8:00 to 19:00 in 5-minute steps: 133 slots, the last at 480 + 5·132 = 1140
        // minutes.
        job.StartMinute = 8 * 60 + 5 * R.Below(11 * 12 + 1);
        job.Approximate = timing >= 0.40;
    }
    job.PlanMin = R.Chance(0.08) ? 0 : PlanMinutes(R);
    if (job.StartMinute >= 0 && job.StartMinute + job.PlanMin > 23 * 60 + 55) job.PlanMin = 60;
    if (R.Chance(0.2)) job.Description = Str(R.Pick(kDescriptions));
    job.NotShow = R.Chance(0.03);
    // Only timed jobs get a reminder lead.
    if (job.StartMinute >= 0 && R.Chance(0.22)) job.RemindFor = R.Between(1, 7);
}

// For each series: build a rule, start it at the first matching date after a random age, fill one
// pattern job, and copy it to every matching date up to Today or the series end. Past copies are
// settled, and the done ones leave the series.
void TGenerator::BuildSeries() {
    // Kinds: few daily, many weekly, then monthly and yearly.
    const int counts[4] = {O.Series * 6 / 100, O.Series * 45 / 100, O.Series * 35 / 100, 0};
    for (int kind = 0; kind < 4; ++kind) {
        const int count = kind == 3 ? O.Series - counts[0] - counts[1] - counts[2] : counts[kind];
        for (int i = 0; i < count; ++i) {
            TPeriodicityRule rule;
            rule.KindPeriodicity = static_cast<qint8>(kind);
            int ageDays = 0;
            switch (kind) {
                case pkDaily:
                    rule.NumDay = R.Chance(0.7) ? 1 : R.Between(2, 3);
                    ageDays = R.Between(20, 400);
                    break;
                case pkWeekly: {
                    rule.NumDay = R.Chance(0.8) ? 1 : 2;
                    // One weekday bit among the first five, and 35% of the time a second among the
                    // first six, which may be the same.
                    rule.dayOfWeek = WeekdayBit(R.Between(1, 5));
                    if (R.Chance(0.35)) rule.dayOfWeek |= WeekdayBit(R.Between(1, 6));
                    ageDays = R.Between(20, 3 * 365);
                    break;
                }
                case pkMonthly:
                    static const int intervals[] = {2, 3, 6};
                    rule.NumMonth = R.Chance(0.7) ? 1 : R.Pick(intervals);
                    if (R.Chance(0.6)) {
                        // A day of the month, mostly 1..28 and 10% of the time 31; the other 40%
                        // use an ordinal up to kLastWeekdayOrdinal with a weekday.
                        rule.NumDay = R.Chance(0.1) ? 31 : R.Between(1, 28);
                    } else {
                        rule.NumDay = R.Between(0, kLastWeekdayOrdinal);
                        rule.dayOfWeek = R.Between(1, 5);
                    }
                    ageDays = R.Between(60, 6 * 365);
                    break;
                default:
                    rule.NumMonth = R.Between(0, 11);
                    if (R.Chance(0.6)) {
                        rule.NumDay = R.Between(1, 28);
                    } else {
                        rule.NumDay = R.Between(0, kLastWeekdayOrdinal);
                        rule.dayOfWeek = R.Between(1, 7);
                    }
                    ageDays = R.Between(400, static_cast<int>(O.Years * 365) - 30);
                    break;
            }
            // Ages stretch with the period: a base of any size has as many series running at once and
            // the same share of series copies.
            if (kind != pkYearly) ageDays = std::max(1, static_cast<int>(ageDays * O.Years / 10));
            // With Years 10 the age is unchanged, and with Years 2.5 an age of 400 becomes 100;
            // the cap keeps the start after First.
            ageDays = std::min(ageDays, static_cast<int>(Today - First) - 1);
            const TDateTime begin = NextRepeatDate(rule, Today - ageDays - 1);
            // A rule with no matching date is dropped before any draw for its jobs.
            if (begin == 0) continue;
            rule.DateBegin = begin;
            // A quarter of series get an end 30 days to ageDays + 365 days after their start, and
            // a repeat count.
            if (R.Chance(0.25)) {
                rule.DateEnd = begin + R.Between(30, ageDays + 365);
                rule.NumRepeat = R.Between(5, 60);
            }
            Series.push_back({rule});
            const int id = static_cast<int>(Series.size());
            TGenJob pattern;
            FillJob(pattern, begin, true);
            // Copies run to the series end or to Today, whichever is first, so no copy lies in the
            // future.
            const TDateTime end = rule.DateEnd > 0 ? std::min(rule.DateEnd, Today) : Today;
            std::vector<TDateTime> dates;
            for (TDateTime d = begin; d != 0 && d <= end; d = NextRepeatDate(rule, d)) dates.push_back(d);
            for (size_t k = 0; k < dates.size(); ++k) {
                TGenJob job = pattern;
                job.Date = dates[k];
                job.Order = ++Order;
                // All copies count as entered on the series' start, which groups them together
                // when ids are assigned.
                job.SettingDate = std::min(begin, Today);
                job.Periodicity = id;
                // The newest copy is never settled as done, so every series keeps an open copy
                // linked to it.
                const bool latest = k + 1 == dates.size();
                if (dates[k] < Today) {
                    // Finished work leaves the series; the latest copy stays in it.
                    SettlePastJob(job, !latest && R.Chance(kPastDoneShare));
                    if (job.Completed) {
                        job.Periodicity = 0;
                    } else if (!latest && R.Chance(0.4)) {
                        job.Modified = 1;
                        job.Plan += QStringLiteral(" (изменено)");
                    }
                }
                Jobs.push_back(job);
                // Counts only copies still linked to a series.
                if (job.Periodicity) ++Summary.SeriesJobs;
            }
        }
    }
}

// A past job as daily use leaves it: done with its spent time, or open, partly worked on. An open
// untimed job with no spent time stays only on the last days, as the program carries older ones to
// today.
void TGenerator::SettlePastJob(TGenJob& job, bool done) {
    job.Completed = done;
    // Open, untimed and more than kCarryDays before Today: Today - 5 qualifies and Today - 2 does
    // not. Such a job always gets spent time, so none of the open untimed jobs without spent time
    // lie before the carry window.
    const bool carried = !done && job.StartMinute < 0 && job.Date < Today - kCarryDays;
    if (done || carried || R.Chance(0.3)) {
        const int base = job.PlanMin ? job.PlanMin : PlanMinutes(R);
        // Spent time is 50..150% of the plan, rounded down to 5 minutes and kept within 5..240: a
        // 45-minute plan and a draw of 120 give 54, then 50. A job without a plan draws one just
        // for this.
        job.FactMin = std::clamp(base * R.Between(50, 150) / 100 / 5 * 5, 5, 240);
    }
    if (done && R.Chance(0.3)) job.Maked = Str(R.Pick(kMakedTexts));
}

void TGenerator::BuildPlainJobs(int count) {
    // A weight for every day: working days busy and uneven, weekends and the new-year holidays
    // quiet, the last years a little busier, planned days ahead thinning out.
    const int days = static_cast<int>(Last - First) + 1;
    // The weights are drawn day by day in order, so the day range fixes the draw sequence.
    std::vector<double> weight(days);
    double total = 0;
    for (int i = 0; i < days; ++i) {
        const TDateTime d = First + i;
        const int wd = DayOfTheWeek(d);
        const QDate date = DaysToDate(d);
        // Working days get 0.55..1.55, and 6% of them ×1.7; days numbered above 5 are the weekend,
        // 0.12 for day 6 and 0.05 for day 7.
        double w = wd <= 5 ? 0.55 + R.Uniform() : (wd == 6 ? 0.12 : 0.05);
        if (wd <= 5 && R.Chance(0.06)) w *= 1.7;
        // The first eight days of January drop to 15%.
        if (date.month() == 1 && date.day() <= 8) w *= 0.15;
        // A linear ramp from 0.75 at First to 1.0 at Today, slightly above 1 after it.
        w *= 0.75 + 0.25 * (d - First) / (Today - First);
        // Future days: the next 7 at 80%, later ones at 25%.
        if (d > Today) w *= d - Today <= 7 ? 0.8 : 0.25;
        weight[i] = w;
        total += w;
    }
    // At most 60 a day with the series copies already there; the remainder goes to random working
    // days below that.
    std::vector<int> room(days, 60);
    // Each series copy uses up one slot of its day; a day can go negative, which clamps its share
    // to 0 below.
    for (const TGenJob& job : Jobs)
        if (job.Date >= First && job.Date <= Last) --room[static_cast<size_t>(job.Date - First)];
    std::vector<int> perDay(days);
    int placed = 0;
    for (int i = 0; i < days; ++i) {
        // Each day's proportional share is floored and capped by its room: a weight share of 0.001
        // of 20000 jobs gives 20. The flooring leaves a remainder.
        perDay[i] = std::clamp(static_cast<int>(weight[i] / total * count), 0, std::max(room[i], 0));
        placed += perDay[i];
    }
    // The remainder goes one job at a time to random working days that have room; the loop needs
    // enough free room to finish.
    while (placed < count) {
        const int i = R.Below(days);
        if (DayOfTheWeek(First + i) > 5 || perDay[i] >= room[i]) continue;
        ++perDay[i];
        ++placed;
    }
    Jobs.reserve(Jobs.size() + count);
    for (int i = 0; i < days; ++i) {
        const TDateTime d = First + i;
        for (int k = 0; k < perDay[i]; ++k) {
            TGenJob job;
            FillJob(job, d, false);
            // Today's jobs timed before 11:00 count as past and are done 70% of the time instead
            // of 95%.
            const bool past = d < Today || (d == Today && job.StartMinute >= 0 && job.StartMinute < 11 * 60);
            if (past) SettlePastJob(job, R.Chance(d == Today ? 0.7 : kPastDoneShare));
            Jobs.push_back(job);
        }
    }
}

void TGenerator::BuildReminders() {
    int jobReminders = 0;
    for (size_t i = 0; i < Jobs.size(); ++i) {
        TGenJob& job = Jobs[i];
        if (job.RemindFor <= 0) continue;
        // A reminder that has come up is stopped by the user, which deletes its row and clears the
        // job's lead time; only a few past ones are still waiting.
        if ((job.Date < Today && !R.Chance(0.005)) || jobReminders >= O.Reminders) {
            job.RemindFor = 0;
            continue;
        }
        static const int lead[] = {5, 15, 30, 60, 120, 240, 720};
        // The moment is the job's start less the lead: RemindFor 3 gives 30 minutes, so a job at
        // 9:00 is reminded at 8:30.
        const TDateTime start = job.Date + Minutes(std::max(job.StartMinute, 0));
        // The job id is its position plus one, which is valid only because Build sorts the jobs
        // before calling this.
        Reminders.push_back({static_cast<int>(i + 1), start - Minutes(lead[job.RemindFor - 1]), QString()});
        ++jobReminders;
    }
    Summary.JobReminders = jobReminders;
    // Free-standing reminders fill up to the requested count; for the same reason they lie ahead,
    // up to three years, apart from a few that are due and not yet stopped.
    while (static_cast<int>(Reminders.size()) < O.Reminders) {
        // Due ones fall 0..59 days back, the rest 1 day to 3 years ahead, at 7:00 to 20:45 in
        // 15-minute steps.
        const TDateTime day = R.Chance(0.005) ? Today - R.Below(60) : Today + 1 + R.Below(3 * 365);
        Reminders.push_back({0, day + Minutes(7 * 60 + 15 * R.Below(56)), Str(R.Pick(kFreeReminders))});
    }
    // When job reminders alone reach the requested count, no free ones are made.
    Summary.FreeReminders = static_cast<int>(Reminders.size()) - jobReminders;
}

void TGenerator::Build() {
    // Tasks need customers and projects; jobs need the leaves by month; plain jobs fill the room
    // left by series copies; reminders need the final job positions.
    BuildDictionaries();
    BuildTasks();
    BuildSeries();
    const int seriesRows = static_cast<int>(Jobs.size());
    // Plain jobs make up the difference to O.Jobs; when series copies already reach it, none are
    // added.
    BuildPlainJobs(std::max(0, O.Jobs - seriesRows));
    // Ids follow the order in which the jobs were entered.
    std::stable_sort(Jobs.begin(), Jobs.end(), [](const TGenJob& a, const TGenJob& b) {
        if (a.SettingDate != b.SettingDate) return a.SettingDate < b.SettingDate;
        if (a.Date != b.Date) return a.Date < b.Date;
        return a.Order < b.Order;
    });
    BuildReminders();
    Summary.Jobs = static_cast<int>(Jobs.size());
    Summary.Today = Today;
    std::vector<int> perDay(static_cast<size_t>(Last - First) + 1);
    for (const TGenJob& job : Jobs)
        if (job.Date >= First && job.Date <= Last) ++perDay[static_cast<size_t>(job.Date - First)];
    // Never empty, since the span from First to Last covers more than one day.
    Summary.BusiestDayJobs = *std::max_element(perDay.begin(), perDay.end());
    for (const TGenJob& job : Jobs) {
        if (job.Date >= Today) continue;
        ++Summary.PastJobs;
        if (job.Completed) ++Summary.DonePastJobs;
        // Open, untimed jobs without spent time, which SettlePastJob leaves only within kCarryDays
        // of Today.
        if (!job.Completed && job.StartMinute < 0 && job.FactMin == 0) ++Summary.CarriedJobs;
    }
}

// Writes every table in one transaction with explicit ids taken from positions, so the references
// built in memory match the rows. The first failed insert returns with error set; the caller then
// closes the connection and deletes the file.
bool TGenerator::Write(sqlite3* db, QString& error) {
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    };
    auto fail = [&](const char* what) {
        error = QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    };
    // synchronous=off and an in-memory journal trade durability for speed during generation.
    if (!exec("pragma synchronous=off") || !exec("pragma journal_mode=memory") || !exec("begin")) return false;
    {
        TInserter importance(db, "insert into Importance (IDImportance, NameImportance, Weight) values (?,?,?)");
        for (int i = 0; i < 5; ++i)
            if (!importance.Int(i + 1).Text(Str(kImportance[i])).Int(i + 1).Run()) return fail("Importance");
        TInserter kind(db, "insert into KindJob (IDKindJob, NameKindJob) values (?,?)");
        for (int i = 0; i < 9; ++i)
            if (!kind.Int(i + 1).Text(Str(kKinds[i])).Run()) return fail("KindJob");
        TInserter place(db, "insert into JobPlace (IDJobPlace, NameJobPlace) values (?,?)");
        for (int i = 0; i < 6; ++i)
            if (!place.Int(i + 1).Text(Str(kPlaces[i])).Run()) return fail("JobPlace");

        TInserter customer(db, "insert into Customer (IDCustomer, NameCustomer, PhoneCustomer, AddressCustomer, "
                               "FIDImportance) values (?,?,?,?,?)");
        for (size_t i = 0; i < Customers.size(); ++i) {
            const TNamed& c = Customers[i];
            if (!customer.Int(int(i) + 1).Text(c.Name).Text(c.Phone).Text(c.Address).Int(c.Importance, true).Run())
                return fail("Customer");
        }
        TInserter person(db, "insert into Person (IDPerson, NamePerson, PhonePerson, AddressPerson, FIDCustomer, "
                             "FIDImportance) values (?,?,?,?,?,?)");
        for (size_t i = 0; i < Persons.size(); ++i) {
            const TNamed& p = Persons[i];
            if (!person.Int(int(i) + 1).Text(p.Name).Text(p.Phone).Text(p.Address).Int(p.Customer, true)
                     .Int(p.Importance, true).Run())
                return fail("Person");
        }
        TInserter project(db, "insert into Project (IDProject, NameProject, FIDCustomer, FIDPerson, FIDImportance) "
                              "values (?,?,?,?,?)");
        for (size_t i = 0; i < Projects.size(); ++i) {
            const TNamed& p = Projects[i];
            if (!project.Int(int(i) + 1).Text(p.Name).Int(p.Customer, true).Int(p.Person, true)
                     .Int(p.Importance, true).Run())
                return fail("Project");
        }
        TInserter task(db, "insert into Task (IDTask, NameTask, FIDParentTask, DateSettingDate, DatePlanStart, "
                           "DatePlanCompletion, DateFactStart, DateFactCompletion, Laboriousness, Percent, "
                           "TaskPriority, Note, Results, FIDTaskSource, FIDExecutionplace, FIDPerson, FIDCustomer, "
                           "FIDImportance, FIDProject) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (const TGenTask& t : Tasks) {
            // The binds must follow the column list: eleven values here, then Note, Results and a
            // NULL FIDTaskSource, then the five ids.
            task.Int(t.Id).Text(t.Name).Int(t.Parent, true).Real(t.Setting).Real(t.PlanStart, true)
                .Real(t.PlanEnd, true).Real(t.FactStart, true).Real(t.FactEnd, true).Real(t.Laboriousness)
                .Int(t.Percent).Int(t.Priority);
            // Every seventh task gets a note, and done leaves get a result.
            if (t.Id % 7 == 0) task.Text(QStringLiteral("Заметка к задаче %1").arg(t.Id)); else task.Null();
            if (t.FactEnd > 0 && !t.HasChildren) task.Text(QStringLiteral("Результат принят")); else task.Null();
            if (!task.Null().Int(t.Place, true).Int(t.Person, true).Int(t.Customer, true).Int(t.Importance, true)
                     .Int(t.Project, true).Run())
                return fail("Task");
        }
        TInserter periodicity(db, "insert into Periodicity (idPeriodicity, DateBegin, DateEnd, NumRepeat, "
                                  "KindPeriodicity, NumDay, dayOfWeek, NumMonth) values (?,?,?,?,?,?,?,?)");
        for (size_t i = 0; i < Series.size(); ++i) {
            const TPeriodicityRule& r = Series[i].Rule;
            // DateEnd and NumRepeat go in as 0, not NULL, for series without an end.
            if (!periodicity.Int(int(i) + 1).Real(r.DateBegin).Real(r.DateEnd).Int(r.NumRepeat)
                     .Int(r.KindPeriodicity).Int(r.NumDay).Int(r.dayOfWeek).Int(r.NumMonth).Run())
                return fail("Periodicity");
        }
        TInserter job(db, "insert into Job (IDJob, JobSettingDate, JobDate, PlanJob, PlanJobDescription, "
                          "TimePlanStart, TimePlanStartisPlan, TimePlanExecution, TimeFactExecution, Completed, "
                          "Maked, NotShowInWorkDay, RemindFor, FIDTask, FIDJobPlace, FIDKindJob, FidImportance, "
                          "FidCustomer, FidPerson, FidProject, FidPeriodicity, Modified) "
                          "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (size_t i = 0; i < Jobs.size(); ++i) {
            const TGenJob& j = Jobs[i];
            job.Int(int(i) + 1).Real(j.SettingDate).Real(j.Date).Text(j.Plan);
            if (j.Description.isEmpty()) job.Null(); else job.Text(j.Description);
            // An untimed job, StartMinute -1, gets a NULL start.
            if (j.StartMinute > 0) job.Real(Minutes(j.StartMinute)); else job.Null();
            // A zero planned or spent time goes in as NULL.
            job.Int(j.Approximate ? 1 : 0).Real(Minutes(j.PlanMin), true).Real(Minutes(j.FactMin), true)
                .Int(j.Completed ? 1 : 0);
            if (j.Maked.isEmpty()) job.Null(); else job.Text(j.Maked);
            if (!job.Int(j.NotShow ? 1 : 0).Int(j.RemindFor, true).Int(j.Task, true).Int(j.Place, true)
                     .Int(j.Kind, true).Int(j.Importance, true).Int(j.Customer, true).Int(j.Person, true)
                     .Int(j.Project, true).Int(j.Periodicity, true).Int(j.Modified, true).Run())
                return fail("Job");
        }
        TInserter reminder(db, "insert into Reminder (FIDJob, DateTimeReminder, TextReminder) values (?,?,?)");
        for (const TReminderRow& r : Reminders) {
            // Job 0 becomes NULL for free reminders; only those have a text.
            reminder.Int(r.Job, true).Real(r.Moment);
            if (r.Text.isEmpty()) reminder.Null(); else reminder.Text(r.Text);
            if (!reminder.Run()) return fail("Reminder");
        }
        TInserter event(db, "insert into Events (NameEvent, DayEvent, MonthEvent, YearEvent, TypeofEvent) "
                            "values (?,?,?,?,?)");
        for (const TEventRow& e : Events)
            if (!event.Text(e.Name).Int(e.Day).Int(e.Month).Int(e.Year).Int(e.Type).Run()) return fail("Events");
        TInserter config(db, "insert into Config (codestring, NumericConfig) values (?,?)");
        // Stores Today as datesequence, which the benchmark setup reads back as the base's today.
        if (!config.Text(QStringLiteral("datesequence")).Real(Today).Run()) return fail("Config");
    }
    if (!exec("commit")) return false;
    return true;
}

}  // namespace

// Scales the period Years and each count by the factor, rounding to nearest with at least 1 (at
// least 5 tasks), while Series keeps its default: at scale 0.5 a count of 20000 becomes 10000.
TLargeBaseOptions LargeBaseOptionsAtScale(double scale) {
    TLargeBaseOptions o;
    auto times = [scale](int count) { return std::max(1, static_cast<int>(std::lround(count * scale))); };
    o.Years = o.Years * scale;
    o.Jobs = times(o.Jobs);
    o.Tasks = std::max(5, times(o.Tasks));
    o.Customers = times(o.Customers);
    o.Persons = times(o.Persons);
    o.Projects = times(o.Projects);
    // Every series runs up to today, so their number is how many run at once: it stays, and their
    // ages stretch with the period instead.
    o.Reminders = times(o.Reminders);
    o.Events = times(o.Events);
    return o;
}

// Seed and scale make the name, so each pair caches its own file; seed 1 and scale 0.5 give
// large-v4-seed1-x0.5.zaro.
QString LargeBaseFileName(quint64 seed, double scale) {
    // v4: past jobs mostly done with their spent time, none carried over to today; series ages
    // stretch with the period.
    return QStringLiteral("large-v4-seed%1-x%2.zaro").arg(seed).arg(scale);
}

// The timer covers both building and writing; Build runs fully in memory before the file is
// opened.
bool GenerateLargeBase(const QString& path, const TLargeBaseOptions& options, TLargeBaseSummary* summary,
                       QString& error) {
    QElapsedTimer timer;
    timer.start();
    if (!CreateBaseFile(path, error)) return false;
    TGenerator generator(options);
    generator.Build();
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so it relies on the file CreateBaseFile made.
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              RegisterSqlFunctions(db);
    // db can still be null when the open fails; then a fixed word serves as the error.
    if (!ok) error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sqlite");
    if (ok) ok = generator.Write(db, error);
    // sqlite3_close on a null handle does nothing, so this runs on every path.
    sqlite3_close(db);
    if (!ok) {
        // A partial file would otherwise pass for a cached base on the next run, because Setup
        // only checks that the file exists.
        QFile::remove(path);
        return false;
    }
    generator.Summary.Seconds = timer.elapsed() / 1000.0;
    // summary is optional.
    if (summary) *summary = generator.Summary;
    return true;
}
