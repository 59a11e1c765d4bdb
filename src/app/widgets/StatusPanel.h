#pragma once

#include <QLabel>

// A panel of the main window's status bar: as wide as designed, or as its text needs, while the
// window has room; in a narrow window it gives way and shortens its text with "…" (the whole text
// then shows as its tool tip), so neighbouring panels never run into each other.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusPanel(int designedWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the text shows shortened.
    bool IsElided() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TextArea() const;

    int FDesignedWidth;
};
