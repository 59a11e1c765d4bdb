#pragma once

#include "ui/widgets/FormBase.h"
#include "lists/widgets/FrameFactory.h"

class QLineEdit;
class QPushButton;
class QWidget;

// The list dialog: one list frame filling it, browsing (mode 1) or choosing (mode 2, with the
// button "Выбрать"). Enter outside the grid reloads the list, Ctrl+F goes to the filter field, and
// every change message reaching the dialog is passed to the frame.
class TFormBaseList : public TFormBase {
    Q_OBJECT
public:
    TFormBaseList(const TFrameFactory& frameFactory, QWidget* owner = nullptr);

    virtual void LocateId(int id);
    virtual int GetCurrentId();
    void SetListMode(int mode);
    void SetFilterText(const QString& text);
    // Closes the dialog with OK: the frame's choose callback and "Выбрать".
    void SelectAndClose();

    TCustomFrameList* Frame() const { return FFrame; }
    int Mode() const { return FMode; }
    QWidget* PanelBottom() const { return FPanelBottom; }
    QPushButton* ButtonSelect() const { return FBitBtnSelect; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TCustomFrameList* FFrame;
    int FMode = 1;
    QLineEdit* FFilterControl = nullptr;
    QWidget* FPanelBottom;
    QPushButton* FBitBtnSelect;
};
