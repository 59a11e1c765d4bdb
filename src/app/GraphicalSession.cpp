/*
 * Decides from the environment, before Qt starts, whether the window has a display or a
 * display-free Qt platform, and words the message shown otherwise.
 */
#include "app/GraphicalSession.h"

#include <QStringList>

bool HasGraphicalSession() {
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM").trimmed();
    if (platforms.isEmpty()) return x11 || wayland;
    // Several platforms may be listed to be tried in turn ("wayland;xcb"), each with options after ':'.
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        // With only DISPLAY set, "wayland;xcb" skips wayland and succeeds on xcb; any other named
        // platform, such as "offscreen", needs no display.
        if (name == QLatin1String("xcb")) {
            if (x11) return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (wayland) return true;
        } else if (!name.isEmpty()) {
            return true;
        }
    }
    // Every listed platform lacked its display.
    return false;
}

QString NoGraphicalSessionMessage() {
    return QStringLiteral(
        "Окну программы нужен графический сеанс, а дисплея нет (не заданы DISPLAY и WAYLAND_DISPLAY).\n"
        "Без окна работают команды: zaro --help.\n");
}
