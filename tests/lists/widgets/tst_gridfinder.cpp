/*
 * Tests keyboard search in a TGrid, both by typing into the grid and through its find dialog.
 * Before each test, init builds a new test home and a grid loaded with six fixed rows from an
 * inline SQL union. The grid is shown with focus on its first row, "Архив". Typing tests send
 * synthetic key events to the view, then check the current row and the text the finder keeps.
 * Dialog tests open the finder's dialog with Ctrl+F or F3 and press its controls. The last test
 * opens a real customer list window instead of the bare grid, and cleanup destroys the grid before
 * the home its data came from.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QtTest>

#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FormFindInGrid.h"
#include "lists/widgets/FrameListCustomer.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/GridFinder.h"
#include "lists/widgets/GridModel.h"
#include "lists/widgets/ListWindows.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

// Registers TTextMatch with the meta-type system so that addColumn and QFETCH in
// findDialogGoesFromRowToRow can carry it in data rows.
Q_DECLARE_METATYPE(TTextMatch)

// Searching a list grid from the keyboard: typing in the grid and the find dialog.
class TestGridFinder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test creates a grid or list window.
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void typingMovesToARowThatAgrees_data();
    void typingMovesToARowThatAgrees();
    void typingSearchesTheCurrentColumn();
    void aMovementKeyStartsTheTypingAnew();
    void findDialogGoesFromRowToRow_data();
    void findDialogGoesFromRowToRow();
    void findDialogTellsWhenNothingAgrees();
    void f3FindsAgain();
    void ctrlFInAListWithoutFilterOpensTheFindDialog();

private:
    // Reads the Name field of the grid's current row, so every assertion about where a search
    // landed goes through this one place.
    QString CurrentName() const { return FGrid->CurrentValue("Name").toString(); }
    // Returns whatever dialog the finder holds after Ctrl+F; callers check it for null before
    // using it.
    TFormFindInGrid* OpenDialog() {
        QTest::keyClick(FGrid->View(), Qt::Key_F, Qt::ControlModifier);
        return FGrid->Finder()->Dialog();
    }

    // Owns the data the grid loads from, so cleanup resets it only after FGrid.
    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TGrid> FGrid;
};

namespace {

// A key press with its text, as the keyboard gives Cyrillic letters.
void TypeText(QWidget* widget, const QString& text) {
    // Each character goes as a press and release with key code 0 and only the text set, so the
    // view has to act on the event's text rather than on a known key.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace

void TestGridFinder::init() {
    FHome = std::make_unique<TTestHome>();
    FGrid = std::make_unique<TGrid>();
    // The id column is hidden, so Name is column 1 and Place is column 2. These indexes are what
    // SearchColumn reports and what the dialog's column combo stores as item data. The "|" in the
    // Place title appears in the dialog as a space.
    FGrid->SetColumns({{.Field = "id", .Visible = false},
                       {.Field = "Name", .Title = "Название", .Width = 200},
                       {.Field = "Place", .Title = "Место|проведения", .Width = 120}});
    FGrid->SetKeyField("id");
    // Банк and банкет differ only in case, Ёлка and Отчёт contain ё, and "Звонок в банк" contains
    // "банк" only in the middle. The data rows below depend on each of these.
    FGrid->Load(*FHome->Data().OpenSQL(
        "select 1 as id, 'Архив' as Name, 'Офис' as Place union all select 2, 'Банк', 'Город' "
        "union all select 3, 'банкет', 'Ресторан' union all select 4, 'Ёлка', 'Двор' "
        "union all select 5, 'Отчёт', 'Офис' union all select 6, 'Звонок в банк', 'Банк'"));
    FGrid->resize(500, 300);
    FGrid->show();
    // Waits until the grid is on screen, so key events reach a laid-out view and visualRect gives
    // real positions.
    QVERIFY(QTest::qWaitForWindowExposed(FGrid.get()));
    FGrid->View()->setFocus();
    // Every test starts from this row.
    QCOMPARE(CurrentName(), QString("Архив"));
}

void TestGridFinder::cleanup() {
    FGrid.reset();
    FHome.reset();
}

// Columns are the letters typed, the Name expected to be current afterwards, and the text the
// finder keeps. For "бб", the first б moves to Банк. Repeating the same letter moves on to the
// next row starting with б, which is банкет, and the kept text stays "б".
void TestGridFinder::typingMovesToARowThatAgrees_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a first letter") << "б" << "Банк" << "б";
    QTest::newRow("more letters") << "банке" << "банкет" << "банке";
    QTest::newRow("capitals") << "БАНКЕ" << "банкет" << "БАНКЕ";
    // е and ё count as the same letter in both directions.
    QTest::newRow("е for ё") << "ел" << "Ёлка" << "ел";
    QTest::newRow("ё for е") << "отчё" << "Отчёт" << "отчё";
    // No Name starts with "в банк", so the match is found inside the text instead.
    QTest::newRow("inside the text when no row starts so") << "в банк" << "Звонок в банк" << "в банк";
    QTest::newRow("the same letter again goes on") << "бб" << "банкет" << "б";
    // No row agrees with "бщ", so щ is dropped and the current row stays Банк.
    QTest::newRow("a letter no row agrees with is dropped") << "бщ" << "Банк" << "б";
    QTest::newRow("the current row kept while it agrees") << "арх" << "Архив" << "арх";
}

void TestGridFinder::typingMovesToARowThatAgrees() {
    QFETCH(QString, typed);
    QFETCH(QString, current);
    QFETCH(QString, kept);
    TypeText(FGrid->View(), typed);
    QCOMPARE(CurrentName(), current);
    QCOMPARE(FGrid->Finder()->TypedText(), kept);
    // Backspace takes the last letter back.
    QTest::keyClick(FGrid->View(), Qt::Key_Backspace);
    // For "б", chopped(1) leaves empty text, so Backspace can clear the whole typed text.
    QCOMPARE(FGrid->Finder()->TypedText(), kept.chopped(1));
}

void TestGridFinder::typingSearchesTheCurrentColumn() {
    // A click into the place column makes it the one searched.
    QTreeView* view = FGrid->View();
    auto* model = static_cast<TGridModel*>(view->model());
    // IndexOfRow(0, 2) is the first row in the Place column; clicking its centre makes Place the
    // current column.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->IndexOfRow(0, 2)).center());
    QCOMPARE(FGrid->Finder()->SearchColumn(), 2);
    // Among the Place values only row 6's "Банк" starts with "ба", so the Name shown becomes
    // "Звонок в банк".
    TypeText(view, "ба");
    QCOMPARE(CurrentName(), QString("Звонок в банк"));
    // The search changes the row but keeps the current column.
    QCOMPARE(view->currentIndex().column(), 2);
}

void TestGridFinder::aMovementKeyStartsTheTypingAnew() {
    TypeText(FGrid->View(), "б");
    QCOMPARE(CurrentName(), QString("Банк"));
    // Down moves from row 2 to row 3, and the following assertion shows that it also clears the
    // typed text.
    QTest::keyClick(FGrid->View(), Qt::Key_Down);
    QCOMPARE(CurrentName(), QString("банкет"));
    QCOMPARE(FGrid->Finder()->TypedText(), QString());
    // "а" alone: round the list from the current row to the first that starts so.
    TypeText(FGrid->View(), "а");
    QCOMPARE(CurrentName(), QString("Архив"));
}

// rows lists the current Name after each find; the first find uses Return in the text field and
// the rest use the Find button. For example, searching down for the part "БАНК" from Архив visits
// rows 2, 3 and 6, then wraps to row 2. Searching up from row 1 wraps at once to row 6.
void TestGridFinder::findDialogGoesFromRowToRow_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<TTextMatch>("match");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a part, down, round the list")
        << "БАНК" << 1 << TTextMatch::Part << false << QStringList{"Банк", "банкет", "Звонок в банк", "Банк"};
    QTest::newRow("a part, up") << "банк" << 1 << TTextMatch::Part << true
                                << QStringList{"Звонок в банк", "банкет", "Банк", "Звонок в банк"};
    QTest::newRow("the start") << "банк" << 1 << TTextMatch::Start << false
                               << QStringList{"Банк", "банкет", "Банк"};
    QTest::newRow("the whole field") << "банк" << 1 << TTextMatch::Whole << false << QStringList{"Банк", "Банк"};
    // Place equals "офис" in rows 1 and 5. The first find goes to row 5, so the search begins
    // after the current row, Архив, and then wraps back to it.
    QTest::newRow("another column") << "офис" << 2 << TTextMatch::Whole << false
                                    << QStringList{"Отчёт", "Архив", "Отчёт"};
    QTest::newRow("ё in the text") << "елка" << 1 << TTextMatch::Whole << false << QStringList{"Ёлка"};
}

void TestGridFinder::findDialogGoesFromRowToRow() {
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(TTextMatch, match);
    QFETCH(bool, up);
    QFETCH(QStringList, rows);
    TFormFindInGrid* dialog = OpenDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->windowTitle(), QString("Найти"));
    QCOMPARE(dialog->ButtonFind->text(), QString("Найти далее"));
    // The columns a person sees, the searched one chosen.
    QCOMPARE(dialog->ComboColumn->count(), 2);
    QCOMPARE(dialog->ComboColumn->itemText(1), QString("Место проведения"));
    QCOMPARE(dialog->ComboColumn->currentText(), QString("Название"));
    // Waits for focus to reach the text field after the dialog appears.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->EditText);
    TypeText(dialog->EditText, text);
    // Selects by item data, which holds the grid column index, instead of by position in the list.
    dialog->ComboColumn->setCurrentIndex(dialog->ComboColumn->findData(column));
    // Uses the enum value as the combo index, which requires the combo items to follow
    // TTextMatch's order.
    dialog->ComboMatch->setCurrentIndex(int(match));
    QTest::mouseClick(up ? dialog->RadioUp : dialog->RadioDown, Qt::LeftButton);
    QStringList seen;
    for (int press = 0; press < rows.size(); ++press) {
        if (press == 0)
            QTest::keyClick(dialog->EditText, Qt::Key_Return);
        else
            QTest::mouseClick(dialog->ButtonFind, Qt::LeftButton);
        seen << CurrentName();
    }
    QCOMPARE(seen, rows);
    // Successful finds leave the result label empty and keep the dialog open for the next press.
    QCOMPARE(dialog->LabelResult->text(), QString());
    QVERIFY(dialog->isVisible());
}

void TestGridFinder::findDialogTellsWhenNothingAgrees() {
    // Row index 2 counts from zero, so this makes банкет current, which the check after the failed
    // search relies on.
    FGrid->SetCurrentRow(2);
    TFormFindInGrid* dialog = OpenDialog();
    QVERIFY(dialog);
    // Pressing Find with empty text shows a prompt in the label instead of searching.
    QTest::mouseClick(dialog->ButtonFind, Qt::LeftButton);
    QCOMPARE(dialog->LabelResult->text(), QString("Введите текст для поиска."));
    TypeText(dialog->EditText, "Почта");
    QTest::mouseClick(dialog->ButtonFind, Qt::LeftButton);
    QCOMPARE(dialog->LabelResult->text(), QString("Текст «Почта» не найден."));
    // A search that finds nothing leaves the current row where it was.
    QCOMPARE(CurrentName(), QString("банкет"));
    QTest::mouseClick(dialog->ButtonClose, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

void TestGridFinder::f3FindsAgain() {
    // With nothing looked for yet, F3 asks what to look for.
    QTest::keyClick(FGrid->View(), Qt::Key_F3);
    TFormFindInGrid* dialog = FGrid->Finder()->Dialog();
    QVERIFY(dialog && dialog->isVisible());
    TypeText(dialog->EditText, "офис");
    // Index 1 is the Place column, the same item the dialog test reads as "Место проведения".
    dialog->ComboColumn->setCurrentIndex(1);
    QTest::mouseClick(dialog->ButtonFind, Qt::LeftButton);
    QCOMPARE(CurrentName(), QString("Отчёт"));
    QTest::mouseClick(dialog->ButtonClose, Qt::LeftButton);
    // Focus goes back to the view so the next F3 presses reach the grid and not the closed dialog.
    FGrid->View()->setFocus();
    // F3 repeats the last search forward from Отчёт and wraps to Архив. Shift+F3 then searches
    // backward.
    QTest::keyClick(FGrid->View(), Qt::Key_F3);
    QCOMPARE(CurrentName(), QString("Архив"));
    QTest::keyClick(FGrid->View(), Qt::Key_F3);
    QCOMPARE(CurrentName(), QString("Отчёт"));
    QTest::keyClick(FGrid->View(), Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(CurrentName(), QString("Архив"));
}

void TestGridFinder::ctrlFInAListWithoutFilterOpensTheFindDialog() {
    // One name contains ё, so searching for "василек" also checks е/ё equality through a real list
    // frame.
    InsertRow(FHome->Data(), "Customer", {{"NameCustomer", "Ромашка"}});
    InsertRow(FHome->Data(), "Customer", {{"NameCustomer", "Василёк"}});
    QPointer<TFormBaseList> list;
    ShowListWindow(FrameFactory<TFrameListCustomer>(FHome->Data()), nullptr, &list);
    QVERIFY(list);
    QVERIFY(QTest::qWaitForWindowActive(list.data()));
    // This frame has no filter field, and the test expects Ctrl+F to open the find dialog instead.
    QVERIFY(!list->Frame()->GetFilterControl());
    // The grid is whichever widget holds focus once the window is active.
    QWidget* grid = QApplication::focusWidget();
    QVERIFY(grid);
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    // The dialog is found among the list window's children.
    auto* dialog = list->findChild<TFormFindInGrid*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    TypeText(dialog->EditText, "василек");
    QTest::keyClick(dialog->EditText, Qt::Key_Return);
    // The list's current id must equal the database id of Василёк.
    QCOMPARE(list->GetCurrentId(),
             FHome->Data().SelectValue("select IDCustomer from Customer where NameCustomer='Василёк'").toInt());
    list->close();
}

QTEST_MAIN(TestGridFinder)
#include "tst_gridfinder.moc"
