#include "app/cli/CommandLine.h"

#include <QDir>

#include "model/DmMain.h"
#include "model/ReferenceUse.h"
#include "storage/ConsolePrompt.h"
#include "storage/DatabaseError.h"
#include "storage/ProgramFolder.h"

namespace {
const QStringList kCommands{"base", "day", "jobs", "tasks", "job", "task", "customers", "persons", "projects",
                            "customer", "person", "project", "reminders", "remind", "events", "event", "report", "export", "help"};
}

bool TCommandLine::IsCommand(const QStringList& arguments) {
    TCliArguments parsed;
    parsed.Parse(arguments);
    return !parsed.Words().isEmpty() || parsed.Flag(QStringLiteral("help"));
}

bool TCommandLine::ApplyHome(const TCliArguments& arguments) {
    if (!arguments.Has(QStringLiteral("home"))) return true;
    const QString home = arguments.Value(QStringLiteral("home"));
    if (home.isEmpty()) return false;
    TProgramFolder::SetOverride(home);
    return true;
}

QString TCommandLine::Usage() {
    return QStringLiteral(
        "Использование: zaro [--home ПАПКА] [--base ФАЙЛ] [--yes|--no] КОМАНДА ...\n"
        "  base create [--demo]                     создать базу (с демонстрационными данными)\n"
        "  base path                                где лежит настроенная база\n"
        "  base import СТАРАЯ.mdb [НОВАЯ]           перенести базу старого формата в новую (по умолчанию\n"
        "                                           рядом, с тем же именем); она становится настроенной\n"
        "  day [ГГГГ-ММ-ДД] [--json]                день, как его раскладывает календарь\n"
        "  jobs --from Д --to Д [--filter ТЕКСТ] [--completed 0|1|2] [--json|--csv]\n"
        "  tasks [--leaves [--by-attention]] [--filter ТЕКСТ] [--overdue] [--must-start] [--without-jobs]\n"
        "        [--project N] [--customer N] [--completed 0|1|2] [--json]\n"
        "                                           дерево задач; с --leaves открытые конечные задачи,\n"
        "                                           с --by-attention по коэффициенту внимания\n"
        "  job add --title Т [--date Д] [--start ЧЧ:ММ] [--approx] [--plan Ч:ММ] [--fact Ч:ММ]\n"
        "          [--task N] [--remind 1..7] [--repeat ПРАВИЛО] [--until Д]\n"
        "  job set N [те же параметры] [--series] [--clear-start] [--no-remind] [--clear-repeat]\n"
        "  job done N [--fact Ч:ММ]                 отметить выполненным\n"
        "  job delete N\n"
        "  task add --name Т [--parent N] [--deadline Д] [--start Д] [--effort Ч:ММ] [--percent P]\n"
        "  task set N [те же параметры]\n"
        "  task delete N\n"
        "  customers|persons|projects [--json]      заказчики, контакты, проекты по названию\n"
        "  customer add --name Т [--phone ТЕЛ] [--address АДРЕС] [--priority N|НАЗВАНИЕ]\n"
        "  person add --name Т [--customer N] [--phone ТЕЛ] [--address АДРЕС] [--priority N|НАЗВАНИЕ]\n"
        "  project add --name Т [--person N] [--customer N] [--priority N|НАЗВАНИЕ]\n"
        "  customer|person|project set N [те же параметры]\n"
        "  customer|person|project delete N         удалить, если нигде не используется\n"
        "  reminders [--due] [--json]               напоминания по времени; с --due наступившие\n"
        "  remind add --at \"ДД.ММ.ГГГГ ЧЧ:ММ\" --text Т\n"
        "  remind delete N\n"
        "  events [--from Д --to Д] [--type 1|2] [--json]\n"
        "                                           события года; с --from/--to их дни в этом промежутке\n"
        "  event add --day Д --month М [--year Г] --name Т [--type 1|2]\n"
        "  event set N [--day Д] [--month М] [--year Г] [--name Т]\n"
        "  event delete N\n"
        "  report summary --by task|project|customer|category --from Д --to Д [--json|--csv|--xlsx ФАЙЛ]\n"
        "                                           плановое и затраченное время периода по группам\n"
        "  report jobs --from Д --to Д [--place N,N...] [--project N] [--customer N] [--json|--csv|--xlsx ФАЙЛ]\n"
        "                                           отчет по делам периода; --csv в стандартный вывод\n"
        "  export ics --from Д --to Д [ФАЙЛ]        дела периода и события года в календарь iCalendar (.ics);\n"
        "                                           без ФАЙЛА в стандартный вывод\n"
        "Связь снимает 0 (--customer 0, --person 0, --priority 0). Проект без --customer берёт заказчика\n"
        "своего контакта; без --priority приоритет берётся у выбранного заказчика (проектом — если своего\n"
        "нет) и у контакта проекта.\n"
        "Правило повтора: daily:N, weekly:N:1,3,5 (дни недели, пн=1), monthly:N:ДЕНЬ, yearly:МЕСЯЦ:ДЕНЬ.\n"
        "Без команды запускается окно программы: zaro [--home ПАПКА] [--base ФАЙЛ] [--no-splash]\n"
        "  --no-splash                              без паузы заставки при запуске\n"
        "  --clock \"ДД.ММ.ГГГГ ЧЧ:ММ\"               часы программы идут с этого времени (проверка напоминаний)\n");
}

