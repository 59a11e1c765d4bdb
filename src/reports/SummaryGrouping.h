#pragma once

#include <QList>
#include <QString>
#include <optional>

// The four ways the planned and the spent time of a period are totalled.
enum class TSummaryGrouping { Task, Project, Customer, KindJob };

// In the order the report shows them.
QList<TSummaryGrouping> SummaryGroupings();
// Title of the name column: "Задача", "Проект", "Заказчик", "Категория".
QString SummaryNameTitle(TSummaryGrouping grouping);
// How the row of jobs without a link of the grouping is named where an empty name would puzzle:
// "(без задачи)", "(без проекта)", "(без заказчика)", "(без категории)".
QString SummaryNoneName(TSummaryGrouping grouping);
// The word that names a grouping on the command line: task, project, customer, category.
QString SummaryGroupingWord(TSummaryGrouping grouping);
// The grouping a word names, letter case aside; none for any other word.
std::optional<TSummaryGrouping> SummaryGroupingFromWord(const QString& word);
