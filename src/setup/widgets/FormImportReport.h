#pragma once

#include <QDialog>

#include "storage/OldBaseImportResult.h"

class QTableWidget;
class QPlainTextEdit;

// The closing report of an import: the new base, rows per table and what was not recognised.
class TFormImportReport : public QDialog {
    Q_OBJECT
public:
    explicit TFormImportReport(const TOldBaseImportResult& result, QWidget* parent = nullptr);

    QTableWidget* Rows() const { return FRows; }
    // Empty when every table and column was recognised.
    QString Remarks() const;

private:
    QTableWidget* FRows;
    QPlainTextEdit* FRemarks;
};
