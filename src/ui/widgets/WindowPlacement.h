#pragma once

#include <QRect>
#include <QString>

class QWidget;

// Where a window stood, kept in the user's store under "Position/<name>": its state and its outer
// rectangle in the normal state.
class TWindowPlacement {
public:
    static void Save(QWidget* window, const QString& name);
    // Restores position (and size when withSize and the window can be resized) only when the stored
    // left edge lies right of 0; a window that stood on a monitor to the left opens where designed.
    // Returns whether a stored position was applied.
    static bool Restore(QWidget* window, bool withSize, const QString& name);
    // Puts the window's outer rectangle (frame included) at the given place and size. Before the
    // window manager has framed a new window its frame is unknown: the size is then set again
    // once the frame is known, so the window does not grow by its title bar at every start.
    static void SetOuterGeometry(QWidget* window, const QRect& outer);
};
