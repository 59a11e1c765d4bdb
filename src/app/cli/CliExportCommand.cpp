/*
 * Runs "export ics". It checks the words and the --from/--to period before the base is opened. It
 * then writes the calendar either to a named file, resolved against the current folder, or
 * straight to standard output through a write callback that reports a failed stream.
 */
#include <QDir>

#include "app/cli/CliEventDates.h"
#include "app/cli/CliOutput.h"
#include "app/cli/CommandLine.h"
#include "model/DmMain.h"
#include "reports/CalendarExport.h"
#include "reports/ExportFileText.h"

int TCommandLine::RunExport(TdmMain& data) {
    if (FArgs.Word(1) != QLatin1String("ics")) return Usage(QStringLiteral("нужно export ics"));
    const QStringList unknown = FArgs.Unknown({"home", "base", "yes", "no", "from", "to"});
    if (!unknown.isEmpty()) return Usage(QStringLiteral("лишние параметры ") + unknown.join(' '));
    if (!CheckWordCount(3)) return 2;
    TDateTime from = 0, to = 0;
    if (!ParseCliDayDate(FArgs.Value(QStringLiteral("from")), from) ||
        !ParseCliDayDate(FArgs.Value(QStringLiteral("to")), to))
        return Usage(QStringLiteral("нужны --from и --to в виде ГГГГ-ММ-ДД или ДД.ММ.ГГГГ"));
    if (PeriodReversed(from, to)) return 2;
    const QString file = FArgs.Word(2);
    // A file word that is present but empty (an explicit "") is refused rather than falling
    // through to standard output.
    if (FArgs.Words().size() > 2 && file.isEmpty()) return Usage(QStringLiteral("пустое имя файла"));
    if (!OpenBase(data)) return 1;

    QString reason;
    if (!file.isEmpty()) {
        if (!ExportCalendarFile(data, from, to, QDir::current().absoluteFilePath(file), &reason))
            return Fail(ExportErrorMessage(reason));
        return 0;
    }
    TCliOutput out(FOut);
    // WriteCalendar hands each piece of the calendar to this callback. A failed stream makes the
    // callback return false and leaves the reason for the error message.
    const auto write = [&out](QByteArrayView bytes, QString* why) {
        out << bytes;
        if (!out.Failed()) return true;
        *why = QStringLiteral("стандартный вывод недоступен для записи");
        return false;
    };
    if (!WriteCalendar(data, from, to, write, &reason)) return Fail(ExportErrorMessage(reason));
    return 0;
}
