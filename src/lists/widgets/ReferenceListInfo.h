#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "lists/GridColumn.h"

// What one reference list shows and does: its statement, grid, order, commands, captions and the
// change message of its records.
struct TReferenceListInfo {
    QString SelectLine{};
    QString FromLine{};
    QString KeyField{};
    QList<TGridColumn> Columns{};
    QStringList DefaultOrder{};
    // Grid field (any case) to the text that sorts it.
    QHash<QString, QString> SortMapping{};
    QString NewText{};
    QString EditText{};
    QString DeleteText{};
    QString ChooseCaption{};
    QString BrowseCaption{};
    int ChangeMessage = 0;
    // Change messages of the records the list shows names of, besides its own.
    QList<int> LinkedMessages{};
    // Lists whose editor does not make the list reload through the change message reload
    // themselves after a new or edited record.
    bool ReloadAfterEdit = false;
};
