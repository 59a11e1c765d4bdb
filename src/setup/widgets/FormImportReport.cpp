/*
 * Builds the closing report from an import result: the new base's path, a read-only two-column
 * table with one line per pair in result.Rows, and the lines from OldBaseImportRemarks.
 */
#include "setup/widgets/FormImportReport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "storage/OldBaseImportReport.h"

TFormImportReport::TFormImportReport(const TOldBaseImportResult& result, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Перенос базы завершён"));
    auto* layout = new QVBoxLayout(this);
    auto* base = new QLabel(QStringLiteral("Новая база: ") + result.NewBasePath, this);
    base->setTextInteractionFlags(Qt::TextSelectableByMouse);
    base->setWordWrap(true);
    layout->addWidget(base);
    // Sized to result.Rows up front, so each pair fills its own row; the counts are right-aligned.
    FRows = new QTableWidget(int(result.Rows.size()), 2, this);
    FRows->setHorizontalHeaderLabels(
        {QStringLiteral("Таблица"), QStringLiteral("Перенесено записей")});
    FRows->verticalHeader()->hide();
    FRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < result.Rows.size(); ++row) {
        FRows->setItem(row, 0, new QTableWidgetItem(result.Rows[row].first));
        auto* count = new QTableWidgetItem(QString::number(result.Rows[row].second));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FRows->setItem(row, 1, count);
    }
    FRows->resizeColumnsToContents();
    // Set after resizing so the count column takes the spare width.
    FRows->horizontalHeader()->setStretchLastSection(true);
    FRows->setMinimumSize(420, 260);
    layout->addWidget(FRows);
    const QStringList remarks = OldBaseImportRemarks(result);
    FRemarks = new QPlainTextEdit(remarks.join(QLatin1Char('\n')), this);
    FRemarks->setReadOnly(true);
    // The remarks box is always in the layout but hidden when there are none, and Remarks() then
    // returns empty text; the heading is added only when there are remarks.
    FRemarks->setVisible(!remarks.isEmpty());
    FRemarks->setMaximumHeight(120);
    if (!remarks.isEmpty()) layout->addWidget(new QLabel(QStringLiteral("Не перенесено:"), this));
    layout->addWidget(FRemarks);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString TFormImportReport::Remarks() const {
    return FRemarks->toPlainText();
}
