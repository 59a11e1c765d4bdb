/*
 * A dialog window that hosts a list frame made by the given factory, either to browse records or
 * to choose one with the Select button. Calls on the window pass on to the frame, and change
 * events sent to the window reach the frame's HandleMessage. Choosing a row in choose mode closes
 * the window as accepted.
 */
#include "lists/widgets/FormBaseList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "ui/widgets/ChangeEvent.h"
#include "lists/widgets/CustomFrameList.h"

TFormBaseList::TFormBaseList(const TFrameFactory& frameFactory, QWidget* owner) : TFormBase(owner) {
    resize(656, 358);
    FFrame = frameFactory(this);
    FFrame->Init();
    FPanelBottom = new QWidget(this);
    FPanelBottom->setFixedHeight(41);
    FBitBtnSelect = new QPushButton(QStringLiteral("Выбрать"), FPanelBottom);
    FBitBtnSelect->setAutoDefault(false);
    auto* buttons = new QHBoxLayout(FPanelBottom);
    buttons->addStretch();
    buttons->addWidget(FBitBtnSelect);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FFrame);
    layout->addWidget(FPanelBottom);
    connect(FBitBtnSelect, &QPushButton::clicked, this, &TFormBaseList::SelectAndClose);
    // The frame's choose action and the Select button both end in SelectAndClose.
    FFrame->SetOnSelect([this] { SelectAndClose(); });
    FFilterControl = FFrame->GetFilterControl();
    // Without a filter field, Ctrl+F reaches the grid, which opens its find dialog.
    if (FFilterControl) {
        auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
        connect(find, &QShortcut::activated, this, [this] { FFilterControl->setFocus(); });
    }
    // The window starts in browse mode with the Select panel hidden; SetListMode switches both.
    FMode = TCustomFrameList::lmBrowse;
    FPanelBottom->hide();
    FFrame->Refresh();
}

void TFormBaseList::LocateId(int id) { FFrame->LocateId(id); }

int TFormBaseList::GetCurrentId() { return FFrame->GetCurrentId(); }

void TFormBaseList::SetListMode(int mode) {
    FMode = mode;
    FFrame->SetMode(mode);
    setWindowTitle(FFrame->GetCaption());
    FPanelBottom->setVisible(mode == TCustomFrameList::lmChoose);
}

void TFormBaseList::SetFilterText(const QString& text) { FFrame->SetFilterText(text); }

void TFormBaseList::SelectAndClose() {
    FCloseResult = QDialog::Accepted;
    // If TryClose does not close the window, the result goes back to Rejected.
    if (!TryClose()) FCloseResult = QDialog::Rejected;
}

bool TFormBaseList::event(QEvent* event) {
    // The base sees every event first; a change event is then passed to the frame and always
    // reported as handled.
    const bool handled = TFormBase::event(event);
    if (event->type() == TChangeEvent::EventType()) {
        const auto* change = static_cast<TChangeEvent*>(event);
        FFrame->HandleMessage(change->Message, change->WParam, change->LParam);
        return true;
    }
    return handled;
}

void TFormBaseList::showEvent(QShowEvent* event) {
    TFormBase::showEvent(event);
    // Focus goes to the filter field only when it exists and its text holds more than '*'; e.g.
    // "**" puts the focus on the grid.
    if (QString(FFrame->GetFilterText()).remove(QLatin1Char('*')).isEmpty() || !FFilterControl)
        FFrame->GetGrid()->setFocus();
    else
        FFilterControl->setFocus();
}

void TFormBaseList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* grid = FFrame->GetGrid();
        QWidget* focus = focusWidget();
        // Enter outside the grid, such as in the filter field, reloads the list; the key is
        // accepted either way and never reaches the base.
        if (!(focus && (focus == grid || grid->isAncestorOf(focus)))) FFrame->Refresh();
        event->accept();
        return;
    }
    TFormBase::keyPressEvent(event);
}
