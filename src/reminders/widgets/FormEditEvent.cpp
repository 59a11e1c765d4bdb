/*
 * Edit dialog for a calendar event: a name field and spin boxes for day, month and year, moved to
 * and from a TCalendarEvent. LoadFromObject fills the fields from the record. SaveToObject checks
 * the day and month, writes the fields back and saves before handing on to the base form.
 * EditEvent loads or creates the record and opens its editor.
 */
#include "reminders/widgets/FormEditEvent.h"

#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "model/CalendarEvent.h"
#include "model/DmMain.h"
#include "reminders/EventAnnouncement.h"
#include "storage/ChangeMessages.h"
#include "storage/Prompt.h"

namespace {

QSpinBox* NewSpinBox(QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    // Wide enough to show any value an older base holds as it is; the save checks the date.
    spin->setRange(-9999, 9999);
    return spin;
}

}  // namespace

TFormEditEvent::TFormEditEvent(TdmMain& data, QWidget* parent)
    : TFormBaseEdit(data, parent),
      EditNameEvent(new QLineEdit(MainPanel())),
      seDayEvent(NewSpinBox(MainPanel())),
      seMonthEvent(NewSpinBox(MainPanel())),
      seYaerEvent(NewSpinBox(MainPanel())) {
    setWindowTitle(QStringLiteral("Событие"));
    resize(420, 200);
    EditNameEvent->setMaxLength(100);
    auto* form = new QFormLayout(MainPanel());
    form->addRow(QStringLiteral("Название"), EditNameEvent);
    form->addRow(QStringLiteral("День"), seDayEvent);
    form->addRow(QStringLiteral("Месяц"), seMonthEvent);
    form->addRow(QStringLiteral("Год"), seYaerEvent);
    ChangeMessage = WM_MINUTE_TICK;
    connect(EditNameEvent, &QLineEdit::textChanged, this, &TFormEditEvent::Changed);
    // Every edit of a field reports a change to the form through Changed.
    for (QSpinBox* spin : {seDayEvent, seMonthEvent, seYaerEvent})
        connect(spin, &QSpinBox::valueChanged, this, &TFormEditEvent::Changed);
}

void TFormEditEvent::LoadFromObject() {
    // Raised before the fields are filled, because setText and setValue emit the signals wired to
    // Changed.
    FLoadingData = true;
    auto& event = static_cast<TCalendarEvent&>(*EditObject());
    if (event.ID == 0)
        setWindowTitle(QStringLiteral("Новое событие"));
    else if (!event.NameEvent.isEmpty())
        setWindowTitle(event.NameEvent);
    EditNameEvent->setText(event.NameEvent);
    seDayEvent->setValue(event.DayEvent);
    seMonthEvent->setValue(event.MonthEvent);
    seYaerEvent->setValue(event.YearEvent);
    TFormBaseEdit::LoadFromObject();
}

bool TFormEditEvent::SaveToObject() {
    const int day = seDayEvent->value();
    const int month = seMonthEvent->value();
    // 29 February is a date; the announcement moves it in common years.
    if (!IsEventDay(month, day)) {
        Data().Prompt().Error(
            QStringLiteral("Такой даты нет: день %1, месяц %2.").arg(day).arg(month));
        return false;
    }
    auto& event = static_cast<TCalendarEvent&>(*EditObject());
    event.NameEvent = EditNameEvent->text();
    event.DayEvent = day;
    event.MonthEvent = month;
    // The year is stored unchecked; a value of 0 or below gives the event no anniversary in the
    // announcements.
    event.YearEvent = seYaerEvent->value();
    // If the row is not stored, the base form's save step is skipped.
    if (event.Save() == 0) return false;
    return TFormBaseEdit::SaveToObject();
}

int EditEvent(TdmMain& data, int id, int type, QWidget*) {
    TCalendarEvent event(data, id);
    // An id that no longer loads belongs to a record deleted elsewhere; the user is told and 0 is
    // returned.
    if (id != 0 && event.Load() == 0) {
        data.Prompt().Error(QStringLiteral("Событие удалено другой программой."));
        return 0;
    }
    // A new event keeps type 2 when asked for it; any other type becomes 1.
    if (id == 0) event.TypeofEvent = type == 2 ? 2 : 1;
    return event.Edit();
}
