/*
 * A date dialog on the edit-window base. SetDate marks it modified so that OK is enabled; OK saves
 * and closes accepted, and every other way of closing ends rejected.
 */
#include "ui/widgets/FormAskDateTime.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QVBoxLayout>

TFormAskDateTime::TFormAskDateTime(TdmMain& data, QWidget* parent)
    : TFormBaseEdit(data, parent), FLabelJob(new QLabel(MainPanel())), FCalendar(new QCalendarWidget(MainPanel())) {
    setWindowTitle(QStringLiteral("Запланировать на..."));
    auto* layout = new QVBoxLayout(MainPanel());
    FLabelJob->setWordWrap(true);
    layout->addWidget(FLabelJob);
    layout->addWidget(FCalendar);
    FCalendar->setFirstDayOfWeek(Qt::Monday);
    FCalendar->setLocale(QLocale(QLocale::Russian));
    // Activating a date, by double click or Enter, works as OK.
    connect(FCalendar, &QCalendarWidget::activated, this, &TFormAskDateTime::ActionOkExecute);
    LoadFromObject();
}

void TFormAskDateTime::SetDate(TDateTime date) {
    FCalendar->setSelectedDate(DaysToDate(date));
    SetModified(true);  // so that "OK" is available at once
}

void TFormAskDateTime::SetLabel(const QString& text) { FLabelJob->setText(text); }

TDateTime TFormAskDateTime::GetDate() const { return DateToDays(FCalendar->selectedDate()); }

bool TFormAskDateTime::CanClose() {
    // OK clears the modified flag in SaveToObject before TryClose asks here, so only the other
    // ways out reach this line and close rejected without the base's question.
    if (Modified()) FCloseResult = QDialog::Rejected;
    return true;
}
