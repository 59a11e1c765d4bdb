/*
 * Drives the repeat dialog through its widgets as a user would, then checks the rule it returns.
 * Each test builds a new dialog under a test home and sets either a base date or a stored rule. It
 * then clicks kind and end buttons, types into spin boxes or picks combo entries, and compares
 * GetRule with an expected rule. The data-driven page test indexes one shared table of cases, so a
 * case's Edit runs only after its kind button has shown that page. Other tests check that a stored
 * rule round-trips through SetRule, that each closing button gives its own dialog result, and that
 * the yearly page's widgets read as a phrase.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <functional>

#include "repeat/widgets/FormPeriodicity.h"
#include "repeat/widgets/FrameDaily.h"
#include "repeat/widgets/FrameMonthly.h"
#include "repeat/widgets/FrameWeekly.h"
#include "repeat/widgets/FrameYearly.h"
#include "support/TestHome.h"

namespace {

// Base date for the page cases and for Rule: the daily and monthly presets expect its day, 18, and
// the weekly preset expects WeekdayBit(3).
const TDateTime W = EncodeDate(2026, 3, 18);  // the third Wednesday of March

// Selects the whole text first so the typed digits replace the value instead of joining it: typing
// 3 over 18 gives 3, not 183.
void Type(QSpinBox* spin, int value) {
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
}

// One row of pagesMakeRules: the kind button to click, an optional edit on the shown page, and the
// values that ComposeRule turns into the expected rule with no end; an empty Edit checks the
// page's preset alone.
struct TPageCase {
    const char* Name;
    int Kind;
    std::function<void(TFormPeriodicity&)> Edit;
    TRepeatValues Expected;
};

// Casts the form's page for a kind to a concrete frame type without any check, so the type must
// match the kind, as TFrameWeekly does for pkWeekly.
template <class TPage>
TPage* PageOf(TFormPeriodicity& form, int kind) {
    return static_cast<TPage*>(form.Page(kind));
}

// Built once as a function-local static, so the _data function and the test read one table and a
// row index picks the same case in both.
const QList<TPageCase>& PageCases() {
    static const QList<TPageCase> cases{
        {"daily, preset from the day of the month", pkDaily, {}, {18, 0, 0}},
        {"daily, every third day", pkDaily, [](auto& f) { Type(PageOf<TFrameDaily>(f, pkDaily)->SpinDays, 3); }, {3, 0, 0}},
        {"weekly, preset on the weekday", pkWeekly, {}, {1, WeekdayBit(3), 0}},
        {"weekly, every second week, Monday too", pkWeekly,
         [](auto& f) {
             auto* page = PageOf<TFrameWeekly>(f, pkWeekly);
             Type(page->SpinWeeks, 2);
             // Clicking Monday adds its bit to the preset Wednesday bit, so the expected weekday
             // value holds both bits.
             QTest::mouseClick(page->DayBox(1), Qt::LeftButton);
         },
         {2, WeekdayBit(1) | WeekdayBit(3), 0}},
        {"monthly, preset on the day", pkMonthly, {}, {18, 0, 1}},
        {"monthly, weekday half preset", pkMonthly,
         [](auto& f) { QTest::mouseClick(PageOf<TFrameMonthly>(f, pkMonthly)->RadioWeekday, Qt::LeftButton); },
         {2, 3, 1}},
        {"monthly, last weekday chosen selects its half", pkMonthly,
         [](auto& f) { PageOf<TFrameMonthly>(f, pkMonthly)->ComboOrdinal->setCurrentIndex(kLastWeekdayOrdinal); },
         {kLastWeekdayOrdinal, 3, 1}},
        {"monthly, every second month", pkMonthly,
         [](auto& f) { Type(PageOf<TFrameMonthly>(f, pkMonthly)->SpinMonthsDay, 2); }, {18, 0, 2}},
        {"yearly, preset on the day", pkYearly, {}, {18, 0, 2}},
        {"yearly, weekday in May", pkYearly,
         [](auto& f) { PageOf<TFrameYearly>(f, pkYearly)->ComboMonthWeekday->setCurrentIndex(4); }, {2, 3, 4}},
    };
    return cases;
}

// Builds a stored rule that begins on W from the given fields, for SetRule round trips; the
// open-ended daily row passes a count of 0 and an end of 0.
TPeriodicityRule Rule(TPeriodicityKind kind, int numDay, int dayOfWeek, int numMonth, int numRepeat, TDateTime end) {
    TPeriodicityRule rule;
    rule.DateBegin = W;
    rule.KindPeriodicity = kind;
    rule.NumDay = numDay;
    rule.dayOfWeek = dayOfWeek;
    rule.NumMonth = numMonth;
    rule.NumRepeat = numRepeat;
    rule.DateEnd = end;
    return rule;
}

}  // namespace

// Registers the rule type with Qt's meta-type system so that it can be a QTest column type and be
// read with QFETCH.
Q_DECLARE_METATYPE(TPeriodicityRule)

class TestFormPeriodicity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endDateAfterRepetitions();
    void pagesMakeRules_data();
    void pagesMakeRules();
    void storedRuleComesBack_data();
    void storedRuleComesBack();
    void buttonsCloseWithTheirResult_data();
    void buttonsCloseWithTheirResult();
    void yearlyPageReadsAsAPhrase_data();
    void yearlyPageReadsAsAPhrase();
};

// From 1 March 2026, five daily repetitions end on 6 March, and both the count and that end reach
// the rule. Setting the end date directly must switch the end mode to a date and reset the count
// to 0. After a switch to weekly, choosing the count mode again recomputes the end with the weekly
// step.
void TestFormPeriodicity::endDateAfterRepetitions() {
    TTestHome home;
    TFormPeriodicity form;
    form.SetBaseDate(EncodeDate(2026, 3, 1));
    form.show();
    QTest::mouseClick(form.EndButton(emAfterCount), Qt::LeftButton);
    Type(form.SpinCount, 5);
    QCOMPARE(form.DateEnd->date(), QDate(2026, 3, 6));
    QCOMPARE(form.GetRule().NumRepeat, 5);
    QCOMPARE(form.GetRule().DateEnd, EncodeDate(2026, 3, 6));

    // The date is set in code, not by a click, so the switch of the end-mode radio button has to
    // come from the date edit's own change.
    form.DateEnd->setDate(QDate(2026, 3, 20));
    QVERIFY(form.EndButton(emAtDate)->isChecked());
    QCOMPARE(form.GetRule().NumRepeat, 0);
    QCOMPARE(form.GetRule().DateEnd, EncodeDate(2026, 3, 20));

    QTest::mouseClick(form.KindButton(pkWeekly), Qt::LeftButton);
    QTest::mouseClick(form.EndButton(emAfterCount), Qt::LeftButton);
    QCOMPARE(form.DateEnd->date(), QDate(2026, 4, 5));  // five Sundays after 1 March
}

void TestFormPeriodicity::pagesMakeRules_data() {
    QTest::addColumn<int>("index");
    // Each row carries only its index, and the test looks the case up again in the same static
    // table.
    for (int i = 0; i < PageCases().size(); ++i) QTest::newRow(PageCases()[i].Name) << i;
}

void TestFormPeriodicity::pagesMakeRules() {
    QFETCH(int, index);
    const TPageCase& c = PageCases()[index];
    TTestHome home;
    TFormPeriodicity form;
    form.SetBaseDate(W);
    form.show();
    QTest::mouseClick(form.KindButton(c.Kind), Qt::LeftButton);
    // Confirms that the kind button really switched pages before Edit touches that page's widgets.
    QVERIFY(form.Page(c.Kind)->isVisible());
    if (c.Edit) c.Edit(form);
    const TPeriodicityRule rule = form.GetRule();
    // The expected rule is built from the same base date and kind, with no end mode and a zero
    // count and end, so rows differ only in their page values.
    QCOMPARE(rule, ComposeRule(W, TPeriodicityKind(c.Kind), c.Expected, emNoEnd, 0, 0));
}

void TestFormPeriodicity::storedRuleComesBack_data() {
    QTest::addColumn<TPeriodicityRule>("rule");
    QTest::newRow("daily, open-ended") << Rule(pkDaily, 2, 0, 0, 0, 0);
    QTest::newRow("weekly, after 4 repetitions") << Rule(pkWeekly, 1, WeekdayBit(3) | WeekdayBit(5), 0, 4, EncodeDate(2026, 3, 27));
    QTest::newRow("monthly weekday, up to a date") << Rule(pkMonthly, 1, 2, 2, 0, EncodeDate(2026, 12, 31));
    QTest::newRow("yearly day") << Rule(pkYearly, 29, 0, 1, 0, 0);
}

// SetRule must restore every field, so that GetRule equals the stored rule, and it must also check
// the kind button and the end-mode button that match the rule.
void TestFormPeriodicity::storedRuleComesBack() {
    QFETCH(TPeriodicityRule, rule);
    TTestHome home;
    TFormPeriodicity form;
    form.SetRule(rule);
    QCOMPARE(form.GetRule(), rule);
    QVERIFY(form.KindButton(rule.KindPeriodicity)->isChecked());
    QVERIFY(form.EndButton(EndModeOf(rule))->isChecked());
}

void TestFormPeriodicity::buttonsCloseWithTheirResult_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "OK" << int(QDialog::Accepted);
    QTest::newRow("Отмена") << "Отмена" << int(QDialog::Rejected);
    QTest::newRow("Удалить повторение") << "Удалить повторение" << TFormPeriodicity::ResultRemove;
}

void TestFormPeriodicity::buttonsCloseWithTheirResult() {
    QFETCH(QString, button);
    QFETCH(int, result);
    TTestHome home;
    TFormPeriodicity form;
    form.show();
    // Only the button whose caption equals the row name is clicked, so the row names are the
    // captions; a renamed button gets no click and the visibility check then fails.
    for (QPushButton* b : {form.ButtonOk, form.ButtonCancel, form.ButtonRemove})
        if (b->text() == button) QTest::mouseClick(b, Qt::LeftButton);
    // Each button must hide the dialog and also leave its own result, including ResultRemove
    // beside Accepted and Rejected.
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), result);
}

void TestFormPeriodicity::yearlyPageReadsAsAPhrase_data() {
    QTest::addColumn<TPeriodicityRule>("rule");
    QTest::addColumn<QString>("expected");
    QTest::newRow("13 December") << Rule(pkYearly, 13, 0, 11, 0, 0) << "каждого 13 декабря";
    QTest::newRow("1 May") << Rule(pkYearly, 1, 0, 4, 0, 0) << "каждого 1 мая";
    // Ordinal and month count from zero here: NumDay 1 reads as the second and NumMonth 2 as
    // March, as 11 reads as December in the first row.
    QTest::newRow("second Tuesday of March") << Rule(pkYearly, 1, 2, 2, 0, 0) << "в 2 вторник марта месяца";
}

// The chosen half of the yearly page, read left to right, is a Russian phrase.
void TestFormPeriodicity::yearlyPageReadsAsAPhrase() {
    QFETCH(TPeriodicityRule, rule);
    TTestHome home;
    TFormPeriodicity form;
    form.SetRule(rule);
    const auto* page = PageOf<TFrameYearly>(form, pkYearly);
    // The day radio button decides which half is read; the weekday half ends with the first QLabel
    // child findChild returns, so adding a label to the page can change the phrase.
    const QStringList words =
        page->RadioDay->isChecked()
            ? QStringList{page->RadioDay->text(), page->SpinDay->text(), page->ComboMonthDay->currentText()}
            : QStringList{page->RadioWeekday->text(), page->ComboOrdinal->currentText(),
                          page->ComboWeekday->currentText(), page->ComboMonthWeekday->currentText(),
                          page->findChild<QLabel*>()->text()};
    QTEST(words.join(QLatin1Char(' ')), "expected");
}

QTEST_MAIN(TestFormPeriodicity)
#include "tst_formperiodicity.moc"
