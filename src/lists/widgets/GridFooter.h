#pragma once

#include <QWidget>
#include <functional>

class QTreeView;

// The footer row under a grid: one text per column, kept in line with the header's sections.
class TGridFooter : public QWidget {
    Q_OBJECT
public:
    TGridFooter(QTreeView* view, std::function<QString(int column)> text, std::function<int(int column)> alignment,
                QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QTreeView* View() const { return FView; }
    QString Text(int column) const { return FText ? FText(column) : QString(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTreeView* FView;
    std::function<QString(int)> FText;
    std::function<int(int)> FAlignment;
};
