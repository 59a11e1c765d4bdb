#pragma once

#include <QString>

class QComboBox;
class TMyQuery;

// Fills the combo box with the text column of every row of the dataset, in its order, keeping the
// id column as each entry's data. Nothing is selected afterwards.
void FillItems(QComboBox& items, TMyQuery& dataset, const QString& textColumn, const QString& idColumn);

// Selects the entry holding the id; the first entry stays selected when no entry holds it.
void SelectItemById(int id, QComboBox& items);

// The id of the selected entry; 0 when nothing is selected.
int SelectedItemId(const QComboBox& items);
