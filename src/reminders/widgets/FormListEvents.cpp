/*
 * Builds the modal events window: a month-range bar above a vertical splitter, whose upper pane
 * lists events of type 2 and lower pane events of type 1, each through its own TFrameListEvents.
 * SetWindowMode switches both frames between announcement and list, and ApplyMonthRange then
 * activates them, so each frame loads once with its settings complete. Change events reaching the
 * window are handed to both frames. When asked to centre, the window centres itself when shown and
 * once more when the window system first reports its real frame; hideEvent re-arms that second
 * centring for the next showing.
 */
#include "reminders/widgets/FormListEvents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWindow>

#include "model/DmMain.h"
#include "reminders/widgets/FrameListEvents.h"
#include "storage/Clock.h"
#include "ui/widgets/ChangeEvent.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

// Both spin boxes start at today's month, so the first range applied is that month alone, for
// example 3 to 3 in March.
QSpinBox* NewMonthSpin(QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(1, 12);
    spin->setValue(DaysToDate(TClock::Today()).month());
    return spin;
}

// A panel filled by one list of the type.
TFrameListEvents* NewFrame(TdmMain& data, QWidget* panel, int type) {
    // The type is set before Init, and the frame then fills its panel with no margins.
    auto* frame = new TFrameListEvents(data, panel);
    frame->SetEventType(type);
    frame->Init();
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    return frame;
}

}  // namespace

TFormListEvents::TFormListEvents(TdmMain& data, QWidget* parent)
    : TFormBase(parent),
      PanelMonths(new QWidget(this)),
      SpinMonthFrom(NewMonthSpin(PanelMonths)),
      SpinMonthTo(NewMonthSpin(PanelMonths)),
      ButtonSet(new QPushButton(QStringLiteral("Установить"), PanelMonths)),
      Splitter(new QSplitter(Qt::Vertical, this)),
      PanelEvents1(new QWidget(Splitter)),
      PanelEvents2(new QWidget(Splitter)),
      FrameEvents1(NewFrame(data, PanelEvents1, 2)),
      FrameEvents2(NewFrame(data, PanelEvents2, 1)),
      FData(data) {
    resize(560, 460);
    auto* months = new QHBoxLayout(PanelMonths);
    months->addWidget(new QLabel(QStringLiteral("За месяц с"), PanelMonths));
    months->addWidget(SpinMonthFrom);
    months->addWidget(new QLabel(QStringLiteral("по"), PanelMonths));
    months->addWidget(SpinMonthTo);
    months->addWidget(ButtonSet);
    months->addStretch(1);
    // Kept off so that, in the dialog, the button does not become the default that Enter presses
    // once it has had the focus.
    ButtonSet->setAutoDefault(false);
    connect(ButtonSet, &QPushButton::clicked, this, &TFormListEvents::ApplyMonthRange);

    Splitter->setChildrenCollapsible(false);
    Splitter->setStretchFactor(0, 1);
    // With these factors the lower pane of type 1 takes twice the upper pane's share of any extra
    // height.
    Splitter->setStretchFactor(1, 2);
    Splitter->setSizes({140, 280});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelMonths);
    layout->addWidget(Splitter, 1);
    // Hidden until SetWindowMode chooses list mode (1), the only mode that uses the range.
    PanelMonths->hide();
}

void TFormListEvents::SetWindowMode(int mode) {
    FMode = mode;
    PanelMonths->setVisible(mode == 1);
    for (TFrameListEvents* frame : {FrameEvents1, FrameEvents2}) {
        // In announcement mode the frame is deactivated first, so the settings below are stored
        // without a reload each, and the activation in ApplyMonthRange loads it once with all of
        // them.
        if (mode == 0) {
            frame->SetActive(false);
            frame->SetDaysAhead(FData.Settings().DaysAhead());
            frame->SetWithYesterday(FData.Settings().EventYestoday);
        }
        frame->SetListMode(mode == 1);
    }
    // "Ближайшие события" in mode 0, "События" in mode 1, as the lower frame names its mode.
    setWindowTitle(FrameEvents2->GetCaption());
    ApplyMonthRange();
}

void TFormListEvents::ApplyMonthRange() {
    for (TFrameListEvents* frame : {FrameEvents1, FrameEvents2}) {
        frame->SetMonthRange(SpinMonthFrom->value(), SpinMonthTo->value());
        // An active frame was just reloaded by SetMonthRange; an inactive one ignored the range
        // and loads here through its activation, so either way each frame loads once.
        if (!frame->Active()) frame->SetActive(true);
    }
}

bool TFormListEvents::event(QEvent* event) {
    const bool handled = TFormBase::event(event);
    // The base class sees the event first; a change message is then marked handled whatever the
    // frames did with it.
    if (event->type() == TChangeEvent::EventType()) {
        const auto* change = static_cast<TChangeEvent*>(event);
        for (TFrameListEvents* frame : {FrameEvents1, FrameEvents2})
            frame->HandleMessage(change->Message, change->WParam, change->LParam);
        return true;
    }
    // The frame's size was only guessed while centring: once it is known, the window is centred
    // by it (a guess that was wrong would otherwise move the window at every start).
    if (FCentreOnScreen && !FCentredFramed && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) && windowHandle() &&
        !windowHandle()->frameMargins().isNull()) {
        FCentredFramed = true;
        Centre();
    }
    return handled;
}

void TFormListEvents::showEvent(QShowEvent* event) {
    TFormBase::showEvent(event);
    if (FCentreOnScreen) Centre();
}

void TFormListEvents::hideEvent(QHideEvent* event) {
    FCentredFramed = false;
    TFormBase::hideEvent(event);
}

void TFormListEvents::Centre() {
    const QRect area = screen()->availableGeometry();
    QRect outer = frameGeometry();
    // Without frame margins frameGeometry cannot be trusted, so the outer rectangle is taken from
    // the kept placement or from the inner geometry widened by a guessed frame.
    if (windowHandle() == nullptr || windowHandle()->frameMargins().isNull()) {
        // Not framed yet: the size restored is the outer one, else the frame is another window's.
        outer = KnownPlacement().isValid() ? KnownPlacement() : geometry().marginsAdded(TWindowPlacement::FrameGuess(this));
    }
    outer.moveCenter(area.center());
    // Nothing to do when the frame already stands at the centre, which is also how the second
    // centring ends when the guess was right.
    if (frameGeometry().topLeft() == outer.topLeft()) return;
    move(outer.topLeft());
    // The position is the frame's, also for a window the window manager frames only now.
    if (QWindow* handle = windowHandle()) handle->setFramePosition(outer.topLeft());
}

void ShowEventsWindow(TdmMain& data, int mode, QWidget* parent) {
    // The window lives on the stack; exec returns only after it is closed.
    TFormListEvents window(data, parent);
    window.SetWindowMode(mode);
    window.SetCentreOnScreen(mode == 0);
    window.exec();
}
