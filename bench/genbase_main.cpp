// zaro-genbase OUTPUT [SEED] [--today YYYY-MM-DD] [--scale F] [--years Y] [--jobs N] [--tasks N] ...:
// writes a base of ten years of heavy use, or of F times that (the period and the counts).
#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <cstdio>

#include "LargeBaseGenerator.h"

namespace {

// Printed after each option error and alone when the positional arguments are wrong; both cases
// exit with status 2.
const char kUsage[] =
    "usage: zaro-genbase OUTPUT [SEED] [--today YYYY-MM-DD] [--scale F]\n"
    "                    [--years Y] [--jobs N] [--tasks N] [--customers N] [--persons N] [--projects N]\n"
    "                    [--series N] [--reminders N] [--events N]\n"
    "--scale multiplies the ten years and the counts (1 = 100,000 jobs, 10,000 tasks); the 200 series\n"
    "running at once stay. The options after it replace single figures.\n";

// Takes "--name VALUE" out of args; false when the value is missing or not a number.
bool TakeNumber(QStringList& args, const QString& name, double& value) {
    const int at = args.indexOf(name);
    // An absent option succeeds and leaves value untouched, so the caller's default stands.
    if (at < 0) return true;
    if (at + 1 >= args.size()) return false;
    bool ok = false;
    value = args[at + 1].toDouble(&ok);
    // The pair is removed even when the value is bad, so a later check never sees this name again.
    args.remove(at, 2);
    // Zero and negative values are refused as well as non-numbers.
    return ok && value > 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Stays 0 when --today is not given; a --today with no value after it is left in args and
    // fails the positional check below.
    TDateTime today = 0;
    const int todayAt = args.indexOf(QStringLiteral("--today"));
    if (todayAt >= 0 && todayAt + 1 < args.size()) {
        const QDate date = QDate::fromString(args[todayAt + 1], Qt::ISODate);
        if (!date.isValid()) {
            std::fprintf(stderr, "bad date: %s\n", qPrintable(args[todayAt + 1]));
            return 2;
        }
        today = DateToDays(date);
        args.remove(todayAt, 2);
    }
    double scale = 1;
    if (!TakeNumber(args, QStringLiteral("--scale"), scale)) {
        std::fprintf(stderr, "bad --scale\n%s", kUsage);
        return 2;
    }
    // Scale is read first because it builds every default that the later options replace, and
    // Today must be set after this call because the options come back fresh.
    TLargeBaseOptions options = LargeBaseOptionsAtScale(scale);
    options.Today = today;
    // Starts from the scaled period so an absent --years keeps it.
    double years = options.Years;
    if (!TakeNumber(args, QStringLiteral("--years"), years)) {
        std::fprintf(stderr, "bad --years\n%s", kUsage);
        return 2;
    }
    options.Years = years;
    const struct {
        const char* Name;
        int* Count;
    } counts[] = {{"--jobs", &options.Jobs},         {"--tasks", &options.Tasks},       {"--customers", &options.Customers},
                  {"--persons", &options.Persons},   {"--projects", &options.Projects}, {"--series", &options.Series},
                  {"--reminders", &options.Reminders}, {"--events", &options.Events}};
    for (const auto& count : counts) {
        // Each count starts from its scaled value; a given value is truncated on store, so --jobs
        // 2.7 gives 2 and --jobs 0.5 passes TakeNumber but gives 0.
        double value = *count.Count;
        if (!TakeNumber(args, QString::fromLatin1(count.Name), value)) {
            std::fprintf(stderr, "bad %s\n%s", count.Name, kUsage);
            return 2;
        }
        *count.Count = static_cast<int>(value);
    }
    // With every known option removed, only OUTPUT and an optional SEED may remain; a leftover
    // option in second place is rejected below as a bad seed.
    if (args.isEmpty() || args.size() > 2 || args[0].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    if (args.size() == 2) {
        bool ok = false;
        // Without a SEED argument the seed from LargeBaseOptionsAtScale is kept.
        options.Seed = args[1].toULongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "bad seed: %s\n", qPrintable(args[1]));
            return 2;
        }
    }
    TLargeBaseSummary summary;
    QString error;
    // Generation failures exit with 1, apart from the 2 used for bad arguments.
    if (!GenerateLargeBase(args[0], options, &summary, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The date comes from the summary, not from options.Today, while the years come from the
    // options.
    std::printf("%s: %d jobs (%d in series; %d before today, %d of them done, %d open and untimed to carry over), "
                "%d tasks (%d leaves, %d open), %d+%d reminders, busiest day %d jobs, today %s, %.1f years, %.2f s\n",
                qPrintable(args[0]), summary.Jobs, summary.SeriesJobs, summary.PastJobs, summary.DonePastJobs,
                summary.CarriedJobs, summary.Tasks, summary.LeafTasks, summary.OpenLeafTasks, summary.JobReminders,
                summary.FreeReminders, summary.BusiestDayJobs, qPrintable(FormatIsoDate(summary.Today)),
                options.Years, summary.Seconds);
    return 0;
}
