/*
 * Searches a list grid from the keyboard and through the find dialog. The finder filters key
 * presses on the grid's view and mouse presses on its viewport: letters build up FTyped, which
 * FindTyped looks for in the SearchColumn, while Ctrl+F opens the dialog, whose OnFind calls Find.
 * Find stores each request in FLast so that F3 can repeat it through FindNext. Every search goes
 * through FindRow, which walks the rows in the order the view shows them, starting next to the
 * current row, and MakeCurrent turns the row number it finds back into a model index.
 */
#include "lists/widgets/GridFinder.h"

#include <QApplication>
#include <functional>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

#include "lists/widgets/FormFindInGrid.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/GridModel.h"

namespace {

// Longer than Qt's own pause for type-ahead: a person looking for a name types slowly.
constexpr qint64 kTypingPauseMs = 1500;

// A line title as one line.
QString PlainTitle(const QString& title) { return QString(title).replace(QLatin1Char('|'), QLatin1Char(' ')).trimmed(); }

}  // namespace

// The viewport gets the mouse clicks and the view gets the keys, so both need the filter. As a
// child of the grid, the finder is deleted with it.
TGridFinder::TGridFinder(TGrid* grid) : QObject(grid), FGrid(grid) {
    grid->View()->installEventFilter(this);
    grid->View()->viewport()->installEventFilter(this);
}

TFormFindInGrid* TGridFinder::Dialog() const { return FDialog; }

// The current cell's column is used when it is valid and shown; otherwise the first column not
// hidden; and column 0 when every column is hidden.
int TGridFinder::SearchColumn() const {
    const QTreeView* view = FGrid->View();
    const int current = view->currentIndex().column();
    if (current >= 0 && !view->isColumnHidden(current)) return current;
    for (int column = 0; column < FGrid->Columns().size(); ++column)
        if (!view->isColumnHidden(column)) return column;
    return 0;
}

// The walk goes through the model, not through what is expanded, so rows under collapsed branches
// are searched too. Each entry is a row-store number taken from the index's internal id.
QList<int> TGridFinder::RowsInViewOrder() const {
    const QAbstractItemModel* model = FGrid->View()->model();
    QList<int> rows;
    rows.reserve(FGrid->RowCount());
    // Depth first, as a tree shows its rows; a flat list gives them in order.
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        const int count = model->rowCount(parent);
        for (int i = 0; i < count; ++i) {
            const QModelIndex index = model->index(i, 0, parent);
            rows << TGridModel::RowOf(index);
            if (model->hasChildren(index)) walk(index);
        }
    };
    walk(QModelIndex());
    return rows;
}

// Example: with five rows, the current row at position 3, forward and includeCurrent false,
// positions are tried in the order 4, 0, 1, 2, 3, so the current row comes last. An empty text or
// an empty list finds nothing.
int TGridFinder::FindRow(const QString& folded, int column, TTextMatch match, bool backward,
                         bool includeCurrent) const {
    const QList<int> rows = RowsInViewOrder();
    const int count = int(rows.size());
    if (count == 0 || folded.isEmpty()) return -1;
    // When the current row is not among the listed rows (none current), the round starts at
    // position 0.
    const int at = std::max<int>(int(rows.indexOf(FGrid->CurrentRow())), 0);
    const int step = backward ? -1 : 1;
    // Round the list once: from the row after the current one (or from it) back to the current one.
    for (int k = 0; k < count; ++k) {
        const int offset = includeCurrent ? k : k + 1;
        // Adding count before the second modulo keeps backward steps in range: with at 0, a step
        // of -1 and a count of 5, (-1 % 5 + 5) % 5 gives 4, the last row.
        const int position = ((at + step * offset) % count + count) % count;
        const int row = rows[position];
        if (TTextCompare::Matches(FGrid->Rows().DisplayText(row, column), folded, match)) return row;
    }
    return -1;
}

// The cast assumes the view shows a TGridModel. A row outside the store gives an invalid index,
// and then nothing moves.
void TGridFinder::MakeCurrent(int row, int column) {
    auto* model = static_cast<TGridModel*>(FGrid->View()->model());
    const QModelIndex index = model->IndexOfRow(row, column);
    if (!index.isValid()) return;
    FGrid->View()->setCurrentIndex(index);
    FGrid->View()->scrollTo(index);
}

// The request is remembered even when nothing agrees, so F3 repeats it.
bool TGridFinder::Find(const TGridFindRequest& request) {
    FLast = request;
    FHasLast = true;
    const int row = FindRow(TTextCompare::Fold(request.Text), request.Column, request.Match, request.Backward, false);
    if (row < 0) return false;
    MakeCurrent(row, request.Column);
    return true;
}

