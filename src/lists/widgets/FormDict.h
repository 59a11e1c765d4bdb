#pragma once

#include <QList>
#include <memory>

#include "lists/GridColumn.h"
#include "ui/widgets/FormBase.h"

class QAction;
class QTableView;
class TDictModel;
class TMyQuery;
class TdmMain;

// A simple dictionary edited in a grid: type into a cell to change it, Insert (or Down on the
// last row) adds a row, Ctrl+D deletes the current one. The window owns its query.
class TFormDict : public TFormBase {
    Q_OBJECT
public:
    TFormDict(TdmMain& data, QWidget* parent = nullptr);
    ~TFormDict() override;

    void SetQuery(std::unique_ptr<TMyQuery> query, bool readOnly);
    // The query's own fields when the list is empty.
    void SetColumns(const QList<TGridColumn>& columns);

    QTableView* Grid() const { return FGrid; }
    TDictModel* Model() const { return FModel; }
    QAction* ActionDelete() const { return FActionDelete; }

    void AddRow();
    void DeleteCurrent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyWidths();

    TdmMain& FData;
    std::unique_ptr<TMyQuery> FQuery;
    TDictModel* FModel = nullptr;
    QTableView* FGrid;
    QAction* FActionDelete;
    QList<TGridColumn> FColumns;
};

// Shows the dictionary of the query modally and frees the window and the query afterwards.
void ShowDictionary(TdmMain& data, std::unique_ptr<TMyQuery> query, QWidget* owner,
                    const QList<TGridColumn>& columns = {}, bool readOnly = false);
