#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include "lists/TextCompare.h"

class TFormFindInGrid;
class TGrid;

// What the find dialog looks for in a grid.
struct TGridFindRequest {
    QString Text;
    int Column = 0;
    TTextMatch Match = TTextMatch::Part;
    bool Backward = false;
};

// Searching a list grid from the keyboard. Letters typed in the grid move to the next row whose
// text in the current column starts with what was typed so far (failing that, contains it); a pause,
// a movement key or a click starts the typing anew. Ctrl+F opens the find dialog, F3 finds again.
class TGridFinder : public QObject {
    Q_OBJECT
public:
    explicit TGridFinder(TGrid* grid);

    // The column searched while typing: the current cell's, or the first shown one.
    int SearchColumn() const;
    // Makes the next row that agrees current, from the row after the current one round to it;
    // false when no row agrees.
    bool Find(const TGridFindRequest& request);
    // Repeats the last search of the dialog; opens the dialog when there was none.
    bool FindNext();
    void OpenDialog();
    TFormFindInGrid* Dialog() const;
    // The text typed so far for the search as one types.
    QString TypedText() const { return FTyped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Looks for the typed text from the current row on; true when a row agrees.
    bool FindTyped(bool fromNext);
    QList<int> RowsInViewOrder() const;
    int FindRow(const QString& folded, int column, TTextMatch match, bool backward, bool includeCurrent) const;
    void MakeCurrent(int row, int column);

    TGrid* FGrid;
    QString FTyped;
    QElapsedTimer FTypedAt;
    TGridFindRequest FLast;
    bool FHasLast = false;
    QPointer<TFormFindInGrid> FDialog;
};
