#pragma once

#include "ui/widgets/FormBase.h"

class QAction;
class QPushButton;
class QWidget;
class TCustomObject;
class TdmMain;

// Base of the modal editors of one record: a main panel, "OK", "Сохранить" and "Закрыть" at the
// bottom, a modified flag, the question before unsaved changes are lost, and a change message
// broadcast after each save.
class TFormBaseEdit : public TFormBase {
    Q_OBJECT
public:
    explicit TFormBaseEdit(TdmMain& data, QWidget* parent = nullptr);

    TdmMain& Data() const { return FData; }

    // Takes the record (not owned) and copies it into the controls.
    void SetEditObject(TCustomObject* object);
    TCustomObject* EditObject() const { return FEditObject; }
    bool Modified() const { return FModified; }
    void SetModified(bool modified);

    QWidget* MainPanel() const { return FMainPanel; }
    QPushButton* ButtonOk() const { return FButtonOk; }
    QPushButton* ButtonSave() const { return FButtonSave; }
    QPushButton* ButtonClose() const { return FButtonClose; }

    void ActionOkExecute();
    bool ActionSaveExecute();
    void ActionCloseExecute();

protected:
    virtual void LoadFromObject();
    virtual void CancelChanges();
    // Stores the controls into the record and the base; false keeps the dialog open and modified.
    virtual bool SaveToObject();
    bool CanClose() override;
    virtual int ChangeKind() { return 0; }
    // Change handlers of the controls call this; ignored while the record is being loaded.
    void Changed();

    bool FLoadingData = true;
    int ChangeMessage = 0;

private:
    void UpdateActions();

    TdmMain& FData;
    bool FModified = false;
    TCustomObject* FEditObject = nullptr;
    QWidget* FMainPanel;
    QPushButton* FButtonOk;
    QPushButton* FButtonSave;
    QPushButton* FButtonClose;
};