int TCommandLine::Usage(const QString& problem) {
    FErr << QStringLiteral("Неверный вызов: ") << problem << '\n' << Usage();
    FErr.flush();
    return 2;
}

int TCommandLine::Fail(const QString& message) {
    FErr << message << '\n';
    FErr.flush();
    return 1;
}

bool TCommandLine::CheckWordCount(int count) {
    if (FArgs.Words().size() <= count) return true;
    Usage(QStringLiteral("лишние слова: ") + FArgs.Words().mid(count).join(' '));
    return false;
}

QString TCommandLine::BaseOption(const TCliArguments& arguments) {
    // As every command-line tool does, a relative name means one in the current directory.
    const QString name = arguments.Value(QStringLiteral("base"));
    return name.isEmpty() || !QDir::isRelativePath(name) ? name : QDir::current().absoluteFilePath(name);
}

int TCommandLine::HorizonFailed(const TdmMain& data) {
    return Fail(QStringLiteral("Повторяющиеся дела не созданы, список был бы неполным: ") + data.HorizonError());
}

bool TCommandLine::OpenBase(TdmMain& data) {
    return data.OpenDatabaseFile(data.Settings().GetDatabase());
}

bool TCommandLine::NeedsUserSettings(const QString& command) const {
    if (!FArgs.Has(QStringLiteral("base"))) return true;
    // The day is laid out by the working day's start and the shortest job it shows; an import
    // writes the settings back with its new base.
    return command == QLatin1String("day") || (command == QLatin1String("base") && FArgs.Word(1) == QLatin1String("import"));
}

int TCommandLine::RunCommand(const QString& command) {
    TConsolePrompt prompt(FArgs.Flag(QStringLiteral("yes"))  ? TConsolePrompt::TAnswer::Yes
                          : FArgs.Flag(QStringLiteral("no")) ? TConsolePrompt::TAnswer::No
                                                             : TConsolePrompt::TAnswer::Least,
                          false, &FErr);
    TdmMain data(nullptr, NeedsUserSettings(command) ? TdmMain::TSettingsSource::UserFiles
                                                     : TdmMain::TSettingsSource::Defaults);
    data.SetPrompt(&prompt);
    if (FArgs.Has(QStringLiteral("base"))) data.Settings().SetDatabase(BaseOption(FArgs));

    int result = 2;
    if (command == QLatin1String("base")) result = RunBase(data);
    else if (command == QLatin1String("day")) result = RunDay(data);
    else if (command == QLatin1String("jobs")) result = RunJobs(data);
    else if (command == QLatin1String("tasks")) result = RunTasks(data);
    else if (command == QLatin1String("job")) result = RunJob(data);
    else if (command == QLatin1String("task")) result = RunTask(data);
    else if (command == QLatin1String("customers")) result = RunReferences(data, TReferenceKind::Customer);
    else if (command == QLatin1String("persons")) result = RunReferences(data, TReferenceKind::Person);
    else if (command == QLatin1String("projects")) result = RunReferences(data, TReferenceKind::Project);
    else if (command == QLatin1String("customer")) result = RunReference(data, TReferenceKind::Customer);
    else if (command == QLatin1String("person")) result = RunReference(data, TReferenceKind::Person);
    else if (command == QLatin1String("project")) result = RunReference(data, TReferenceKind::Project);
    else if (command == QLatin1String("reminders")) result = RunReminders(data);
    else if (command == QLatin1String("remind")) result = RunRemind(data);
    else if (command == QLatin1String("events")) result = RunEvents(data);
    else if (command == QLatin1String("event")) result = RunEvent(data);
    else if (command == QLatin1String("report")) result = RunReport(data);
    else if (command == QLatin1String("export")) result = RunExport(data);
    return result;
}

int TCommandLine::Run(const QStringList& arguments) {
    if (!FArgs.Parse(arguments)) return Usage(FArgs.Error);
    if (FArgs.Flag(QStringLiteral("help")) || FArgs.Word(0) == QLatin1String("help")) {
        FOut << Usage();
        return 0;
    }
    if (!ApplyHome(FArgs)) return Usage(QStringLiteral("пустая папка в --home"));
    if (FArgs.Has(QStringLiteral("base")) && FArgs.Value(QStringLiteral("base")).isEmpty())
        return Usage(QStringLiteral("пустое имя файла в --base"));
    if (FArgs.Flag(QStringLiteral("yes")) && FArgs.Flag(QStringLiteral("no")))
        return Usage(QStringLiteral("--yes и --no вместе"));
    const QString command = FArgs.Word(0);
    if (!kCommands.contains(command)) return Usage(QStringLiteral("неизвестная команда ") + command);

    int result = 2;
    try {
        result = RunCommand(command);
    } catch (const EDatabaseError& error) {
        result = Fail(error.Message());
    } catch (const std::exception& error) {
        result = Fail(QStringLiteral("Команда прервана: ") + QString::fromLocal8Bit(error.what()));
    }
    FOut.flush();
    // A full disk or a closed pipe behind standard output: the listing did not arrive.
    if (FOut.status() != QTextStream::Ok) result = Fail(QStringLiteral("Результат не записан: стандартный вывод недоступен для записи."));
    FErr.flush();
    return result;
}
