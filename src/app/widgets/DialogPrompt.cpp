/*
 * Shows the program's messages and questions in QMessageBox, mapping its own button and kind enums
 * to Qt's. It keeps at most one progress dialog, parented to the active window. Date questions and
 * object editing are handed to the DateAsker and Editor callbacks; while a callback is unset, its
 * call answers false.
 */
#include "app/widgets/DialogPrompt.h"

#include <QApplication>
#include <QMessageBox>

#include "storage/DayCount.h"

namespace {

QMessageBox::StandardButton ToStandard(TMsgButton button) {
    switch (button) {
    case TMsgButton::Ok: return QMessageBox::Ok;
    case TMsgButton::Cancel: return QMessageBox::Cancel;
    case TMsgButton::Yes: return QMessageBox::Yes;
    case TMsgButton::No: return QMessageBox::No;
    }
    // Reached only for a value outside the enum; it falls back to Ok.
    return QMessageBox::Ok;
}

QMessageBox::Icon ToIcon(TMsgKind kind) {
    switch (kind) {
    case TMsgKind::Information: return QMessageBox::Information;
    case TMsgKind::Warning: return QMessageBox::Warning;
    case TMsgKind::Error: return QMessageBox::Critical;
    case TMsgKind::Confirmation: return QMessageBox::Question;
    case TMsgKind::None: return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void TDialogPrompt::Message(TMsgKind kind, const QString& text) {
    QMessageBox box(ToIcon(kind), QStringLiteral("ZARO"), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

TMsgButton TDialogPrompt::Question(const QString& text, const QList<TMsgButton>& buttons, TMsgButton defaultButton,
                                   TMsgKind kind) {
    QMessageBox box(ToIcon(kind), QStringLiteral("ZARO"), text, QMessageBox::NoButton, QApplication::activeWindow());
    for (TMsgButton button : buttons) box.addButton(ToStandard(button));
    box.setDefaultButton(ToStandard(defaultButton));
    // Escape, or closing the box, answers Cancel when Cancel is offered, and No otherwise. When
    // neither is offered, no escape button is set.
    if (buttons.contains(TMsgButton::Cancel)) box.setEscapeButton(ToStandard(TMsgButton::Cancel));
    else if (buttons.contains(TMsgButton::No)) box.setEscapeButton(ToStandard(TMsgButton::No));
    const int result = box.exec();
    // exec returns the code of a standard button, which is mapped back by searching the offered
    // buttons.
    for (TMsgButton button : buttons)
        if (result == ToStandard(button)) return button;
    // A result that matches no offered button counts as Cancel when Cancel is offered, and as No
    // otherwise.
    return buttons.contains(TMsgButton::Cancel) ? TMsgButton::Cancel : TMsgButton::No;
}

bool TDialogPrompt::AskDateTime(const QString& caption, const QString& label, TDateTime& value) {
    return DateAsker ? DateAsker(caption, label, value) : false;
}

bool TDialogPrompt::EditObject(TCustomObject& object) { return Editor ? Editor(object) : false; }

void TDialogPrompt::ProgressStart(const QString& caption, int maximum) {
    // Any earlier dialog is deleted first. The null cancel text gives a dialog without a Cancel
    // button.
    delete FProgress;
    FProgress = new QProgressDialog(caption, QString(), 0, maximum, QApplication::activeWindow());
    FProgress->setWindowTitle(caption);
    // The dialog appears only when the work lasts longer than 300 ms.
    FProgress->setMinimumDuration(300);
    FProgress->setWindowModality(Qt::WindowModal);
}

void TDialogPrompt::ProgressStep(int position) {
    if (FProgress) FProgress->setValue(position);
}

void TDialogPrompt::ProgressLabel(const QString& text) {
    if (FProgress) FProgress->setLabelText(text);
}

// Only keeps windows painting between steps. User input stays queued so it cannot start other work
// in the middle. Both arguments are ignored.
void TDialogPrompt::ProgressDetail(int, int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void TDialogPrompt::ProgressEnd() { delete FProgress; }
