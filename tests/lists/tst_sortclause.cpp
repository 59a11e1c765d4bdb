/*
 * Checks the exact text of the order-by clauses the lists build, spaces included. BuildSortClause
 * takes a chosen field and direction, the default columns and a field-to-expression mapping. The
 * rows fix which columns get collate RUSSIAN and which defaults are dropped. JobListOrder is the
 * job list's variant, and every row here ends it with Job.IDJob.
 */
#include <QtTest>

#include "lists/JobListQuery.h"
#include "lists/SortClause.h"

class TestSortClause : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clause_data();
    void clause();
    void jobListOrder_data();
    void jobListOrder();
};

using TMapping = QHash<QString, QString>;
Q_DECLARE_METATYPE(TSortOrder)

void TestSortClause::clause_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<TSortOrder>("order");
    QTest::addColumn<QStringList>("defaults");
    QTest::addColumn<TMapping>("mapping");
    QTest::addColumn<QString>("expected");
    const QStringList persons{"NamePerson", "PhonePerson"};
    const QStringList customers{"NameCustomer", "PhoneCustomer"};
    const QStringList jobs{"JobDate", "Weight desc", "JobSettingDate"};
    const TMapping importance{{"NameImportance", "Weight"}};
    const TMapping jobImportance{{"NameImportance", "Weight desc"}};
    const auto none = TSortOrder::None, up = TSortOrder::Ascending, down = TSortOrder::Descending;

    // With no chosen field the defaults stand alone, after two spaces.
    QTest::newRow("no marker keeps the blank") << "" << none << persons << TMapping{}
                                               << "order by  NamePerson collate RUSSIAN, PhonePerson";
    QTest::newRow("marker without order counts as none") << "PhonePerson" << none << persons << TMapping{}
                                                         << "order by  NamePerson collate RUSSIAN, PhonePerson";
    // The chosen column leads and leaves the defaults. Ascending leaves a blank where DESC would
    // stand.
    QTest::newRow("ascending") << "PhonePerson" << up << persons << TMapping{}
                               << "order by PhonePerson , NamePerson collate RUSSIAN";
    QTest::newRow("descending") << "PhonePerson" << down << persons << TMapping{}
                                << "order by PhonePerson DESC, NamePerson collate RUSSIAN";
    // A chosen column that is also a default gets that default's collation and is not repeated.
    QTest::newRow("default column already first") << "NameCustomer" << up << customers << importance
                                                  << "order by NameCustomer collate RUSSIAN , PhoneCustomer";
    // The mapping key is found in any letter case and replaced by its text, and the defaults stay.
    QTest::newRow("mapped field, any case") << "nameimportance" << down << customers << importance
                                            << "order by Weight DESC, NameCustomer collate RUSSIAN, PhoneCustomer";
    // A default equal to the mapped text is dropped, and the desc inside the mapping is kept as
    // written.
    QTest::newRow("mapped text contains a default") << "NameImportance" << up << jobs << jobImportance
                                                    << "order by Weight desc , JobDate, JobSettingDate";
    // A default is dropped when the chosen text contains it: PlanJobDate contains JobDate.
    QTest::newRow("default found inside another name") << "PlanJobDate" << up << jobs << jobImportance
                                                       << "order by PlanJobDate , Weight desc, JobSettingDate";
    // jobdate does not contain JobDate case-sensitively, so both appear.
    QTest::newRow("containment is case-sensitive") << "jobdate" << up << jobs << TMapping{}
                                                   << "order by jobdate , JobDate, Weight desc, JobSettingDate";
    QTest::newRow("no defaults, no marker") << "" << none << QStringList{} << TMapping{} << "order by ";
}

void TestSortClause::clause() {
    QFETCH(QString, field);
    QFETCH(TSortOrder, order);
    QFETCH(QStringList, defaults);
    QFETCH(TMapping, mapping);
    QFETCH(QString, expected);
    QCOMPARE(BuildSortClause({field, order}, defaults, mapping), expected);
}

void TestSortClause::jobListOrder_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no field") << "" << false << "order by JobDate, Weight desc, JobSettingDate, Job.IDJob";
    // Here the direction is a lowercase desc placed after the collation.
    QTest::newRow("a name in the Russian order") << "PlanJob" << true
                                                 << "order by PlanJob collate RUSSIAN desc, JobDate, Weight desc, JobSettingDate, Job.IDJob";
    QTest::newRow("other columns as they are") << "TimePlanExecution" << false
                                               << "order by TimePlanExecution, JobDate, Weight desc, JobSettingDate, Job.IDJob";
    // The mapped "Weight desc" replaces the default of the same text, so the clause carries desc
    // although descending is false.
    QTest::newRow("importance by its weight") << "NameImportance" << false << "order by Weight desc, JobDate, JobSettingDate, Job.IDJob";
}

void TestSortClause::jobListOrder() {
    QFETCH(QString, field);
    QFETCH(bool, descending);
    QFETCH(QString, expected);
    QCOMPARE(JobListOrder(field, descending), expected);
}

QTEST_APPLESS_MAIN(TestSortClause)
#include "tst_sortclause.moc"
