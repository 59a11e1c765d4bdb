/*
 * Holds the help tables as function-local statics and lays them out as the `--help` text. Each
 * table is built on its first call and returned by reference for the program's lifetime. Text()
 * prints the sections in a fixed order and uses AppendEntries for each two-column table. The same
 * tables feed the man page and the shell completion table, which parses option names and the
 * phrase "те же параметры" out of each Call string, so wording there also changes completion.
 */
#include "app/cli/CommandHelp.h"

#include <QStringList>

namespace {

// The column at which descriptions start; a longer call puts its description on the next lines.
constexpr int kTextColumn = 43;

// Writes each entry as "  call" lines, then its description, with the first description line
// beside the last call line when it fits. Example: "  base import СТАРАЯ.mdb [НОВАЯ]" is 32
// characters, so it is padded to 43 and the first text line follows it; the second text line goes
// on its own line after 43 spaces.
void AppendEntries(QString& text, const QList<TCommandHelp::TEntry>& entries) {
    const QString indent(kTextColumn, QLatin1Char(' '));
    for (const TCommandHelp::TEntry& entry : entries) {
        const QStringList callLines = entry.Call.split(QLatin1Char('\n'));
        // An empty description must give no lines at all, because splitting an empty string yields
        // one empty element and would print an indented blank line.
        QStringList textLines = entry.Text.isEmpty() ? QStringList() : entry.Text.split(QLatin1Char('\n'));
        // Lines after the first of a multi-line call keep their own leading spaces and also get
        // the two-space margin.
        for (int i = 0; i < callLines.size(); ++i) {
            QString line = QStringLiteral("  ") + callLines[i];
            // A call line of at most 41 characters leaves at least two spaces before the
            // description. A longer call line, or one with no description, stands alone and the
            // whole description goes below it. Sizes count UTF-16 units, one per Cyrillic letter.
            if (i == callLines.size() - 1 && !textLines.isEmpty() && line.size() < kTextColumn - 1)
                line = line.leftJustified(kTextColumn, QLatin1Char(' ')) + textLines.takeFirst();
            text += line + QLatin1Char('\n');
        }
        // Text lines not placed beside the call start at the description column; when the call was
        // too long, that is all of them.
        for (const QString& rest : textLines) text += indent + rest + QLatin1Char('\n');
    }
}

}  // namespace

QString TCommandHelp::Synopsis() {
    return QStringLiteral("zaro [--home ПАПКА] [--base ФАЙЛ] [--yes|--no] КОМАНДА ...");
}

const QList<TCommandHelp::TEntry>& TCommandHelp::GlobalOptions() {
    // Built once on the first call, which C++ makes thread-safe, and kept until exit, so callers
    // may hold the reference.
    static const QList<TEntry> entries{
        {"--home ПАПКА", "папка программы с ZARO.ini и базой data/qel.zaro (то же делает ZARO_HOME)"},
        {"--base ФАЙЛ", "база для этого запуска: файл или адрес базы на сервере PostgreSQL (в настройках не сохраняется)"},
        {"--yes, --no", "ответ на каждый вопрос; без них берётся ответ, меняющий меньше всего"},
        {"--help", "эта справка"},
        {"--version", "версия программы"},
    };
    return entries;
}

