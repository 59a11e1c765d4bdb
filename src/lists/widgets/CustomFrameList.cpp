#include "lists/widgets/CustomFrameList.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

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

QAction* TCustomFrameList::AddFrameAction(const QString& text, const QKeySequence& key, std::function<void()> handler,
                                          QMenu* menu) {
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, std::move(handler));
    addAction(action);
    if (menu) menu->addAction(action);
    return action;
}

bool TCustomFrameList::eventFilter(QObject* watched, QEvent* event) {
    // The main window has commands on some of the same keys (Ctrl+J makes a new job there); two
    // shortcuts on one key would cancel each other, so while the grid has the focus the frame's
    // command wins.
    if (watched == GetGrid() && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* action : actions()) {
            if (action->shortcut().isEmpty() || action->shortcut() != pressed || !action->isEnabled()) continue;
            event->accept();
            if (event->type() == QEvent::KeyPress) action->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
