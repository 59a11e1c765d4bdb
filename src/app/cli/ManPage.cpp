/*
 * Writes the zaro(1) manual page in roff from the help tables, so the page lists the same calls as
 * `--help`. Entries turns each table entry into a tagged paragraph with the call in bold. Lines
 * escapes a multi-line text one line at a time. Text adds the fixed sections around these, and
 * that fixed roff is escaped by hand, not through Escape.
 */
#include "app/cli/ManPage.h"

#include <QStringList>

#include "app/cli/CommandHelp.h"
#include "storage/Schema.h"

namespace {

QString Lines(const QString& text) {
    QStringList lines;
    // Escaped per line because Escape guards only a leading dot or quote, and each line of the
    // text starts a new roff input line.
    for (const QString& line : text.split(QLatin1Char('\n'))) lines << TManPage::Escape(line);
    return lines.join(QLatin1Char('\n'));
}

QString Entries(const QList<TCommandHelp::TEntry>& entries) {
    QString roff;
    for (const TCommandHelp::TEntry& entry : entries) {
        roff += QStringLiteral(".TP\n");
        // man breaks a long call itself, at the width of the terminal.
        roff += QStringLiteral("\\fB") + TManPage::Escape(entry.Call.simplified()) + QStringLiteral("\\fR\n");
        if (!entry.Text.isEmpty()) roff += Lines(entry.Text) + QLatin1Char('\n');
    }
    return roff;
}

}  // namespace

QString TManPage::Escape(const QString& text) {
    QString escaped = text;
    // Backslashes go first, since doing them after the minus signs would double the backslash of
    // each "\-". "\e" prints a backslash.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // A line starting with '.' or '\'' would be read as a request; the zero-width "\&" keeps it as
    // text.
    if (escaped.startsWith(QLatin1Char('.')) || escaped.startsWith(QLatin1Char('\'')))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

QString TManPage::Text() {
    QString roff;
    // The ".TH" arguments are the name, section 1, an empty date, the source with the program
    // version, and the manual's title.
    roff += QStringLiteral(".TH ZARO 1 \"\" \"ZARO %1\" \"Команды пользователя\"\n").arg(kProgramVersion);
    // Options are not hyphenated, and lines are not stretched to the margin.
    roff += QStringLiteral(".nh\n.ad l\n");
    roff += QStringLiteral(".SH ИМЯ\nzaro, zaro\\-gui \\- органайзер для планирования и учёта рабочего времени\n");
    roff += QStringLiteral(".SH СИНТАКСИС\n\\fB") + Escape(TCommandHelp::Synopsis()) + QStringLiteral("\\fR\n.br\n\\fB") +
            Escape(TCommandHelp::WindowSynopsis()) + QStringLiteral("\\fR\n.br\n\\fBzaro\\-gui\\fR [ПАРАМЕТРЫ ОКНА] [ФАЙЛ.zaro]\n");
    roff += QStringLiteral(
        ".SH ОПИСАНИЕ\n"
        "ZARO \\- органайзер для планирования и учёта рабочего времени: дела на календаре дня, трёх дней\n"
        "и недели, дерево задач, повторяющиеся дела, напоминания, события года и отчеты.\n"
        ".PP\n"
        "С командой \\fBzaro\\fR работает с теми же данными, что и окно, и завершается, не открывая окна.\n"
        "Без команды \\fBzaro\\fR запускает окно программы \\fBzaro\\-gui\\fR с теми же параметрами.\n"
        "Даты \\- ГГГГ\\-ММ\\-ДД (или today; напоминания и события принимают и ДД.ММ.ГГГГ), время \\- ЧЧ:ММ,\n"
        "длительности \\- Ч:ММ.\n");
    roff += QStringLiteral(".SH ОБЩИЕ ПАРАМЕТРЫ\n") + Entries(TCommandHelp::GlobalOptions());
    roff += QStringLiteral(".SH КОМАНДЫ\n") + Entries(TCommandHelp::Commands());
    for (const QString& note : TCommandHelp::Notes()) roff += QStringLiteral(".PP\n") + Lines(note) + QLatin1Char('\n');
    roff += QStringLiteral(".SH ОКНО ПРОГРАММЫ\n\\fB") + Escape(TCommandHelp::WindowSynopsis()) + QStringLiteral("\\fR\n") +
            Entries(TCommandHelp::WindowOptions());
    roff += QStringLiteral(".SH КОД ВОЗВРАТА\n") + Entries(TCommandHelp::ExitCodes());
    roff += QStringLiteral(
        ".SH ОКРУЖЕНИЕ\n"
        ".TP\n\\fBZARO_HOME\\fR\nпапка программы, как \\-\\-home\n"
        ".SH ФАЙЛЫ\n"
        ".TP\n\\fI~/.local/share/ZARO/ZARO.ini\\fR\nнастройки программы (папка программы по умолчанию)\n"
        ".TP\n\\fI~/.local/share/ZARO/data/qel.zaro\\fR\nбаза по умолчанию\n"
        ".TP\n\\fI~/.config/ZARO.conf\\fR\nпоследние выбранные значения и положения окон\n"
        ".SH ПРИМЕР\n"
        ".nf\nzaro \\-\\-home /tmp/x base create \\-\\-demo && zaro \\-\\-home /tmp/x day \\-\\-json\n.fi\n");
    return roff;
}
