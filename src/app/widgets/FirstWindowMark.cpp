/*
 * Installs an application-wide filter, only when ZARO_MARK_FIRST_WINDOW is set. The first expose
 * of a window that is exposed removes the filter and queues the mark. The line is therefore
 * written once, and the object then deletes itself.
 */
#include "app/widgets/FirstWindowMark.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <cstdio>

void TFirstWindowMark::InstallIfAsked() {
    if (!qEnvironmentVariableIsSet("ZARO_MARK_FIRST_WINDOW")) return;
    QCoreApplication::instance()->installEventFilter(new TFirstWindowMark(QCoreApplication::instance()));
}

bool TFirstWindowMark::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued: a widget paints while its expose is handled, after this filter.
        QMetaObject::invokeMethod(
            this,
            [this] {
                std::fputs("first window\n", stderr);
                std::fflush(stderr);
                deleteLater();
            },
            Qt::QueuedConnection);
    }
    // Never consumes the event, so the window is still exposed and painted as usual.
    return false;
}
