#pragma once

#include "ui/widgets/FormBase.h"

class QPushButton;
class QSpinBox;
class QSplitter;
class TdmMain;
class TFrameListEvents;

// The calendar events window: events of type 2 above, of type 1 below. Mode 0 announces the
// events around today; mode 1 lists the events of a month range for editing.
class TFormListEvents : public TFormBase {
    Q_OBJECT
public:
    explicit TFormListEvents(TdmMain& data, QWidget* parent = nullptr);

    void SetWindowMode(int mode);
    int WindowMode() const { return FMode; }
    // Gives both lists the month range of the spin boxes and activates them ("Установить").
    void ApplyMonthRange();
    // Centres the window on its screen each time it is shown, whatever placement it had.
    void SetCentreOnScreen(bool centre) { FCentreOnScreen = centre; }

    QWidget* const PanelMonths;
    QSpinBox* const SpinMonthFrom;
    QSpinBox* const SpinMonthTo;
    QPushButton* const ButtonSet;
    QSplitter* const Splitter;
    QWidget* const PanelEvents1;
    QWidget* const PanelEvents2;
    TFrameListEvents* const FrameEvents1;
    TFrameListEvents* const FrameEvents2;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Puts the frame's centre on the screen's; before the window is framed, its frame is guessed.
    void Centre();

    TdmMain& FData;
    int FMode = 0;
    bool FCentreOnScreen = false;
    // Whether the centring has been checked with the real frame since the window was shown.
    bool FCentredFramed = false;
};

// Shows the events window modally in the mode (0 announcement, centred on the screen; 1 list).
void ShowEventsWindow(TdmMain& data, int mode, QWidget* parent);
