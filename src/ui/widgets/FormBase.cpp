#include "ui/widgets/FormBase.h"

#include <QCloseEvent>
#include <QWindow>

#include "ui/widgets/WindowPlacement.h"

TFormBase::TFormBase(QWidget* parent) : QDialog(parent) {
    // Each window gets its own taskbar button rather than riding on its owner's.
    setWindowFlag(Qt::Window, true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
}

TFormBase::~TFormBase() { SavePlacement(); }

QString TFormBase::PlacementName() const {
    return FPlacementName.isEmpty() ? QString::fromLatin1(metaObject()->className()) : FPlacementName;
}

void TFormBase::setVisible(bool visible) {
    // Placed before Qt creates the native window, a position is the frame's corner, and the
    // window manager is asked to keep the frame there (not the inner area, which would move the
    // window up and left by its title bar at every opening).
    if (visible && !isVisible()) {
        RestorePlacement();
        FShown.start();
    }
    QDialog::setVisible(visible);
}

void TFormBase::RestorePlacement() {
    if (FPlacementRestored) return;
    // The class name is known only now, after the derived constructors have run.
    FPlacementName = PlacementName();
    TWindowPlacement::Restore(this, true, FPlacementName, &FPlacement);
    FPlacementRestored = true;
}

void TFormBase::showEvent(QShowEvent* event) {
    RestorePlacement();
    QDialog::showEvent(event);
}

void TFormBase::moveEvent(QMoveEvent* event) {
    NotePlacement();
    QDialog::moveEvent(event);
}

void TFormBase::resizeEvent(QResizeEvent* event) {
    NotePlacement();
    QDialog::resizeEvent(event);
}

void TFormBase::NotePlacement() {
    if (FShown.isValid() && windowState() == Qt::WindowNoState &&
        TWindowPlacement::OuterGeometryKnown(this, FShown.elapsed()))
        // The window's own frame rectangle: the widget's copy of the frame may still lack the
        // margins the window manager reported after the last move.
        FPlacement = windowHandle()->frameGeometry();
}

void TFormBase::SavePlacement() {
    if (!FPlacementRestored) return;
    NotePlacement();
    TWindowPlacement::Save(this, FPlacementName, FPlacement);
}

void TFormBase::reject() { TryClose(); }

bool TFormBase::TryClose() {
    if (!CanClose()) return false;
    SavePlacement();
    done(FCloseResult);
    return true;
}

void TFormBase::closeEvent(QCloseEvent* event) {
    if (TryClose())
        event->accept();
    else
        event->ignore();
}
