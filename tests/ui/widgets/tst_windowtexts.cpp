/*
 * Qt Test suite that installs Qt's Russian texts once, then opens real forms and checks what they
 * show. Data-driven cases type numbers into spin boxes of the settings and periodicity forms, or
 * load the count from a rule, and compare the neighbouring label with the expected Russian word
 * form. A final case compares each form's OK button text with the one a stock QDialogButtonBox
 * shows.
 */
#include <QDialogButtonBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include "app/widgets/FormAboutZARO.h"
#include "model/DmMain.h"
#include "repeat/widgets/FormPeriodicity.h"
#include "setup/widgets/FormSettings.h"
#include "support/TestHome.h"
#include "ui/widgets/FormAskDateTime.h"

// Words after a number in the windows follow the number as it changes, and the program's own
// buttons are spelt as Qt's Russian buttons beside them.
class TestWindowTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void daysWordFollowsTheDaysBox_data();
    void daysWordFollowsTheDaysBox();
    void repeatCountWordFollowsTheCount_data();
    void repeatCountWordFollowsTheCount();
    void okButtonsAreSpeltAsQtSpellsThem();

private:
    QTranslator FQtTexts;
};

namespace {

// Focus goes first so the key events reach the box. Selecting everything makes the typed digits
// replace the old text instead of being added to it.
void Type(QSpinBox* spin, int value) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
}

}  // namespace

void TestWindowTexts::initTestCase() {
    // As the program does at start: Qt's own texts in Russian.
    if (!FQtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QSKIP("Qt's Russian texts (qt6-translations-l10n) are not installed");
    // Installing it on the application lets every form and button box built later pick up these
    // texts. A skip in initTestCase skips every test in the class.
    QCoreApplication::installTranslator(&FQtTexts);
}

void TestWindowTexts::daysWordFollowsTheDaysBox_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("word");
    QTest::newRow("1") << 1 << "день";
    QTest::newRow("3") << 3 << "дня";
    QTest::newRow("7") << 7 << "дней";
    // 11 ends in 1 yet takes the "many" form, unlike 1.
    QTest::newRow("11") << 11 << "дней";
    QTest::newRow("20") << 20 << "дней";
}

void TestWindowTexts::daysWordFollowsTheDaysBox() {
    QFETCH(int, days);
    QFETCH(QString, word);
    TTestHome home;
    TdmMain& data = home.Data();
    TFormSettings form(data);
    form.SetSettings(&data.Settings());
    form.PageControl->setCurrentIndex(1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* label = form.findChild<QLabel*>(QStringLiteral("LabelDaysBefor"));
    QVERIFY(label);
    // A different value is typed first so the second typing really changes the value, e.g. 2 then
    // 1 when days is 1, and the label has to follow.
    Type(form.SpinEditDaysBefor, days == 1 ? 2 : 1);
    Type(form.SpinEditDaysBefor, days);
    QCOMPARE(form.SpinEditDaysBefor->value(), days);
    QCOMPARE(label->text(), word);
    form.SetModified(false);
}

void TestWindowTexts::repeatCountWordFollowsTheCount_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("word");
    QTest::newRow("1 typed") << 1 << true << "повторения";
    QTest::newRow("2 typed") << 2 << true << "повторений";
    // 21 takes the same form as 1, so the word has to follow the last digits and not the whole
    // number.
    QTest::newRow("21 typed") << 21 << true << "повторения";
    QTest::newRow("1 from the rule") << 1 << false << "повторения";
    QTest::newRow("5 from the rule") << 5 << false << "повторений";
}

void TestWindowTexts::repeatCountWordFollowsTheCount() {
    QFETCH(int, count);
    QFETCH(bool, typed);
    QFETCH(QString, word);
    TFormPeriodicity form;
    if (!typed) {
        TPeriodicityRule rule;
        rule.DateBegin = EncodeDate(2026, 3, 2);
        // Daily with step 1 and an end date count-1 days later gives exactly count repeats, e.g.
        // count 5 spans 2 to 6 March.
        rule.DateEnd = EncodeDate(2026, 3, 2) + count - 1;
        rule.NumRepeat = count;
        rule.KindPeriodicity = pkDaily;
        rule.NumDay = 1;
        form.SetRule(rule);
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (typed) Type(form.SpinCount, count);
    QCOMPARE(form.SpinCount->value(), count);
    QCOMPARE(form.LabelCount->text(), word);
}

void TestWindowTexts::okButtonsAreSpeltAsQtSpellsThem() {
    // The reference comes from Qt under the installed translator, so no Russian word is written
    // here. The empty check stops two blank texts from comparing equal.
    QDialogButtonBox qtButtons(QDialogButtonBox::Ok);
    const QString qtOk = qtButtons.button(QDialogButtonBox::Ok)->text();
    QVERIFY(!qtOk.isEmpty());
    TTestHome home;
    TFormAskDateTime editor(home.Data());
    TFormPeriodicity rule;
    TFormAboutZARO about(QStringLiteral("база"));
    QCOMPARE(editor.ButtonOk()->text(), qtOk);
    QCOMPARE(rule.ButtonOk->text(), qtOk);
    QCOMPARE(about.ButtonOk()->text(), qtOk);
}

// QTEST_MAIN creates the QApplication the widgets need.
QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
