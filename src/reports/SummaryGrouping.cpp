/*
 * Names the four ways summary time is grouped. SummaryGroupings fixes their order. The other
 * functions map a grouping to its column title, its command-line word and the name of its no-link
 * row; SummaryGroupingFromWord maps a word back.
 */
#include "reports/SummaryGrouping.h"

QList<TSummaryGrouping> SummaryGroupings() {
    // SummaryGroupingFromWord only searches this list, so a grouping missing here cannot be named
    // on the command line.
    return {TSummaryGrouping::Task, TSummaryGrouping::Project, TSummaryGrouping::Customer, TSummaryGrouping::KindJob};
}

QString SummaryNameTitle(TSummaryGrouping grouping) {
    switch (grouping) {
    case TSummaryGrouping::Task: return QStringLiteral("Задача");
    case TSummaryGrouping::Project: return QStringLiteral("Проект");
    case TSummaryGrouping::Customer: return QStringLiteral("Заказчик");
    case TSummaryGrouping::KindJob: return QStringLiteral("Категория");
    }
    // Reached only for a value outside the enum; it gives an empty title.
    return {};
}

QString SummaryGroupingWord(TSummaryGrouping grouping) {
    switch (grouping) {
    case TSummaryGrouping::Task: return QStringLiteral("task");
    case TSummaryGrouping::Project: return QStringLiteral("project");
    case TSummaryGrouping::Customer: return QStringLiteral("customer");
    case TSummaryGrouping::KindJob: return QStringLiteral("category");
    }
    return {};
}

std::optional<TSummaryGrouping> SummaryGroupingFromWord(const QString& word) {
    // Case-insensitive, so "Task" and "TASK" both give Task. An empty or unknown word gives
    // nullopt.
    for (TSummaryGrouping grouping : SummaryGroupings())
        if (word.compare(SummaryGroupingWord(grouping), Qt::CaseInsensitive) == 0) return grouping;
    return std::nullopt;
}

QString SummaryNoneName(TSummaryGrouping grouping) {
    switch (grouping) {
    case TSummaryGrouping::Task: return QStringLiteral("(без задачи)");
    case TSummaryGrouping::Project: return QStringLiteral("(без проекта)");
    case TSummaryGrouping::Customer: return QStringLiteral("(без заказчика)");
    case TSummaryGrouping::KindJob: return QStringLiteral("(без категории)");
    }
    return QString();
}
