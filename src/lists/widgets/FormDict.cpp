/*
 * Shows the rows of a query in an editable grid through a TDictModel and lets the user add, change
 * and delete them. The constructor builds the grid and the Ctrl+D action; SetColumns stores the
 * column widths and titles, and SetQuery takes ownership of the query, creates a model over it and
 * wires the grid's current row to the model's pending insert. Columns set before the query are
 * handed to the model when it is made, which is why ShowDictionary calls SetColumns first. Key
 * presses on the grid are caught by eventFilter before the view sees them, so Insert, Down and Esc
 * reach the model's insert handling.
 */
#include "lists/widgets/FormDict.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "lists/widgets/DictModel.h"
#include "model/DmMain.h"
#include "storage/MyQuery.h"

TFormDict::TFormDict(TdmMain& data, QWidget* parent) : TFormBase(parent), FData(data), FGrid(new QTableView(this)) {
    setWindowTitle(QStringLiteral("Справочник"));
    resize(420, 320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrid);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setAlternatingRowColors(true);
    // Row height is the font's line spacing plus 8 pixels, e.g. 16 gives rows of 24.
    FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().lineSpacing() + 8);
    FGrid->verticalHeader()->setFixedWidth(14);
    // The name column takes the room the window has; the others keep their widths.
    FGrid->horizontalHeader()->setStretchLastSection(false);
    // Routes the grid's events through eventFilter below, where Insert, Down and Esc are handled
    // before the view.
    FGrid->installEventFilter(this);
    FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    FActionDelete = new QAction(QStringLiteral("Удалить"), this);
    FActionDelete->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    // A window shortcut fires while any widget of this window has focus; the action also appears
    // in the grid's context menu through ActionsContextMenu.
    FActionDelete->setShortcutContext(Qt::WindowShortcut);
    connect(FActionDelete, &QAction::triggered, this, &TFormDict::DeleteCurrent);
    FGrid->addAction(FActionDelete);
    // A new row left without a value is dropped, as is one whose first edit is cancelled.
    connect(FGrid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // RevertModelCache is the hint the delegate sends when an edit is cancelled rather
                // than committed.
                if (hint == QAbstractItemDelegate::RevertModelCache && FModel && FModel->Inserting())
                    FModel->CancelInsert();
            });
}

TFormDict::~TFormDict() {
    // The view goes before the query it shows.
    delete FGrid;
    // Deleting a child widget takes it off its parent's child list, so the base destructor does
    // not free it a second time.
    FGrid = nullptr;
}

void TFormDict::SetQuery(std::unique_ptr<TMyQuery> query, bool readOnly) {
    FQuery = std::move(query);
    // SetQuery may be called again; the earlier model is freed and a new one built over the new
    // query.
    delete FModel;
    FModel = new TDictModel(FData, *FQuery, this);
    FModel->SetReadOnly(readOnly);
    FModel->SetColumns(FColumns);
    FGrid->setModel(FModel);
    FGrid->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed);
    FActionDelete->setEnabled(!readOnly);
    // Connected after setModel, which gives the view a new selection model. Leaving the pending
    // insert row cancels it, queued so the row is removed only after the view has finished moving
    // its current index.
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (FModel->Inserting() && previous.row() == FModel->InsertRow() && current.row() != previous.row())
                    QMetaObject::invokeMethod(FModel, &TDictModel::CancelInsert, Qt::QueuedConnection);
            });
    // After a reset the current row follows the last written row, clamped into range: row 7 with 5
    // rows gives row 4, a negative row gives row 0.
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        const int row = FModel->LastWrittenRow();
        if (FModel->rowCount() > 0) FGrid->setCurrentIndex(FModel->index(std::clamp(row, 0, FModel->rowCount() - 1), 0));
    });
    ApplyWidths();
    if (FModel->rowCount() > 0) FGrid->setCurrentIndex(FModel->index(0, 0));
}

void TFormDict::SetColumns(const QList<TGridColumn>& columns) {
    FColumns = columns;
    if (!FModel) return;
    FModel->SetColumns(columns);
    ApplyWidths();
}

void TFormDict::ApplyWidths() {
    // Widths are applied by position from FColumns; column 0 then stretches to fill the window.
    if (!FModel || FModel->columnCount() == 0) return;
    QHeaderView* header = FGrid->horizontalHeader();
    for (int i = 0; i < FColumns.size(); ++i) FGrid->setColumnWidth(i, FColumns[i].Width);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

void TFormDict::AddRow() {
    if (!FModel) return;
    // A negative row means the model did not start an insert, so no row is selected or edited.
    const int row = FModel->BeginInsert();
    if (row < 0) return;
    const QModelIndex index = FModel->index(row, 0);
    FGrid->setCurrentIndex(index);
    FGrid->edit(index);
}

void TFormDict::DeleteCurrent() {
    if (!FModel || FModel->ReadOnly()) return;
    const int row = FGrid->currentIndex().row();
    if (row < 0) return;
    FModel->DeleteRow(row);
    // The current row stays at the same position or moves up to the new last one: deleting row 4
    // of 5 leaves 4 rows and selects row 3.
    if (FModel->rowCount() > 0) FGrid->setCurrentIndex(FModel->index(std::min(row, FModel->rowCount() - 1), 0));
}

bool TFormDict::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the grid are handled here, and only once a query and model exist.
    if (watched == FGrid && event->type() == QEvent::KeyPress && FModel) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = FGrid->currentIndex().row();
        if (key->key() == Qt::Key_Escape && FModel->Inserting()) {
            // Esc drops the half-typed row; only the next one closes the window.
            FModel->CancelInsert();
            return true;
        }
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            AddRow();
            return true;
        }
        // Down on the last row appends a row only when none is pending, so holding Down does not
        // stack empty rows.
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && !FModel->Inserting() &&
            row == FModel->rowCount() - 1) {
            AddRow();
            return true;
        }
    }
    // Every other event takes the base class's path.
    return TFormBase::eventFilter(watched, event);
}

void ShowDictionary(TdmMain& data, std::unique_ptr<TMyQuery> query, QWidget* owner, const QList<TGridColumn>& columns,
                    bool readOnly) {
    // The form lives on the stack, so the window, its model and the query it owns are freed when
    // exec returns.
    TFormDict form(data, owner);
    form.SetColumns(columns);
    form.SetQuery(std::move(query), readOnly);
    form.exec();
}
