// The icons the menu and the launcher show are the very picture of the window and the tray icon.
#include <QImage>
#include <QtTest>

#include "app/widgets/MainIcons.h"

class TestProgramIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void themeIconsAreTheWindowsPicture_data();
    void themeIconsAreTheWindowsPicture();
};

void TestProgramIcon::themeIconsAreTheWindowsPicture_data() {
    QTest::addColumn<int>("size");
    // One row per size. Each size needs an installed PNG of exactly that size, or the row fails at
    // the null check below.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestProgramIcon::themeIconsAreTheWindowsPicture() {
    QFETCH(int, size);
    const QString path = QStringLiteral(ZARO_ICON_DIR "/%1x%1/apps/ru.zaro_organizer.ZARO.png").arg(size);
    QImage installed(path);
    // The path goes into the failure message, so a missing file names itself.
    QVERIFY2(!installed.isNull(), qPrintable(path));
    QCOMPARE(installed.size(), QSize(size, size));
    // The program icon's pixmap and the installed image are both brought to ARGB32, so QCOMPARE
    // sees one format on each side.
    const QImage shown = ProgramIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(installed.convertToFormat(QImage::Format_ARGB32), shown);
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
