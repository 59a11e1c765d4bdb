#pragma once

#include <QLineEdit>

// A line whose whole text is selected when it takes the focus, by a click as by Tab, so that what
// is typed next replaces it wherever the click put the cursor. A click into the line that already
// has the focus places the cursor as usual.
class TSelectingLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool FSelectOnPress = false;
};
