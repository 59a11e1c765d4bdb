#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

// Where a window stood, kept in the user's store under "Position/<name>": its state and its outer
// rectangle in the normal state.
class TWindowPlacement {
public:
    static void Save(QWidget* window, const QString& name);
    // Stores the state and the given outer rectangle; an invalid one leaves the stored one alone.
    static void Save(QWidget* window, const QString& name, const QRect& outer);
    // Restores position (and size when withSize and the window can be resized) only when the stored
    // left edge lies right of 0; a window that stood on a monitor to the left opens where designed.
    // Returns whether a stored position was applied, and then in outer the rectangle stored.
    static bool Restore(QWidget* window, bool withSize, const QString& name,
                        QRect* outer = nullptr);
    // Whether the window's outer rectangle can be trusted: it is on the screen and its frame is
    // known. Right after a window shows, the window manager may not have framed it yet: Qt then
    // gives the inner area, or even 1×1, as the outer one. A window manager that never frames
    // windows is taken at its word once the window has shown for a second.
    static bool OuterGeometryKnown(const QWidget* window, qint64 shownMs);
    // Puts the window's outer rectangle (frame included) at the given place and size. Before the
    // window manager has framed a new window its frame is unknown: the size is then set again
    // once the frame is known, so the window does not grow by its title bar at every start.
    static void SetOuterGeometry(QWidget* window, const QRect& outer);
    // The frame the window has, or, before it is framed, the frame of another window of the
    // program; none when no window has been framed yet.
    static QMargins FrameGuess(const QWidget* window);
};
