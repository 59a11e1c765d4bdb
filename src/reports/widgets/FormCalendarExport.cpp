/*
 * Dialog that asks for a period and then a file, and writes the period with ExportCalendarFile.
 * The dates start at today and one month later. Saving checks the order of the dates, asks for a
 * path through the replaceable AskFileName and remembers its folder. On success it reports the
 * path and closes with accept.
 */
#include "reports/widgets/FormCalendarExport.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>

#include "model/DmMain.h"
#include "reports/CalendarExport.h"
#include "reports/ExportFileText.h"
#include "storage/Clock.h"
#include "storage/Prompt.h"
#include "storage/SaveFolder.h"
#include "ui/widgets/DatePicker.h"
#include "ui/widgets/WindowTitleWidth.h"

TFormCalendarExport::TFormCalendarExport(TdmMain& data, QWidget* parent) : QDialog(parent), FData(data) {
    setWindowTitle(QStringLiteral("Экспорт в календарь"));
    DateTimePickerStart = NewDatePicker(this);
    DateTimePickerEnd = NewDatePicker(this);
    // The coming month of the plan.
    const QDate today = DaysToDate(TClock::Today());
    DateTimePickerStart->setDate(today);
    DateTimePickerEnd->setDate(today.addMonths(1));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Сохранить..."));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("С"), DateTimePickerStart);
    layout->addRow(QStringLiteral("По"), DateTimePickerEnd);
    layout->addRow(Buttons);
    // This is the default asker; assigning AskFileName after construction changes only where the
    // path comes from.
    AskFileName = [this](const QString& suggested) { return AskFileNameWithDialog(suggested); };
    connect(Buttons, &QDialogButtonBox::accepted, this, [this] { ActionExportExecute(); });
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    KeepTitleWhole(this);
}

QString TFormCalendarExport::SuggestedFileName() const {
    return QDir(SaveFolder()).filePath(
        CalendarFileName(DateToDays(DateTimePickerStart->date()), DateToDays(DateTimePickerEnd->date())));
}

QString TFormCalendarExport::AskFileNameWithDialog(const QString& suggested) {
    QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт в календарь"), suggested,
                                                QStringLiteral("Календарь iCalendar (*.ics)"));
    // A name typed without an extension gets .ics; a name with any other extension keeps it.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".ics");
    return name;
}

void TFormCalendarExport::ActionExportExecute() {
    const TDateTime from = DateToDays(DateTimePickerStart->date());
    const TDateTime to = DateToDays(DateTimePickerEnd->date());
    // Equal dates make a one-day period; only an end before the start is refused, and focus moves
    // to the end date so it can be corrected.
    if (from > to) {
        FData.Prompt().Error(QStringLiteral("Начало периода позже его конца."));
        DateTimePickerEnd->setFocus();
        return;
    }
    const QString path = AskFileName(SuggestedFileName());
    // An empty path means the user cancelled: nothing is written and the dialog stays open.
    if (path.isEmpty()) return;
    RememberSaveFolder(path);
    QString reason;
    // On failure the dialog stays open with its dates, so the user can try again.
    if (!ExportCalendarFile(FData, from, to, path, &reason)) {
        FData.Prompt().Error(ExportErrorMessage(reason));
        return;
    }
    FData.Prompt().Inform(QStringLiteral("Календарь сохранен: ") + QDir::toNativeSeparators(path));
    accept();
}

void ExportCalendar(TdmMain& data, QWidget* parent) {
    TFormCalendarExport dialog(data, parent);
    // Modal; the dialog lives on the stack and is destroyed when exec returns.
    dialog.exec();
}
