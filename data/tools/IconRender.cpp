// Build step: draws the program's picture into the hicolor theme's PNG sizes from the very SVG the
// window and the tray icon draw, in the same way, so that the menu shows the same picture.
//
//   zaro-iconrender PICTURE.svg FOLDER NAME SIZE...   writes FOLDER/SIZExSIZE/apps/NAME.png
#include <cstdio>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "zaro-iconrender PICTURE.svg FOLDER NAME SIZE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zaro-iconrender: %s is no SVG picture\n", argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString sub = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(sub) || !image.save(folder.filePath(sub + QLatin1Char('/') + name + QStringLiteral(".png")))) {
            std::fprintf(stderr, "zaro-iconrender: cannot write %s\n", qPrintable(folder.filePath(sub)));
            return 1;
        }
    }
    return 0;
}