const QList<TCommandHelp::TEntry>& TCommandHelp::Commands() {
    // The first word of each Call, split at '|', is a command, and a following all-lowercase word
    // is its subcommand. CompletionTable reads these, and every "--name" in the Call. A Call
    // containing "те же параметры" inherits the options of the matching "add". An empty Text
    // prints the call alone.
    static const QList<TEntry> entries{
        {"base create [--demo]", "создать базу (с демонстрационными данными)"},
        {"base path", "где лежит настроенная база"},
        {"base import СТАРАЯ.mdb [НОВАЯ]",
         "перенести базу старого формата в новую (по умолчанию\nрядом, с тем же именем); она становится настроенной"},
        {"base copy ОТКУДА КУДА",
         "скопировать всю базу (файл или адрес сервера PostgreSQL)\nв новую или пустую базу, с её номерами записей"},
        {"base backup [ФАЙЛ]", "резервная копия базы сейчас (по умолчанию в папку копий)"},
        {"base backups", "копии базы: когда сделаны, размер, сколько в них дел"},
        {"base restore КОПИЯ [--yes]", "вернуть базу из копии; текущая сохраняется как копия"},
        {"day [ГГГГ-ММ-ДД] [--json]", "день, как его раскладывает календарь"},
        {"jobs --from Д --to Д [--filter ТЕКСТ] [--completed 0|1|2] [--json|--csv]", ""},
        {"tasks [--leaves [--by-attention]] [--filter ТЕКСТ] [--overdue] [--must-start] [--without-jobs]\n"
         "      [--project N] [--customer N] [--completed 0|1|2] [--json]",
         "дерево задач; с --leaves открытые конечные задачи,\nс --by-attention по коэффициенту внимания"},
        {"job add --title Т [--date Д] [--start ЧЧ:ММ] [--approx] [--plan Ч:ММ] [--fact Ч:ММ]\n"
         "        [--task N] [--remind 1..7] [--repeat ПРАВИЛО] [--until Д]",
         ""},
        {"job set N [те же параметры] [--series] [--clear-start] [--no-remind] [--clear-repeat]", ""},
        {"job done N [--fact Ч:ММ]", "отметить выполненным"},
        {"job delete N [--series]", "с --series всё повторение: все его дела и правило"},
        {"task add --name Т [--parent N] [--deadline Д] [--start Д] [--effort Ч:ММ] [--percent P]", ""},
        {"task set N [те же параметры]", ""},
        {"task delete N", ""},
        {"customers|persons|projects [--json]", "заказчики, контакты, проекты по названию"},
        {"customer add --name Т [--phone ТЕЛ] [--address АДРЕС] [--priority N|НАЗВАНИЕ]", ""},
        {"person add --name Т [--customer N] [--phone ТЕЛ] [--address АДРЕС] [--priority N|НАЗВАНИЕ]", ""},
        {"project add --name Т [--person N] [--customer N] [--priority N|НАЗВАНИЕ]", ""},
        {"customer|person|project set N [те же параметры]", ""},
        {"customer|person|project delete N", "удалить, если нигде не используется"},
        {"reminders [--due] [--json]", "напоминания по времени; с --due наступившие"},
        {"remind add --at \"ДД.ММ.ГГГГ ЧЧ:ММ\" --text Т", ""},
        {"remind delete N", ""},
        {"events [--from Д --to Д] [--type 1|2] [--json]", "события года; с --from/--to их дни в этом промежутке"},
        {"event add --day Д --month М [--year Г] --name Т [--type 1|2]", ""},
        {"event set N [--day Д] [--month М] [--year Г] [--name Т]", ""},
        {"event delete N", ""},
        {"report summary --by task|project|customer|category --from Д --to Д [--json|--csv|--xlsx ФАЙЛ]",
         "плановое и затраченное время периода по группам"},
        {"report jobs --from Д --to Д [--place N,N...] [--project N] [--customer N] [--json|--csv|--xlsx ФАЙЛ]",
         "отчет по делам периода; --csv в стандартный вывод"},
        {"export ics --from Д --to Д [ФАЙЛ]",
         "дела периода и события года в календарь iCalendar (.ics);\nбез ФАЙЛА в стандартный вывод"},
        {"undo", "отменить последнее удаление, сделанное из командной строки\n(хранятся 20 последних, не старше 30 дней)"},
    };
    return entries;
}

const QList<QString>& TCommandHelp::Notes() {
    // Printed after the command list as they stand, without indentation; line breaks inside a note
    // are kept.
    static const QList<QString> notes{
        "Связь снимает 0 (--customer 0, --person 0, --priority 0). Проект без --customer берёт заказчика\n"
        "своего контакта; без --priority приоритет берётся у выбранного заказчика (проектом — если своего\n"
        "нет) и у контакта проекта.",
        "Правило повтора: daily:N, weekly:N:1,3,5 (дни недели, пн=1), monthly:N:ДЕНЬ, yearly:МЕСЯЦ:ДЕНЬ.",
    };
    return notes;
}

QString TCommandHelp::WindowSynopsis() {
    return QStringLiteral("zaro [--home ПАПКА] [--base ФАЙЛ] [--no-splash] [--minimized] [ФАЙЛ.zaro]");
}

const QList<TCommandHelp::TEntry>& TCommandHelp::WindowOptions() {
    static const QList<TEntry> entries{
        {"ФАЙЛ.zaro", "открыть эту базу (как --base)"},
        {"--no-splash", "без паузы заставки при запуске"},
        {"--minimized", "сразу свернуть в трей (так программа запускается при входе)"},
        {"--clock \"ДД.ММ.ГГГГ ЧЧ:ММ\"", "часы программы идут с этого времени (проверка напоминаний)"},
    };
    return entries;
}

const QList<TCommandHelp::TEntry>& TCommandHelp::ExitCodes() {
    // These match what TCommandLine::Run returns: 2 for usage errors, 1 for failures, 0 for
    // success.
    static const QList<TEntry> entries{
        {"0", "успешно"},
        {"1", "операция отклонена или не удалась, причина в стандартном потоке ошибок"},
        {"2", "неверный вызов; ничего не изменено"},
    };
    return entries;
}

// Order: synopsis, global options, commands with their notes, the window start with its options,
// then exit codes.
QString TCommandHelp::Text() {
    QString text = QStringLiteral("Использование: ") + Synopsis() + QLatin1Char('\n');
    AppendEntries(text, GlobalOptions());
    text += QStringLiteral("Команды:\n");
    AppendEntries(text, Commands());
    for (const QString& note : Notes()) text += note + QLatin1Char('\n');
    text += QStringLiteral("Без команды запускается окно программы: ") + WindowSynopsis() + QLatin1Char('\n');
    AppendEntries(text, WindowOptions());
    text += QStringLiteral("Окно для папки программы одно: повторный запуск выводит его вперёд и открывает в нём\n"
                           "базу, если она названа.\n");
    text += QStringLiteral("Код возврата:\n");
    AppendEntries(text, ExitCodes());
    return text;
}
