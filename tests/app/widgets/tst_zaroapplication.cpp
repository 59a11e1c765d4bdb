/*
 * Checks how the application object handles exceptions thrown from event handlers, and its Russian
 * texts on Qt's own buttons. A widget whose mouse press throws is clicked twice. The error
 * display, replaced in init by a collector, must receive the message once per click, and the
 * second click must still reach the widget. A custom main builds TZaroApplication, so the tests
 * run under it.
 */
#include <QtTest>

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <stdexcept>

#include "app/widgets/ZaroApplication.h"
#include "storage/DatabaseError.h"

namespace {

// A window whose click handler fails the way the given thrower says.
class TFailingWidget : public QWidget {
public:
    // Called on every press when set; the test sets it to throw.
    std::function<void()> Fail;
    int Clicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override {
        ++Clicks;
        if (Fail) Fail();
    }
};

}  // namespace

class TestZaroApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        FShown.clear();
        // ErrorDisplay is assigned through its return value, so every error the application would
        // show lands in FShown instead. It is cleared and reset before each test.
        TZaroApplication::ErrorDisplay() = [this](const QString& text) { FShown << text; };
    }
    void errorsInHandlersAreShownAndTheProgramGoesOn_data();
    void errorsInHandlersAreShownAndTheProgramGoesOn();
    void qtOwnTextsAreRussian();

private:
    QStringList FShown;
};

void TestZaroApplication::errorsInHandlersAreShownAndTheProgramGoesOn_data() {
    QTest::addColumn<bool>("database");
    QTest::addColumn<QString>("shown");
    QTest::newRow("database error") << true << EDatabaseError::FromEngine(10, QStringLiteral("disk I/O error")).Message();
    // Errors that are not database errors are expected with a fixed Russian prefix before their
    // what() text.
    QTest::newRow("any other error") << false << "Непредвиденная ошибка: boom";
}

void TestZaroApplication::errorsInHandlersAreShownAndTheProgramGoesOn() {
    QFETCH(bool, database);
    TFailingWidget widget;
    widget.Fail = [database] {
        if (database) throw EDatabaseError::FromEngine(10, QStringLiteral("disk I/O error"));
        throw std::runtime_error("boom");
    };
    widget.show();
    QTest::mouseClick(&widget, Qt::LeftButton);
    QTest::mouseClick(&widget, Qt::LeftButton);
    // Both presses arrived, so the first exception did not stop event handling.
    QCOMPARE(widget.Clicks, 2);
    QFETCH(QString, shown);
    QCOMPARE(FShown, (QStringList{shown, shown}));
}

void TestZaroApplication::qtOwnTextsAreRussian() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("ZARO"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The ampersand marks the mnemonic letter in Qt's button text.
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
}

int main(int argc, char** argv) {
    TZaroApplication app(argc, argv);
    TestZaroApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zaroapplication.moc"
