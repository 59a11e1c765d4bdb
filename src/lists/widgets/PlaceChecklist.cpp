#include "lists/widgets/PlaceChecklist.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "model/DmMain.h"

void FillPlaceChecklist(QListWidget* list, TdmMain& data) {
    const QSignalBlocker block(list);
    list->clear();
    const TQueryPtr places = data.OpenJobPlaces();
    for (places->First(); !places->Eof(); places->Next()) {
        auto* item = new QListWidgetItem(places->AsString(QStringLiteral("NameJobPlace")), list);
        item->setData(Qt::UserRole, places->AsInteger(QStringLiteral("IDJobPlace")));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Three whole rows: the rows carry check boxes, so they are taller than a line of text.
    const int row = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height() + 4;
    list->setFixedHeight(3 * row + 2 * list->frameWidth());
}
