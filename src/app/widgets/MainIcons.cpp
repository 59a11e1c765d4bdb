#include "app/widgets/MainIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <initializer_list>

namespace {

// Drawn here rather than left to an icon engine plugin, which a bare desktop may lack. Menus and
// tool bars need the small sizes only; drawing them all for every command takes a few ms.
QIcon Render(const QString& name, std::initializer_list<int> sizes) {
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (int size : sizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon BundledIcon(const QString& name) { return Render(name, {16, 22, 24, 32, 48}); }

// The window manager and the About window show the program's picture larger.
QIcon ProgramIcon() { return Render(QStringLiteral("zaro"), {16, 22, 24, 32, 48, 64, 128}); }

QIcon CommandIcon(const QString& themeName, const QString& bundledName) {
    if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
    return BundledIcon(bundledName);
}
