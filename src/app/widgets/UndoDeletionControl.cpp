/*
 * Offers undo of the window program's newest deletion through a Ctrl+Z command and a status-bar
 * notice whose button both call Undo. The data module's DeletionLogChanged signal drives
 * LogChanged. LogChanged rereads the log and announces a deletion only when the entry number rose
 * past the last one seen. Undo runs TUndoDeletion, refreshes the command and reports the result.
 * FHideNotice hides the notice 30 seconds after it was last shown.
 */
#include "app/widgets/UndoDeletionControl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>

#include "app/widgets/MainIcons.h"
#include "model/DeletionLog.h"
#include "model/DmMain.h"
#include "model/UndoDeletion.h"
#include "storage/DatabaseError.h"
#include "storage/Prompt.h"

namespace {

// How long the notice after a deletion stays in the status bar.
constexpr int kNoticeMs = 30000;

}  // namespace

TUndoDeletionControl::TUndoDeletionControl(TdmMain& data, QMainWindow* window)
    : QObject(window),
      FData(data),
      FWindow(window),
      FAction(new QAction(QStringLiteral("Отменить удаление"), window)),
      FNotice(new QWidget(window)),
      FNoticeText(new QLabel(FNotice)),
      FNoticeButton(new QToolButton(FNotice)) {
    FAction->setObjectName(QStringLiteral("ActionUndoDelete"));
    FAction->setIcon(CommandIcon(QStringLiteral("edit-undo"), QStringLiteral("undo")));
    FAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    // The command stays disabled until Refresh or LogChanged finds an entry.
    FAction->setEnabled(false);
    connect(FAction, &QAction::triggered, this, &TUndoDeletionControl::Undo);

    FNotice->setObjectName(QStringLiteral("UndoDeletionNotice"));
    auto* layout = new QHBoxLayout(FNotice);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(FNoticeText);
    FNoticeButton->setText(QStringLiteral("Отменить"));
    FNoticeButton->setAutoRaise(true);
    FNoticeButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(FNoticeButton);
    connect(FNoticeButton, &QToolButton::clicked, this, &TUndoDeletionControl::Undo);
    // As a permanent widget, the notice is not covered by the status bar's temporary messages.
    window->statusBar()->addPermanentWidget(FNotice);
    FNotice->hide();
    // Each ShowNotice restarts this single-shot timer, so the hiding counts from the latest
    // notice.
    FHideNotice.setSingleShot(true);
    connect(&FHideNotice, &QTimer::timeout, FNotice, &QWidget::hide);

    connect(&FData, &TdmMain::DeletionLogChanged, this, &TUndoDeletionControl::LogChanged);
}

QString TUndoDeletionControl::ReadLast() {
    try {
        // A database error reads as "nothing to undo": the command is disabled and the entry mark
        // drops to 0, and the error does not reach the user.
        return TDeletionLog::Last(FData, TProgramKind::Window, &FNewestEntry);
    } catch (const EDatabaseError&) {
        FNewestEntry = 0;
        return QString();
    }
}

void TUndoDeletionControl::Refresh() {
    const QString last = ReadLast();
    FAction->setEnabled(!last.isEmpty());
    if (last.isEmpty()) FNotice->hide();
}

void TUndoDeletionControl::LogChanged() {
    // If entry 7 was seen and 8 is read now, the notice appears; an unchanged or lower number only
    // updates the command.
    const int seen = FNewestEntry;
    const QString last = ReadLast();
    FAction->setEnabled(!last.isEmpty());
    if (FNewestEntry > seen) ShowNotice(QStringLiteral("Удалено: %1 —").arg(last), true);
}

void TUndoDeletionControl::Undo() {
    const TUndoDeletion::TResult result = TUndoDeletion::Run(FData, TProgramKind::Window);
    // The command state follows the log after the attempt, whether it succeeded or not.
    Refresh();
    if (!result.Done) {
        FNotice->hide();
        FData.Prompt().Error(result.Error);
        return;
    }
    ShowNotice(QStringLiteral("Восстановлено: ") + result.Description, false);
    // Emitted after the notice, so listeners can reload what the restored rows affect.
    Q_EMIT Undone();
}

void TUndoDeletionControl::ShowNotice(const QString& text, bool withUndo) {
    FNoticeText->setText(text);
    FNoticeButton->setVisible(withUndo);
    FNotice->show();
    FHideNotice.start(kNoticeMs);
}
