#include "ui/widgets/FormBase.h"

#include <QCloseEvent>

#include "ui/widgets/WindowPlacement.h"

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {
    // Each window gets its own taskbar button rather than riding on its owner's.
    setWindowFlag(Qt::Window, true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
}

TFormBase::~TFormBase() {
    if (FPlacementRestored) TWindowPlacement::Save(this, FPlacementName);
}

QString TFormBase::PlacementName() const {
    return FPlacementName.isEmpty() ? QString::fromLatin1(metaObject()->className()) : FPlacementName;
}

void TFormBase::showEvent(QShowEvent* event) {
    if (!FPlacementRestored) {
        // The class name is known only now, after the derived constructors have run.
        FPlacementName = PlacementName();
        TWindowPlacement::Restore(this, true, FPlacementName);
        FPlacementRestored = true;
    }
    QDialog::showEvent(event);
}

void TFormBase::reject() { TryClose(); }

bool TFormBase::TryClose() {
    if (!CanClose()) return false;
    if (FPlacementRestored) TWindowPlacement::Save(this, FPlacementName);
    done(FCloseResult);
    return true;
}

void TFormBase::closeEvent(QCloseEvent* event) {
    if (TryClose())
        event->accept();
    else
        event->ignore();
}
