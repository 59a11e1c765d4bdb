#pragma once

#include <QDialog>
#include <functional>

class QDateEdit;
class QDialogButtonBox;
class TdmMain;

// "Экспорт в календарь": the period to export, then the file; the jobs of the period and the
// yearly events are written as an iCalendar file for a phone or another calendar program.
class TFormCalendarExport : public QDialog {
    Q_OBJECT
public:
    explicit TFormCalendarExport(TdmMain& data, QWidget* parent = nullptr);

    // Asks where to save, offering the suggested path; empty when the user cancels. A save
    // dialog by default; tests put their own answer here.
    std::function<QString(const QString& suggested)> AskFileName;

    QDateEdit* DateTimePickerStart;
    QDateEdit* DateTimePickerEnd;
    QDialogButtonBox* Buttons;

    // The file name offered: "ZARO dd.MM.yyyy-dd.MM.yyyy.ics" in the documents folder.
    QString SuggestedFileName() const;

private:
    QString AskFileNameWithDialog(const QString& suggested);
    void ActionExportExecute();

    TdmMain& FData;
};

// Shows the dialog modally over parent; the main window's menu command.
void ExportCalendar(TdmMain& data, QWidget* parent);
