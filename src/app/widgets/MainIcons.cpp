#include "app/widgets/MainIcons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace {

// Draws a built-in picture at the size asked for, when it is first shown. Done here rather than
// left to the SVG icon engine plugin, which a bare desktop may lack; drawing every size of every
// command up front would cost the start-up several milliseconds.
class TSvgIconEngine : public QIconEngine {
public:
    explicit TSvgIconEngine(const QString& path) : FPath(path) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QString key =
            QStringLiteral("zaro-icon:%1:%2x%3:%4").arg(FPath).arg(size.width()).arg(size.height()).arg(int(mode));
        QPixmap drawn;
        if (QPixmapCache::find(key, &drawn)) return drawn;
        drawn = QPixmap(size);
        drawn.fill(Qt::transparent);
        QSvgRenderer renderer(FPath);
        QPainter painter(&drawn);
        renderer.render(&painter);
        painter.end();
        // Disabled and selected commands look as the style shows any other picture so.
        if (mode != QIcon::Normal && qApp && QApplication::style()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        QPixmapCache::insert(key, drawn);
        return drawn;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The window manager takes the program's picture in the sizes offered here.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
    }
    QIconEngine* clone() const override { return new TSvgIconEngine(FPath); }
    QString key() const override { return QStringLiteral("TSvgIconEngine"); }
    bool isNull() override { return !QFile::exists(FPath); }

private:
    QString FPath;
};

}  // namespace

QIcon BundledIcon(const QString& name) { return QIcon(new TSvgIconEngine(QStringLiteral(":/icons/%1.svg").arg(name))); }

QIcon ProgramIcon() { return BundledIcon(QStringLiteral("zaro")); }

QIcon CommandIcon(const QString& themeName, const QString& bundledName) {
    if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
    return BundledIcon(bundledName);
}
