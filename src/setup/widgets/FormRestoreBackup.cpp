/*
 * Lists a file base's backup copies so that one can be chosen to restore. The constructor reads
 * the copies only when the base path is a file. Unavailable then judges from that list and
 * readOnly whether restoring is possible; its text replaces the usual note and disables
 * Восстановить. RestoreChosen asks through the prompt, stores the chosen copy's path in FChosen
 * and closes as accepted; the window itself only records the choice.
 */
#include "setup/widgets/FormRestoreBackup.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "storage/FileSizeText.h"
#include "storage/Prompt.h"

namespace {

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

QString JobsText(const TBackupCopy& copy) {
    // A negative job count is shown as "не читается".
    return copy.Jobs < 0 ? QStringLiteral("не читается") : QString::number(copy.Jobs);
}

}  // namespace

TFormRestoreBackup::TFormRestoreBackup(const TBaseBackup& backup, bool readOnly, TPrompt& prompt, QWidget* parent)
    : TFormBase(parent), FPrompt(prompt) {
    setWindowTitle(QStringLiteral("Восстановить из копии"));
    auto* layout = new QVBoxLayout(this);
    // FList is filled before Unavailable because Unavailable reads it.
    FList = QFileInfo(backup.BasePath()).isFile() ? backup.Copies(true) : QList<TBackupCopy>();
    const QString unavailable = Unavailable(backup, readOnly);
    FNote = new QLabel(this);
    FNote->setWordWrap(true);
    FNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FNote->setText(!unavailable.isEmpty()
                       ? unavailable
                       : QStringLiteral("Копии базы %1 в папке %2. Перед восстановлением текущая база будет "
                                        "сохранена как ещё одна копия, так что её тоже можно будет вернуть.")
                             .arg(backup.BasePath(), backup.Folder()));
    layout->addWidget(FNote);
    FCopies = new QTableWidget(int(FList.size()), 3, this);
    FCopies->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Размер"), QStringLiteral("Дел")});
    FCopies->verticalHeader()->hide();
    FCopies->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FCopies->setSelectionBehavior(QAbstractItemView::SelectRows);
    FCopies->setSelectionMode(QAbstractItemView::SingleSelection);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < FList.size(); ++row) {
        const TBackupCopy& copy = FList[row];
        FCopies->setItem(row, 0, Cell(TakenText(copy)));
        FCopies->item(row, 0)->setToolTip(copy.Path);
        FCopies->setItem(row, 1, Cell(FileSizeText(copy.Size), right));
        FCopies->setItem(row, 2, Cell(JobsText(copy), right));
    }
    FCopies->resizeColumnsToContents();
    FCopies->horizontalHeader()->setStretchLastSection(true);
    FCopies->setMinimumSize(420, 240);
    // An empty list disables the table; otherwise the first row is preselected so that
    // Восстановить has a current row.
    FCopies->setEnabled(!FList.isEmpty());
    if (!FList.isEmpty()) FCopies->selectRow(0);
    layout->addWidget(FCopies);
    auto* buttons = new QDialogButtonBox(this);
    FRestore = buttons->addButton(QStringLiteral("Восстановить"), QDialogButtonBox::AcceptRole);
    FClose = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    FRestore->setEnabled(unavailable.isEmpty());
    FRestore->setDefault(unavailable.isEmpty());
    connect(FRestore, &QPushButton::clicked, this, &TFormRestoreBackup::RestoreChosen);
    connect(FClose, &QPushButton::clicked, this, &TFormRestoreBackup::reject);
    // A double click restores only while the button is enabled, so it follows the same limits as
    // Unavailable.
    connect(FCopies, &QTableWidget::cellDoubleClicked, this, [this] {
        if (FRestore->isEnabled()) RestoreChosen();
    });
    layout->addWidget(buttons);
}

QString TFormRestoreBackup::TakenText(const TBackupCopy& copy) {
    // Day, month, year and a 24-hour time to the second.
    return copy.Taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Checked in order: not a file, no copies, read-only. The first that holds gives the text, and an
// empty string means restoring is allowed.
QString TFormRestoreBackup::Unavailable(const TBaseBackup& backup, bool readOnly) const {
    if (!QFileInfo(backup.BasePath()).isFile())
        // A server's address may hold a password, so it is not repeated here.
        return QStringLiteral("Эта база не является файлом, поэтому копий у неё нет.");
    if (FList.isEmpty())
        return QStringLiteral("Копий этой базы пока нет. Программа делает их в папке %1 раз в день, когда "
                              "открывает базу, и при выходе, если база изменилась.")
            .arg(backup.Folder());
    if (readOnly)
        return QStringLiteral("База %1 открыта только для чтения, поэтому восстановить её из копии нельзя.")
            .arg(backup.BasePath());
    return QString();
}

void TFormRestoreBackup::RestoreChosen() {
    const int row = FCopies->currentRow();
    // currentRow is -1 when nothing is selected; the bound against FList also catches a row past
    // the list.
    if (row < 0 || row >= FList.size()) {
        FPrompt.Error(QStringLiteral("Выберите копию, из которой восстановить базу."));
        return;
    }
    const TBackupCopy& copy = FList[row];
    const QString question =
        QStringLiteral("Восстановить базу из копии от %1 (дел: %2)?\nТекущая база будет сохранена как отдельная "
                       "копия, затем закрыта и открыта снова уже с содержимым выбранной копии.")
            .arg(TakenText(copy), JobsText(copy));
    // The question defaults to No, and FChosen is set only after a yes.
    if (!FPrompt.Confirm(question, TMsgButton::No)) return;
    FChosen = copy.Path;
    // Accepted is set before TryClose so the window closes as accepted.
    FCloseResult = QDialog::Accepted;
    TryClose();
}
