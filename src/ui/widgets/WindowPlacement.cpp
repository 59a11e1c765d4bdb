#include "ui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "storage/UserSettings.h"

namespace {

// The last frame the window manager gave a window of the program, for windows not yet framed.
QMargins gSeenFrame;

void NoteFrame(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle())
        if (!handle->frameMargins().isNull()) gSeenFrame = handle->frameMargins();
}

// What the window manager's frame adds to the window's size; nothing while it has no frame yet.
QSize FrameExtra(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins frame = handle->frameMargins();
        return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    }
    return window->frameGeometry().size() - window->geometry().size();
}

// Waits on a window that has no frame yet and gives it the wanted outer size once the window
// manager has framed it (it does so before the window first shows). A platform without frames
// never gives one: the wait then ends after a while. The native window is watched as soon as it
// exists: a window placed by its inner area is framed where it stands, with no move to tell of it.
class TFrameFit : public QObject {
public:
    TFrameFit(QWidget* window, QSize outer) : QObject(window), FWindow(window), FOuter(outer) {
        window->installEventFilter(this);
        WatchHandle();
        QTimer::singleShot(5000, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!FWindow) return false;
        if (watched == FWindow && (type == QEvent::Show || type == QEvent::WinIdChange)) WatchHandle();
        if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) {
            const QSize extra = FrameExtra(FWindow);
            if (!extra.isNull()) {
                NoteFrame(FWindow);
                FWindow->removeEventFilter(this);
                if (FHandle) FHandle->removeEventFilter(this);
                if (FWindow->windowState() == Qt::WindowNoState) FWindow->resize(FOuter - extra);
                deleteLater();
            }
        }
        return false;
    }

private:
    void WatchHandle() {
        QWindow* handle = FWindow ? FWindow->windowHandle() : nullptr;
        if (!handle || handle == FHandle) return;
        FHandle = handle;
        handle->installEventFilter(this);
    }

    QPointer<QWidget> FWindow;
    QPointer<QWindow> FHandle;
    QSize FOuter;
};

}  // namespace

void TWindowPlacement::SetOuterGeometry(QWidget* window, const QRect& outer) {
    const QSize extra = FrameExtra(window);
    // Until it is framed, the window takes the size the frame it will likely get leaves: given the
    // whole outer size, it would stand taller than it will, and one near the screen's edge would be
    // pushed away from the edge by the window manager.
    QMargins guess;
    if (extra.isNull()) guess = FrameGuess(window).isNull() ? gSeenFrame : FrameGuess(window);
    window->resize(outer.size() - extra - QSize(guess.left() + guess.right(), guess.top() + guess.bottom()));
    window->move(outer.topLeft());
    // The position is the frame's: the window manager is told so, or a frame it adds later would
    // push the window down and right by its title bar and border at every start.
    if (QWindow* handle = window->windowHandle()) handle->setFramePosition(outer.topLeft());
    if (extra.isNull()) new TFrameFit(window, outer.size());
}

QMargins TWindowPlacement::FrameGuess(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle())
        if (!handle->frameMargins().isNull()) return handle->frameMargins();
    // The program's other windows wear the same frame.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QWindow* handle = other->windowHandle();
        if (other != window && other->isVisible() && handle && !handle->frameMargins().isNull() &&
            !other->windowFlags().testFlag(Qt::FramelessWindowHint) && other->windowType() != Qt::Popup &&
            other->windowType() != Qt::ToolTip)
            return handle->frameMargins();
    }
    return {};
}

bool TWindowPlacement::OuterGeometryKnown(const QWidget* window, qint64 shownMs) {
    const QWindow* handle = window->windowHandle();
    if (!window->isVisible() || !handle || !handle->isExposed()) return false;
    const bool framed = !handle->frameMargins().isNull() || shownMs >= 1000 ||
                        QGuiApplication::platformName() != QLatin1String("xcb");
    const QSize least =
        window->minimumSizeHint().expandedTo(window->minimumSize()).expandedTo(QSize(2, 2));
    // The native window's frame: the widget's copy of the frame margins can be stale, even
    // impossible, right after the window manager framed the window.
    const QSize size = handle->frameGeometry().size();
    return framed && size.width() >= least.width() && size.height() >= least.height();
}

void TWindowPlacement::Save(QWidget* window, const QString& name) {
    Save(window, name, window->frameGeometry());
}

void TWindowPlacement::Save(QWidget* window, const QString& name, const QRect& outer) {
    NoteFrame(window);
    auto settings = OpenUserSettings();
    settings->beginGroup(QStringLiteral("Position/") + name);
    const Qt::WindowStates state = window->windowState();
    const int show = state.testFlag(Qt::WindowMaximized) ? 2 : state.testFlag(Qt::WindowMinimized) ? 1 : 0;
    settings->setValue(QStringLiteral("Show"), show);
    if (show == 0 && outer.isValid()) {
        settings->setValue(QStringLiteral("Left"), outer.left());
        settings->setValue(QStringLiteral("Top"), outer.top());
        settings->setValue(QStringLiteral("Right"), outer.left() + outer.width());
        settings->setValue(QStringLiteral("Bottom"), outer.top() + outer.height());
    }
}

bool TWindowPlacement::Restore(QWidget* window, bool withSize, const QString& name, QRect* outer) {
    auto settings = OpenUserSettings();
    settings->beginGroup(QStringLiteral("Position/") + name);
    if (settings->childKeys().isEmpty()) return false;
    const int left = settings->value(QStringLiteral("Left"), 0).toInt();
    const int top = settings->value(QStringLiteral("Top"), 0).toInt();
    const int right = settings->value(QStringLiteral("Right"), 0).toInt();
    const int bottom = settings->value(QStringLiteral("Bottom"), 0).toInt();
    if (left > 0) {
        // A layout that fixes the window's size does so when activated, which showing would do later.
        if (QLayout* layout = window->layout()) layout->activate();
        const bool sizeable = window->minimumSize() != window->maximumSize();
        // The stored rectangle includes the frame; the client keeps what the frame does not take.
        if (withSize && sizeable && right > left && bottom > top)
            SetOuterGeometry(window, QRect(left, top, right - left, bottom - top));
        else
            window->move(left, top);
        if (outer && right > left && bottom > top)
            *outer = QRect(left, top, right - left, bottom - top);
    }
    if (settings->value(QStringLiteral("Show"), 0).toInt() == 2) window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return left > 0;
}
