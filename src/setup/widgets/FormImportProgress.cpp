/*
 * Lists the tables as an import reads them. ShowTable keys each line by table name in Qt::UserRole
 * and either rewrites the last line when the same table reports again or appends a new one. Both
 * the button and closing the window only emit StopRequested.
 */
#include "setup/widgets/FormImportProgress.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormImportProgress::TFormImportProgress(const QString& oldPath, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Перенос базы"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Чтение базы ") + QFileInfo(oldPath).fileName() + QStringLiteral("..."),
        this));
    FTables = new QListWidget(this);
    FTables->setMinimumSize(360, 240);
    layout->addWidget(FTables);
    FStop = new QPushButton(QStringLiteral("Прервать"), this);
    layout->addWidget(FStop, 0, Qt::AlignRight);
    connect(FStop, &QPushButton::clicked, this, &TFormImportProgress::StopRequested);
}

void TFormImportProgress::ShowTable(const QString& table, qint64 rows) {
    const QString text = QStringLiteral("%1: записей %2").arg(table).arg(rows);
    QListWidgetItem* last = FTables->count() ? FTables->item(FTables->count() - 1) : nullptr;
    // A repeat report of the last table with rows above 0 updates its line: ("Jobs", 0) then
    // ("Jobs", 500) leaves one line reading 500. A report of 0 rows always adds a line.
    if (last && last->data(Qt::UserRole).toString() == table && rows > 0)
        last->setText(text);
    else {
        last = new QListWidgetItem(text, FTables);
        last->setData(Qt::UserRole, table);
    }
    FTables->scrollToItem(last);
}

void TFormImportProgress::reject() {
    // QDialog::reject is not called, so the window stays open until the code that showed it hides
    // it.
    Q_EMIT StopRequested();
}
