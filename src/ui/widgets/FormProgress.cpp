/*
 * A progress window that shows itself as soon as it is built. The owner sets the labels and bars
 * through the public members and calls Repaint after each change.
 */
#include "ui/widgets/FormProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFormProgress::TFormProgress(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      LabelProgress1(new QLabel(this)),
      LabelProgress2(new QLabel(this)),
      ProgressBar1(new QProgressBar(this)),
      ProgressBar2(new QProgressBar(this)) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* widget : {static_cast<QWidget*>(LabelProgress1), static_cast<QWidget*>(ProgressBar1),
                            static_cast<QWidget*>(LabelProgress2), static_cast<QWidget*>(ProgressBar2)})
        layout->addWidget(widget);
    for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    // 360 wide, and exactly as tall as its four rows need.
    resize(360, sizeHint().height());
    show();
    Repaint();
}

// Paint and timer events run, while clicks and keys are not handled here, so the user cannot act
// during the work.
void TFormProgress::Repaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
