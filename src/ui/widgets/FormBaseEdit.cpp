/*
 * Editor base that ties three buttons to one modified flag: Changed sets it, while LoadFromObject,
 * CancelChanges and SaveToObject clear it, and OK and Save are enabled only while it is set. Every
 * close goes through TryClose of the base, which asks CanClose. An unsaved record gets the
 * Yes/No/Cancel question there, and FCloseResult decides the dialog's result.
 */
#include "ui/widgets/FormBaseEdit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/CustomObject.h"
#include "model/DmMain.h"
#include "storage/ChangeMessages.h"
#include "storage/Prompt.h"

TFormBaseEdit::TFormBaseEdit(TdmMain& data, QWidget* parent)
    : TFormBase(parent),
      FData(data),
      FMainPanel(new QWidget(this)),
      FButtonOk(new QPushButton(QStringLiteral("OK"), this)),
      FButtonSave(new QPushButton(QStringLiteral("Сохранить"), this)),
      FButtonClose(new QPushButton(QStringLiteral("Закрыть"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FMainPanel, 1);
    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(41);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->addStretch(1);
    for (QPushButton* button : {FButtonOk, FButtonSave, FButtonClose}) {
        // No button takes Enter just by having focus; only OK, made the default next, answers it.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    FButtonOk->setDefault(true);
    layout->addWidget(bottom);
    connect(FButtonOk, &QPushButton::clicked, this, &TFormBaseEdit::ActionOkExecute);
    connect(FButtonSave, &QPushButton::clicked, this, &TFormBaseEdit::ActionSaveExecute);
    connect(FButtonClose, &QPushButton::clicked, this, &TFormBaseEdit::ActionCloseExecute);
    // Starts with OK and Save disabled, as nothing is modified yet.
    UpdateActions();
}

void TFormBaseEdit::SetEditObject(TCustomObject* object) {
    FEditObject = object;
    LoadFromObject();
}

void TFormBaseEdit::SetModified(bool modified) {
    FModified = modified;
    UpdateActions();
}

void TFormBaseEdit::Changed() {
    // FLoadingData stays true until the base LoadFromObject runs, so changes reported before that
    // do not mark the record.
    if (!FLoadingData) SetModified(true);
}

void TFormBaseEdit::UpdateActions() {
    FButtonOk->setEnabled(FModified);
    FButtonSave->setEnabled(FModified);
}

void TFormBaseEdit::LoadFromObject() {
    SetModified(false);
    // Only the first load is guarded: nothing here sets FLoadingData true again.
    FLoadingData = false;
}

void TFormBaseEdit::CancelChanges() { SetModified(false); }

bool TFormBaseEdit::SaveToObject() {
    SetModified(false);
    // The message number and kind come from the derived class, and the record's ID travels as the
    // first value; with no record set, nothing is broadcast.
    if (FEditObject) BroadcastToForms(ChangeMessage, FEditObject->ID, ChangeKind());
    return true;
}

void TFormBaseEdit::ActionOkExecute() {
    // A failed save has told why; the dialog stays open, modified, with what the user typed.
    if (!SaveToObject()) return;
    // Set after the save, so CanClose finds the flag clear and keeps Accepted.
    FCloseResult = QDialog::Accepted;
    TryClose();
}

bool TFormBaseEdit::ActionSaveExecute() { return SaveToObject(); }

void TFormBaseEdit::ActionCloseExecute() {
    FCloseResult = QDialog::Rejected;
    TryClose();
}

bool TFormBaseEdit::CanClose() {
    if (!FModified) return true;
    switch (FData.Prompt().Question(QStringLiteral("Данные были изменены, сохранить?"),
                                    {TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}, TMsgButton::Yes,
                                    TMsgKind::Confirmation)) {
    case TMsgButton::Yes:
        // A failed save keeps the window open, as Cancel would.
        if (!SaveToObject()) return false;
        FCloseResult = QDialog::Accepted;
        return true;
    case TMsgButton::No:
        CancelChanges();
        FCloseResult = QDialog::Rejected;
        return true;
    // Cancel, or any other answer, keeps the window open.
    default:
        return false;
    }
}
