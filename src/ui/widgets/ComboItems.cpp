/*
 * Fills a combo box from a dataset and reads or sets its selection by the id kept as each entry's
 * data.
 */
#include "ui/widgets/ComboItems.h"

#include <QComboBox>

#include "storage/MyQuery.h"

void FillItems(QComboBox& items, TMyQuery& dataset, const QString& textColumn, const QString& idColumn) {
    items.clear();
    for (dataset.First(); !dataset.Eof(); dataset.Next())
        items.addItem(dataset.AsString(textColumn), dataset.AsInteger(idColumn));
    items.setCurrentIndex(-1);
}

void SelectItemById(int id, QComboBox& items) {
    if (items.count() == 0) return;
    // findData returns -1 when no entry holds the id, so the index 0 set here stays.
    items.setCurrentIndex(0);
    const int index = items.findData(id);
    if (index >= 0) items.setCurrentIndex(index);
}

int SelectedItemId(const QComboBox& items) {
    return items.currentIndex() < 0 ? 0 : items.currentData().toInt();
}