bool TGridFinder::FindNext() {
    if (!FHasLast) {
        OpenDialog();
        return false;
    }
    const bool found = Find(FLast);
    // A miss on F3 only beeps. The current row stays where it was.
    if (!found) QApplication::beep();
    return found;
}

// With fromNext false the current row is tried first, so longer typed text keeps a row that still
// agrees. For example, "b" lands on "Bob", then "bo" stays on "Bob". Part matches are tried only
// when no row starts with the text.
bool TGridFinder::FindTyped(bool fromNext) {
    const int column = SearchColumn();
    const QString folded = TTextCompare::Fold(FTyped);
    int row = FindRow(folded, column, TTextMatch::Start, false, !fromNext);
    if (row < 0) row = FindRow(folded, column, TTextMatch::Part, false, !fromNext);
    if (row < 0) return false;
    MakeCurrent(row, column);
    return true;
}

void TGridFinder::OpenDialog() {
    // The dialog is built once, with the column choice as it is then; the QPointer goes null if
    // the dialog is destroyed, and then it is built again. A column with a blank title is offered
    // under its field name, and check-box columns are left out.
    if (!FDialog) {
        QList<QPair<int, QString>> columns;
        for (int column = 0; column < FGrid->Columns().size(); ++column) {
            const TGridColumn& info = FGrid->Columns()[column];
            if (FGrid->View()->isColumnHidden(column) || info.CheckBox) continue;
            columns.append({column, PlainTitle(info.Title).isEmpty() ? info.Field : PlainTitle(info.Title)});
        }
        FDialog = new TFormFindInGrid(columns, FGrid->window());
        FDialog->OnFind = [this](const TGridFindRequest& request) { return Find(request); };
        if (FHasLast) FDialog->EditText->setText(FLast.Text);
    }
    FDialog->SetColumn(SearchColumn());
    FDialog->show();
    FDialog->raise();
    FDialog->activateWindow();
    FDialog->EditText->setFocus();
    FDialog->EditText->selectAll();
}

bool TGridFinder::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FGrid->View()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) FTyped.clear();
        return false;
    }
    if (watched != FGrid->View() || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keypad and Shift are masked out, so capitals, keypad digits and Shift+F3 count as unmodified
    // keys; Shift is tested separately below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (key->matches(QKeySequence::Find) || (key->key() == Qt::Key_F && modifiers == Qt::ControlModifier)) {
        FTyped.clear();
        OpenDialog();
        return true;
    }
    if (key->key() == Qt::Key_F3 && modifiers == Qt::NoModifier) {
        FTyped.clear();
        // Shift+F3 reverses the direction for this one search, and the second flip restores FLast
        // so the dialog's direction is kept.
        if (FHasLast && key->modifiers().testFlag(Qt::ShiftModifier)) FLast.Backward = !FLast.Backward;
        FindNext();
        if (FHasLast && key->modifiers().testFlag(Qt::ShiftModifier)) FLast.Backward = !FLast.Backward;
        return true;
    }
    // After a pause longer than kTypingPauseMs, the next letter starts a new search.
    if (FTypedAt.isValid() && FTypedAt.elapsed() > kTypingPauseMs) FTyped.clear();
    // Backspace with nothing typed falls through: its text is not printable, so the view handles
    // it.
    if (key->key() == Qt::Key_Backspace && !FTyped.isEmpty()) {
        FTyped.chop(1);
        FTypedAt.start();
        if (!FTyped.isEmpty()) FindTyped(false);
        return true;
    }
    const QString text = key->text();
    // A leading space is not taken as search text, so it reaches the view.
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && modifiers == Qt::NoModifier &&
                           !(text == QLatin1String(" ") && FTyped.isEmpty());
    if (!printable) {
        FTyped.clear();
        return false;
    }
    // The same letter again with nothing else typed goes on to the next row that starts with it.
    const bool again = FTyped.size() == 1 && text.size() == 1 &&
                       TTextCompare::Fold(FTyped) == TTextCompare::Fold(text);
    if (!again) FTyped += text;
    FTypedAt.start();
    // A failed repeat of the same letter keeps FTyped and does not beep.
    if (!FindTyped(again) && !again) {
        // Nothing agrees: the letter is not kept, so the next one continues from what did.
        FTyped.chop(text.size());
        QApplication::beep();
    }
    return true;
}
