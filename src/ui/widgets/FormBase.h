#pragma once

#include <QDialog>
#include <QElapsedTimer>

// Base of the program's windows: placement remembered per class, Esc closes through the same
// check as the title bar, and a window shown without waiting frees itself when closed.
class TFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormBase(QWidget* parent = nullptr);
    ~TFormBase() override;

    // Windows shown without waiting are freed on close; modal ones belong to whoever showed them.
    void SetFreeOnClose(bool free) { setAttribute(Qt::WA_DeleteOnClose, free); }
    // Name under which the placement is kept; the class name unless set.
    QString PlacementName() const;
    void SetPlacementName(const QString& name) { FPlacementName = name; }

    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Whether the window may close now; the close check of edit dialogs.
    virtual bool CanClose() { return true; }
    // Result the window closes with when CanClose allows it.
    int FCloseResult = QDialog::Rejected;
    // Closes with FCloseResult when CanClose allows it.
    bool TryClose();
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The outer rectangle restored or last seen on the screen; empty when none is known yet.
    const QRect& KnownPlacement() const { return FPlacement; }

private:
    void RestorePlacement();
    // Takes the outer rectangle as the one to store, once it can be trusted.
    void NotePlacement();
    void SavePlacement();

    QString FPlacementName;
    bool FPlacementRestored = false;
    // The last outer rectangle known to be right: the one restored, then those seen on the screen.
    QRect FPlacement;
    QElapsedTimer FShown;
};
