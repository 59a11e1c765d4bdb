/*
 * Implements the core's prompt over Qt. Messages and questions become message boxes over the
 * active window, and the date and record editors are whatever functions the windows installed. The
 * progress calls drive one TFormProgress window held by a guarded pointer, which the step calls
 * skip while none is open.
 */
#include "ui/widgets/DialogPrompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>
#include <QMessageBox>

#include "ui/widgets/FormProgress.h"
#include "storage/DayCount.h"

namespace {

// Each value maps to a distinct standard button, which Question relies on to map the result back;
// anything else falls back to Ok.
QMessageBox::StandardButton ToStandard(TMsgButton button) {
    switch (button) {
    case TMsgButton::Ok: return QMessageBox::Ok;
    case TMsgButton::Cancel: return QMessageBox::Cancel;
    case TMsgButton::Yes: return QMessageBox::Yes;
    case TMsgButton::No: return QMessageBox::No;
    }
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
    // Esc and closing the box give Cancel when it is offered, otherwise No.
    if (buttons.contains(TMsgButton::Cancel)) box.setEscapeButton(ToStandard(TMsgButton::Cancel));
    else if (buttons.contains(TMsgButton::No)) box.setEscapeButton(ToStandard(TMsgButton::No));
    const int result = box.exec();
    for (TMsgButton button : buttons)
        if (result == ToStandard(button)) return button;
    // A result matching no offered button counts as Cancel when offered, otherwise No; for
    // example, buttons {Yes, No} closed some other way give No.
    return buttons.contains(TMsgButton::Cancel) ? TMsgButton::Cancel : TMsgButton::No;
}

bool TDialogPrompt::AskDateTime(const QString& caption, const QString& label, TDateTime& value) {
    // Without an installed asker the question counts as cancelled, and value is left as it was.
    return DateAsker ? DateAsker(caption, label, value) : false;
}

bool TDialogPrompt::EditObject(TCustomObject& object) { return Editor ? Editor(object) : false; }

bool TDialogPrompt::AskSecret(const QString& caption, const QString& label, QString& value) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhHiddenText);
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.textValue();
    return true;
}

void TDialogPrompt::ProgressStart(const QString& caption, int maximum) {
    // A new start replaces any window still open.
    delete FProgress;
    FProgress = new TFormProgress(caption, QApplication::activeWindow());
    // A maximum of 0 or less becomes 1, since a range of 0 to 0 would show a busy bar instead of
    // progress.
    FProgress->ProgressBar1->setRange(0, std::max(maximum, 1));
}

void TDialogPrompt::ProgressStep(int position) {
    if (!FProgress) return;
    FProgress->ProgressBar1->setValue(position);
    // Each step lets pending paint events run, so the bars move during long work on the same
    // thread.
    FProgress->Repaint();
}

void TDialogPrompt::ProgressLabel(const QString& text) {
    if (!FProgress) return;
    FProgress->LabelProgress1->setText(text);
    FProgress->Repaint();
}

void TDialogPrompt::ProgressDetail(int position, int maximum) {
    if (!FProgress) return;
    FProgress->ProgressBar2->setRange(0, std::max(maximum, 1));
    FProgress->ProgressBar2->setValue(position);
    FProgress->Repaint();
}

// The guarded pointer turns null once the window is deleted, so later steps do nothing until the
// next start.
void TDialogPrompt::ProgressEnd() { delete FProgress; }
