/*
 * Edits a free-standing reminder through three line edits: its text, a short date and a clock
 * time. The date and time are read by local parsers that accept only unsigned digit groups, and
 * each field is checked when the user leaves it for another widget of the form and again when
 * saving. FReporting is raised while an error is shown, so that the focus moves that the message
 * causes are not themselves checked. A successful save also has the due reminders re-read before
 * the base class finishes it.
 */
#include "reminders/widgets/FormReminder.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "model/DmMain.h"
#include "model/ReminderObject.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"

namespace {

const QString kBadDateLeft = QStringLiteral("Дата задана неправильно");
const QString kBadDate = QStringLiteral("Дата задана неправильно");
const QString kBadTime = QStringLiteral("Время задано неправильно");

// Numbers separated by sep, each of at most maxDigits digits; false when the text is not so.
bool SplitNumbers(const QString& text, QChar sep, QList<int>& numbers) {
    // Each part between separators must be nonempty, at most four characters and unsigned; for
    // example "10.03.2025" gives 10, 3 and 2025, while "10..25" or "12345" is refused.
    numbers.clear();
    const QStringList parts = text.trimmed().split(sep);
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || part.isEmpty() || part.size() > 4 || part.startsWith(QLatin1Char('+')) ||
            part.startsWith(QLatin1Char('-')))
            return false;
        numbers << value;
    }
    return true;
}

// "10.03.25" or "10.03.2025". A two-digit year lies within fifty years of today, as the
// short date format of the user reads it.
bool ParseShortDate(const QString& text, QDate& date) {
    QList<int> parts;
    if (!SplitNumbers(text, QLatin1Char('.'), parts) || parts.size() != 3) return false;
    int year = parts[2];
    // The year is judged by how it was written: two digits or fewer take the century, more are
    // used as they stand; "10.03.025" thus means year 25 and fails the 1900 floor.
    if (text.trimmed().section(QLatin1Char('.'), 2).size() <= 2) {
        const int thisYear = DaysToDate(TClock::Today()).year();
        year += 2000;
        // With today in 2025: "25" gives 2025, and "80" gives 2080, which passes 2075 and becomes
        // 1980.
        if (year > thisYear + 50) year -= 100;
    }
    date = QDate(year, parts[1], parts[0]);
    // QDate refuses days such as 31.04, so the fields need not be range-checked here.
    return date.isValid() && year >= 1900;
}

// "9:05" or "09:05:30".
bool ParseClock(const QString& text, QTime& time) {
    QList<int> parts;
    if (!SplitNumbers(text, QLatin1Char(':'), parts) || parts.size() < 2 || parts.size() > 3)
        return false;
    // Seconds default to 0, so "9:05" is 09:05:00; QTime refuses values such as 24:00 or 9:60.
    time = QTime(parts[0], parts[1], parts.size() == 3 ? parts[2] : 0);
    return time.isValid();
}

}  // namespace

TFormReminder::TFormReminder(TdmMain& data, QWidget* parent)
    : TFormBaseEdit(data, parent),
      EditText(new QLineEdit(MainPanel())),
      EditDate(new QLineEdit(MainPanel())),
      EditTime(new QLineEdit(MainPanel())) {
    resize(420, 160);
    auto* form = new QFormLayout(MainPanel());
    form->addRow(QStringLiteral("Текст"), EditText);
    form->addRow(QStringLiteral("Дата"), EditDate);
    form->addRow(QStringLiteral("Время"), EditTime);
    EditDate->setMaximumWidth(100);
    EditTime->setMaximumWidth(100);
    // The message this editor's changes are announced with.
    ChangeMessage = WM_REMINDER_CHANGED;
    for (QLineEdit* edit : {EditText, EditDate, EditTime})
        connect(edit, &QLineEdit::textChanged, this, &TFormReminder::Changed);
    // The date and time fields are watched for losing the focus, checked in eventFilter.
    EditDate->installEventFilter(this);
    EditTime->installEventFilter(this);
}

void TFormReminder::LoadFromObject() {
    FLoadingData = true;
    auto& reminder = static_cast<TReminderObject&>(*EditObject());
    // A reminder with ID 0 is new and has no text yet for the title.
    setWindowTitle(reminder.ID != 0 ? reminder.TextReminder : QStringLiteral("Новое напоминание"));
    EditText->setText(reminder.TextReminder);
    // Written as dd.MM.yy, the form ParseShortDate reads back within its fifty-year window.
    EditDate->setText(DaysToDate(reminder.DateTimeReminder).toString(QStringLiteral("dd.MM.yy")));
    EditTime->setText(FormatClock(reminder.DateTimeReminder));
    TFormBaseEdit::LoadFromObject();
}

void TFormReminder::Refuse(const QString& text, QLineEdit* field) {
    // Raised while the message box is open and the focus is put back, so eventFilter does not
    // report the same field a second time.
    FReporting = true;
    Data().Prompt().Error(text);
    field->setFocus();
    FReporting = false;
}

bool TFormReminder::SaveToObject() {
    QDate date;
    // The date is checked before the time, so only the first bad field is reported and focused.
    if (!ParseShortDate(EditDate->text(), date)) {
        Refuse(kBadDate, EditDate);
        return false;
    }
    QTime time;
    if (!ParseClock(EditTime->text(), time)) {
        Refuse(kBadTime, EditTime);
        return false;
    }
    auto& reminder = static_cast<TReminderObject&>(*EditObject());
    reminder.TextReminder = EditText->text();
    reminder.DateTimeReminder = DateToDays(date) + time.msecsSinceStartOfDay() / kMsPerDay;
    // A failed save stops here, before the due reminders are re-read or the base class saves.
    if (reminder.Save() == 0) return false;
    // The due list is read once a day; a reminder moved to earlier today must pop up all the same.
    Data().LoadDueReminders();
    return TFormBaseEdit::SaveToObject();
}

bool TFormReminder::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == EditDate || watched == EditTime) && event->type() == QEvent::FocusOut &&
        !FReporting) {
        // Switching to another window or opening a menu is not leaving the field.
        // A click on "OK" or "Сохранить" leaves the check to the save, which tells it once.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* next = QApplication::focusWidget();
        // A mouse click that hands the focus to OK or Save counts as saving, so the save reports
        // the field instead of this check.
        const bool saving =
            reason == Qt::MouseFocusReason && (next == ButtonOk() || next == ButtonSave());
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !saving) {
            auto* field = static_cast<QLineEdit*>(watched);
            QDate date;
            QTime time;
            const bool good = field == EditDate ? ParseShortDate(field->text(), date)
                                                : ParseClock(field->text(), time);
            if (!good) {
                FReporting = true;
                Data().Prompt().Error(field == EditDate ? kBadDateLeft : kBadTime);
                FReporting = false;
                // Deferred until the focus change in progress has finished, since a focus set
                // inside FocusOut would be taken again by the widget receiving it; the field as
                // context drops the call if the field is gone.
                QTimer::singleShot(0, field, [field] { field->setFocus(); });
            }
        }
    }
    return TFormBaseEdit::eventFilter(watched, event);
}
