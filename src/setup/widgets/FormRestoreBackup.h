#pragma once

#include "storage/BaseBackup.h"
#include "ui/widgets/FormBase.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TPrompt;

// The copies of the open base, newest first, with their date, size and job count; the one chosen
// is confirmed before the window closes with it. The restore itself is left to whoever opened the
// window, since the base must be closed around it.
class TFormRestoreBackup : public TFormBase {
    Q_OBJECT
public:
    // readOnly: the base is open for reading only, so nothing can be put into it.
    TFormRestoreBackup(const TBaseBackup& backup, bool readOnly, TPrompt& prompt, QWidget* parent = nullptr);

    QTableWidget* Copies() const { return FCopies; }
    QLabel* LabelNote() const { return FNote; }
    QPushButton* ButtonRestore() const { return FRestore; }
    QPushButton* ButtonClose() const { return FClose; }
    // The copy chosen and confirmed; empty until then.
    const QString& ChosenCopy() const { return FChosen; }

    // The text that names a copy by its moment, as the list and the question show it.
    static QString TakenText(const TBackupCopy& copy);

private:
    // Why no copy can be restored now; empty when one can.
    QString Unavailable(const TBaseBackup& backup, bool readOnly) const;
    void RestoreChosen();

    TPrompt& FPrompt;
    QList<TBackupCopy> FList;
    QString FChosen;
    QLabel* FNote;
    QTableWidget* FCopies;
    QPushButton* FRestore;
    QPushButton* FClose;
};
