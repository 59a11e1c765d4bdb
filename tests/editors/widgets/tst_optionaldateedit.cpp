/*
 * Qt Test cases for TOptionalDateEdit, a date field that may stay empty. init pins the clock to
 * 11:30 on 9 December 2026, so the day the calendar falls back to is fixed. DropDown opens the
 * calendar by clicking near the right edge at half height. If no calendar appears it only warns,
 * and the caller's own checks then fail.
 */
#include <QCalendarWidget>
#include <QtTest>

#include "editors/widgets/OptionalDateEdit.h"
#include "storage/Clock.h"

// The date field that may stay empty, its calendar dropped down with the mouse.
class TestOptionalDateEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TClock::SetNow(EncodeDate(2026, 12, 9) + EncodeTime(11, 30)); }
    void calendarOpensOnTheDateOrToday_data();
    void calendarOpensOnTheDateOrToday();
    void aDayPickedInTheCalendarFillsAnEmptyField();

private:
    static QCalendarWidget* DropDown(TOptionalDateEdit& edit) {
        // The click lands 6 pixels inside the right edge, on the drop-down part of the field.
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 6, edit.height() / 2));
        QCalendarWidget* calendar = edit.calendarWidget();
        if (!QTest::qWaitFor([&] { return calendar->isVisible(); })) qWarning("no calendar dropped down");
        return calendar;
    }
};

void TestOptionalDateEdit::calendarOpensOnTheDateOrToday_data() {
    QTest::addColumn<TDateTime>("value");
    QTest::addColumn<QDate>("shown");
    // A zero TDateTime is the empty field, so the calendar opens on the pinned day, 9 December
    // 2026.
    QTest::newRow("empty") << TDateTime(0) << QDate(2026, 12, 9);
    QTest::newRow("a date") << EncodeDate(2025, 3, 14) << QDate(2025, 3, 14);
}

void TestOptionalDateEdit::calendarOpensOnTheDateOrToday() {
    QFETCH(TDateTime, value);
    QFETCH(QDate, shown);
    TOptionalDateEdit edit;
    edit.SetValue(value);
    edit.resize(120, edit.sizeHint().height());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCalendarWidget* calendar = DropDown(edit);
    QVERIFY(calendar->isVisible());
    QCOMPARE(calendar->yearShown(), shown.year());
    QCOMPARE(calendar->monthShown(), shown.month());
    QCOMPARE(calendar->selectedDate(), shown);
    // Only looking leaves the field as it was.
    QTest::keyClick(calendar->focusProxy() ? calendar->focusProxy() : calendar, Qt::Key_Escape);
    QTRY_VERIFY(!calendar->isVisible());
    // Closing with Escape keeps the value, including the empty zero.
    QCOMPARE(edit.Value(), value);
}

void TestOptionalDateEdit::aDayPickedInTheCalendarFillsAnEmptyField() {
    TOptionalDateEdit edit;
    edit.resize(120, edit.sizeHint().height());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCalendarWidget* calendar = DropDown(edit);
    // Right moves the selection from the pinned day to 10 December, and Return accepts it, giving
    // a date with no time part.
    QTest::keyClick(calendar->focusProxy() ? calendar->focusProxy() : calendar, Qt::Key_Right);
    QTest::keyClick(calendar->focusProxy() ? calendar->focusProxy() : calendar, Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(edit.Value(), EncodeDate(2026, 12, 10));
}

QTEST_MAIN(TestOptionalDateEdit)
#include "tst_optionaldateedit.moc"
