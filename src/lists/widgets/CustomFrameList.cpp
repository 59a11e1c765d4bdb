#include "lists/widgets/CustomFrameList.h"

TCustomFrameList* TCustomFrameList::SetOnSelect(TSelectCallback callback) {
    FOnSelect = std::move(callback);
    return this;
}

void TCustomFrameList::ChooseCurrent() {
    if (FMode == lmBrowse) EditCurrent();
    else if (FOnSelect) FOnSelect();
}

void TCustomFrameList::BeginScreenUpdate(QWidget* window) {
    if (window) window->setUpdatesEnabled(false);
}

void TCustomFrameList::EndScreenUpdate(QWidget* window, bool erase) {
    if (!window) return;
    window->setUpdatesEnabled(true);
    if (erase) window->repaint();
    else window->update();
}
