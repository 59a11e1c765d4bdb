/*
 * Implements "job add|set|done|delete" and "task add|set|delete". Each command first checks its
 * action, options and word count, then opens the base. For "job add" and "job set", the options
 * are applied one by one to a TJob, either new or loaded by number, and TdmMain::SaveJob stores
 * it; "job done" instead sets only the completion and fact time. ParseRule turns the --repeat text
 * into the job's TPeriodicityRule. Database errors raised inside either command are caught and
 * reported through Fail.
 */
#include <QDate>

#include "app/cli/CliFormat.h"
#include "app/cli/CommandLine.h"
#include "model/DmMain.h"
#include "model/Job.h"
#include "model/Task.h"
#include "repeat/PeriodicityRule.h"
#include "storage/Clock.h"
#include "storage/DatabaseError.h"

namespace {

const QStringList kGlobal{"home", "base", "yes", "no"};
const QStringList kJobOptions{"title", "date", "start", "approx", "firm", "plan", "fact", "task", "remind",
                              "repeat", "until", "note", "series", "clear-start", "no-remind", "clear-repeat"};
const QStringList kTaskOptions{"name", "parent", "deadline", "start", "effort", "percent", "note"};

// "daily:N", "weekly:N:1,3,5", "monthly:N:DAY", "yearly:MONTH:DAY".
bool ParseRule(const QString& text, TPeriodicityRule& rule) {
    // Fields are separated by colons; "weekly:2:1,3,5" splits into "weekly", "2" and "1,3,5".
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok = true;
    // Clears ok when a part is missing, is not an integer or lies outside [low, high]. It still
    // returns the value, so parsing goes on and the caller only checks ok at the end.
    auto number = [&](int index, int low, int high) {
        bool valid = false;
        const int value = parts.value(index).toInt(&valid);
        if (!valid || value < low || value > high) ok = false;
        return value;
    };
    const QString kind = parts.value(0);
    // Only the fields the chosen kind uses are set below, so these two are cleared to keep values
    // from the job's previous rule out of the new one.
    rule.dayOfWeek = 0;
    rule.NumMonth = 0;
    if (kind == QLatin1String("daily") && parts.size() == 2) {
        rule.KindPeriodicity = pkDaily;
        rule.NumDay = number(1, 1, 366);
    } else if (kind == QLatin1String("weekly") && parts.size() == 3) {
        rule.KindPeriodicity = pkWeekly;
        rule.NumDay = number(1, 1, 52);
        // Each listed weekday from 1 to 7 adds its bit; a repeated day sets the same bit, and an
        // empty item such as in "1,,3" fails.
        for (const QString& day : parts[2].split(QLatin1Char(','))) {
            bool valid = false;
            const int weekday = day.toInt(&valid);
            if (!valid || weekday < 1 || weekday > 7) ok = false;
            else rule.dayOfWeek |= WeekdayBit(weekday);
        }
    } else if (kind == QLatin1String("monthly") && parts.size() == 3) {
        rule.KindPeriodicity = pkMonthly;
        rule.NumMonth = number(1, 1, 120);
        rule.NumDay = number(2, 1, 31);
    } else if (kind == QLatin1String("yearly") && parts.size() == 3) {
        rule.KindPeriodicity = pkYearly;
        // The month is stored zero-based: "yearly:2:29" gives NumMonth 1.
        rule.NumMonth = number(1, 1, 12) - 1;
        // The day must exist in that month (in a leap year for 29 February).
        rule.NumDay = number(2, 1, ok ? QDate(2000, rule.NumMonth + 1, 1).daysInMonth() : 31);
    } else {
        // An unknown kind or a wrong number of parts fails.
        ok = false;
    }
    return ok;
}

}  // namespace

