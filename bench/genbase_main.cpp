// zaro-genbase OUTPUT [SEED] [--today YYYY-MM-DD]: writes a base of ten years of heavy use.
#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <cstdio>

#include "LargeBaseGenerator.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    TLargeBaseOptions options;
    const int todayAt = args.indexOf(QStringLiteral("--today"));
    if (todayAt >= 0 && todayAt + 1 < args.size()) {
        const QDate today = QDate::fromString(args[todayAt + 1], Qt::ISODate);
        if (!today.isValid()) {
            std::fprintf(stderr, "bad date: %s\n", qPrintable(args[todayAt + 1]));
            return 2;
        }
        options.Today = DateToDays(today);
        args.remove(todayAt, 2);
    }
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "usage: zaro-genbase OUTPUT [SEED] [--today YYYY-MM-DD]\n");
        return 2;
    }
    if (args.size() == 2) {
        bool ok = false;
        options.Seed = args[1].toULongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "bad seed: %s\n", qPrintable(args[1]));
            return 2;
        }
    }
    TLargeBaseSummary summary;
    QString error;
    if (!GenerateLargeBase(args[0], options, &summary, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: %d jobs (%d in series), %d tasks (%d leaves, %d open), %d+%d reminders, busiest day %d jobs, "
                "today %s, %.2f s\n",
                qPrintable(args[0]), summary.Jobs, summary.SeriesJobs, summary.Tasks, summary.LeafTasks,
                summary.OpenLeafTasks, summary.JobReminders, summary.FreeReminders, summary.BusiestDayJobs,
                qPrintable(FormatIsoDate(summary.Today)), summary.Seconds);
    return 0;
}
