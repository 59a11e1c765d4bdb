#include "app/widgets/MainIcons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon BundledIcon(const QString& name) {
    // Drawn here rather than left to an icon engine plugin, which a bare desktop may lack.
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ProgramIcon() { return BundledIcon(QStringLiteral("zaro")); }

QIcon CommandIcon(const QString& themeName, const QString& bundledName) {
    if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
    return BundledIcon(bundledName);
}