int TCommandLine::RunJob(TdmMain& data) {
    const QString action = FArgs.Word(1);
    if (!QStringList{"add", "set", "done", "delete"}.contains(action))
        return Usage(QStringLiteral("job add|set|done|delete"));
    const QStringList unknown = FArgs.Unknown(kGlobal + kJobOptions);
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    bool idOk = false;
    const int id = FArgs.Word(2).toInt(&idOk);
    // Every action except add needs a positive job number as the third word.
    if (action != QLatin1String("add") && (!idOk || id <= 0)) return Usage(QStringLiteral("нужен номер дела"));
    // "job add" has two words; the other actions have three, counting the number.
    if (!CheckWordCount(action == QLatin1String("add") ? 2 : 3)) return 2;
    if (FArgs.Has(QStringLiteral("until")) && !FArgs.Has(QStringLiteral("repeat")))
        return Usage(QStringLiteral("--until только вместе с --repeat"));

    TJob job(data);
    // Loads the job by number. When it is not found, Fail reports this and false is returned, so
    // the caller returns 1.
    auto load = [&]() -> bool {
        job.SetID(id);
        if (job.Load() == 0) {
            Fail(QStringLiteral("Дело %1 не найдено.").arg(id));
            return false;
        }
        return true;
    };
    if (!OpenBase(data)) return 1;
    try {
        if (action == QLatin1String("delete")) {
            if (!load()) return 1;
            // --series deletes the whole series and is refused for a job with no periodicity.
            if (FArgs.Flag(QStringLiteral("series"))) {
                if (job.FidPeriodicity <= 0) return Fail(QStringLiteral("Дело %1 не повторяется.").arg(id));
                return data.DeleteWholeSeries(job) ? 0 : Fail(QStringLiteral("Повторение не удалено."));
            }
            return data.DeleteJob(job) == 0 ? Fail(QStringLiteral("Дело не удалено.")) : 0;
        }
        if (action == QLatin1String("done")) {
            if (!load()) return 1;
            // The fact time defaults to the stored fact, or to the planned time when none is
            // recorded; a job planned for 1:30 with no fact is closed with 1:30 unless --fact is
            // given.
            TDateTime fact = job.TimeFactExecution > 0 ? job.TimeFactExecution : job.TimePlanExecution;
            if (FArgs.Has(QStringLiteral("fact")) && !ParseCliDuration(FArgs.Value(QStringLiteral("fact")), fact, true))
                return Usage(QStringLiteral("--fact в виде Ч:ММ, меньше суток"));
            job.Completed = true;
            job.TimeFactExecution = fact;
            const int saved = data.SaveJob(job);
            if (saved == 0) return Fail(QStringLiteral("Дело не сохранено."));
            FOut << saved << '\n';
            return 0;
        }
        if (action == QLatin1String("set")) {
            if (!load()) return 1;
            // Editing the series needs a repeating job with at least one copy left to change; the
            // save is then marked as a series edit.
            if (FArgs.Flag(QStringLiteral("series"))) {
                if (job.FidPeriodicity == 0) return Fail(QStringLiteral("Дело %1 не повторяется.").arg(id));
                if (data.GetSeriesCurrentJob(job) < 0)
                    return Fail(QStringLiteral("У повторения не осталось копий, которые можно изменить."));
                job.EditSeries = true;
            }
        } else {
            if (!FArgs.Has(QStringLiteral("title"))) return Usage(QStringLiteral("нужно --title"));
        }
        if (FArgs.Has(QStringLiteral("title"))) job.PlanJob = FArgs.Value(QStringLiteral("title"));
        if (FArgs.Has(QStringLiteral("note"))) job.PlanJobDescription = FArgs.Value(QStringLiteral("note"));
        if (FArgs.Has(QStringLiteral("date")) && !ParseCliDate(FArgs.Value(QStringLiteral("date")), job.JobDate))
            return Usage(QStringLiteral("--date в виде ГГГГ-ММ-ДД"));
        // Clearing comes before --start, so giving both leaves the new start.
        if (FArgs.Flag(QStringLiteral("clear-start"))) job.TimePlanStart = 0;
        if (FArgs.Has(QStringLiteral("start")) && !ParseCliTime(FArgs.Value(QStringLiteral("start")), job.TimePlanStart))
            return Usage(QStringLiteral("--start в виде ЧЧ:ММ"));
        if (FArgs.Flag(QStringLiteral("approx"))) job.TimePlanStartisPlan = true;
        // When --approx and --firm are both given, --firm wins because it is applied last.
        if (FArgs.Flag(QStringLiteral("firm"))) job.TimePlanStartisPlan = false;
        if (FArgs.Has(QStringLiteral("plan")) &&
            !ParseCliDuration(FArgs.Value(QStringLiteral("plan")), job.TimePlanExecution, true))
            return Usage(QStringLiteral("--plan в виде Ч:ММ, меньше суток"));
        if (FArgs.Has(QStringLiteral("fact")) &&
            !ParseCliDuration(FArgs.Value(QStringLiteral("fact")), job.TimeFactExecution, true))
            return Usage(QStringLiteral("--fact в виде Ч:ММ, меньше суток"));
        // --task 0 removes the link. A positive number must name an existing task that has no
        // subtasks.
        if (FArgs.Has(QStringLiteral("task"))) {
            bool ok = false;
            const int task = FArgs.Value(QStringLiteral("task")).toInt(&ok);
            if (!ok || task < 0) return Usage(QStringLiteral("--task номер задачи (0 снимает связь)"));
            if (task > 0 && data.OpenTasks(QString::number(task))->IsEmpty())
                return Fail(QStringLiteral("Задача %1 не найдена.").arg(task));
            if (task > 0 && data.TaskHasChildren(task))
                return Fail(QStringLiteral("Дело можно запланировать только на задачу без подзадач."));
            job.FIDTask = task;
        }
        // --no-remind is applied before --remind, so --remind wins when both are given.
        if (FArgs.Flag(QStringLiteral("no-remind"))) job.RemindFor = 0;
        if (FArgs.Has(QStringLiteral("remind"))) {
            const int remind = FArgs.Value(QStringLiteral("remind")).toInt();
            // A non-number reads as 0 and is rejected by the range check.
            if (remind < 1 || remind > 7) return Usage(QStringLiteral("--remind от 1 до 7"));
            job.RemindFor = remind;
        }
        // A zero DateBegin clears the rule; --repeat below sets it again if also given.
        if (FArgs.Flag(QStringLiteral("clear-repeat"))) job.RepeatRule.DateBegin = 0;
        if (FArgs.Has(QStringLiteral("repeat"))) {
            // Adding a rule to a plain job turns the save into a series edit.
            if (action == QLatin1String("set") && !job.EditSeries && job.FidPeriodicity == 0)
                job.EditSeries = true;  // a plain job becomes the first of a series
            if (!ParseRule(FArgs.Value(QStringLiteral("repeat")), job.RepeatRule))
                return Usage(QStringLiteral("правило повтора: daily:N, weekly:N:1,3,5, monthly:N:ДЕНЬ, yearly:МЕСЯЦ:ДЕНЬ"));
            // The series starts on the job's date, which already reflects --date because that
            // option was applied above.
            job.RepeatRule.DateBegin = job.JobDate;
            job.RepeatRule.DateEnd = 0;
            if (FArgs.Has(QStringLiteral("until")) &&
                !ParseCliDate(FArgs.Value(QStringLiteral("until")), job.RepeatRule.DateEnd))
                return Usage(QStringLiteral("--until в виде ГГГГ-ММ-ДД"));
            // An end equal to the job's date is allowed; only an earlier one is refused.
            if (job.RepeatRule.DateEnd != 0 && job.RepeatRule.DateEnd < job.JobDate)
                return Usage(QStringLiteral("--until раньше даты дела"));
            if (action == QLatin1String("add")) job.EditSeries = true;
        }
        const int saved = data.SaveJob(job);
        if (saved == 0) {
            // A save that returns 0 without a reported failure, on a series edit of a repeating
            // job whose rule was cleared, means the repetition was removed. This counts as
            // success.
            if (!data.SaveJobFailed() && job.EditSeries && job.RepeatRule.DateBegin == 0 && job.FidPeriodicity > 0) {
                FOut << QStringLiteral("Повторение удалено.") << '\n';
                return 0;
            }
            return Fail(QStringLiteral("Дело не сохранено."));
        }
        FOut << saved << '\n';
        return 0;
    } catch (const EDatabaseError& error) {
        return Fail(error.Message());
    }
}

