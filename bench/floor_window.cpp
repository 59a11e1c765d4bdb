// The floor of the window's start: a bare Qt Widgets program showing one label. With
// ZARO_MARK_FIRST_WINDOW set it writes "first window" to standard error once the label's window is
// shown and painted, as zaro-gui does.
#include <QApplication>
#include <QLabel>
#include <QWindow>
#include <cstdio>

namespace {

class TMark : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [] { std::fputs("first window\n", stderr), std::fflush(stderr); }, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TMark mark;
    if (qEnvironmentVariableIsSet("ZARO_MARK_FIRST_WINDOW")) app.installEventFilter(&mark);
    QLabel label(QStringLiteral("ZARO"));
    label.show();
    return app.exec();
}