int TCommandLine::RunTask(TdmMain& data) {
    const QString action = FArgs.Word(1);
    if (!QStringList{"add", "set", "delete"}.contains(action)) return Usage(QStringLiteral("task add|set|delete"));
    const QStringList unknown = FArgs.Unknown(kGlobal + kTaskOptions);
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    bool idOk = false;
    const int id = FArgs.Word(2).toInt(&idOk);
    if (action != QLatin1String("add") && (!idOk || id <= 0)) return Usage(QStringLiteral("нужен номер задачи"));
    if (!CheckWordCount(action == QLatin1String("add") ? 2 : 3)) return 2;
    if (!OpenBase(data)) return 1;
    try {
        // A new task starts with number 0; the others are built on the given number and loaded.
        TTask task(data, action == QLatin1String("add") ? 0 : id);
        if (action != QLatin1String("add") && task.Load() == 0) return Fail(QStringLiteral("Задача %1 не найдена.").arg(id));
        if (action == QLatin1String("delete")) {
            // A task that has jobs or subtasks is refused before deletion.
            if (data.TaskHasJobs(id)) return Fail(QStringLiteral("У задачи есть дела, удалить её нельзя."));
            if (data.TaskHasChildren(id)) return Fail(QStringLiteral("У задачи есть подзадачи, удалить её нельзя."));
            data.DeleteTask(task);
            // Deletion is confirmed by looking the number up again: an empty result means the task
            // is gone.
            return data.OpenTasks(QString::number(id))->IsEmpty() ? 0 : Fail(QStringLiteral("Задача не удалена."));
        }
        if (action == QLatin1String("add") && !FArgs.Has(QStringLiteral("name"))) return Usage(QStringLiteral("нужно --name"));
        if (FArgs.Has(QStringLiteral("name"))) task.NameTask = FArgs.Value(QStringLiteral("name"));
        if (FArgs.Has(QStringLiteral("note"))) task.Note = FArgs.Value(QStringLiteral("note"));
        if (FArgs.Has(QStringLiteral("parent"))) {
            bool ok = false;
            task.FIDParentTask = FArgs.Value(QStringLiteral("parent")).toInt(&ok);
            if (!ok || task.FIDParentTask < 0) return Usage(QStringLiteral("--parent номер задачи"));
            // Parent 0 is accepted without a lookup; any other parent must exist.
            if (task.FIDParentTask > 0 && data.OpenTasks(QString::number(task.FIDParentTask))->IsEmpty())
                return Fail(QStringLiteral("Задача %1 не найдена.").arg(task.FIDParentTask));
        }
        if (FArgs.Has(QStringLiteral("deadline")) &&
            !ParseCliDate(FArgs.Value(QStringLiteral("deadline")), task.DatePlanCompletion))
            return Usage(QStringLiteral("--deadline в виде ГГГГ-ММ-ДД"));
        if (FArgs.Has(QStringLiteral("start")) && !ParseCliDate(FArgs.Value(QStringLiteral("start")), task.DatePlanStart))
            return Usage(QStringLiteral("--start в виде ГГГГ-ММ-ДД"));
        // The effort is parsed with the last argument false, unlike the job durations, and its
        // usage text states no under-a-day limit.
        if (FArgs.Has(QStringLiteral("effort")) &&
            !ParseCliDuration(FArgs.Value(QStringLiteral("effort")), task.Laboriousness, false))
            return Usage(QStringLiteral("--effort в виде Ч:ММ"));
        if (FArgs.Has(QStringLiteral("percent"))) {
            bool ok = false;
            task.Percent = FArgs.Value(QStringLiteral("percent")).toInt(&ok);
            if (!ok || task.Percent < 0 || task.Percent > 100) return Usage(QStringLiteral("--percent от 0 до 100"));
        }
        // SaveTask returns 0 on failure; otherwise its result is printed.
        const int saved = data.SaveTask(task);
        if (saved == 0) return Fail(QStringLiteral("Задача не сохранена."));
        FOut << saved << '\n';
        return 0;
    } catch (const EDatabaseError& error) {
        return Fail(error.Message());
    }
}
