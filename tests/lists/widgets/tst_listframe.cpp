/*
 * Tests the list dialog behind TCustomFrameList, using TFrameTestCustomer: a frame over the
 * Customer table with only a filter field and a grid. Before each test, init creates a new home
 * and three customers. ChooseFromList and ShowListWindow called without a reference block in a
 * modal loop, so their checks are queued with OnDialog. OnDialog runs inside the loop and rejects
 * the dialog afterwards if it is still open. The other tests open the window non-modally and drive
 * it directly: browsing and editing, reloading on a broadcast, Ctrl+F, and header clicks that set
 * the sort marker and rebuild the order clause.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/widgets/ChangeEvent.h"
#include "lists/SortClause.h"
#include "lists/widgets/CustomFrameList.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/ListWindows.h"
#include "storage/ChangeMessages.h"
#include "storage/TimeHelpers.h"
#include "support/TestHome.h"

// A customer list reduced to a filter field and a grid, enough to drive the list dialog.
class TFrameTestCustomer : public TCustomFrameList {
    Q_OBJECT
public:
    // Filter and Grid are created as children of the frame. RowChosen calls ChooseCurrent, and
    // SortMarkerChanged reloads through Refresh, so a header click re-queries with the new order.
    TFrameTestCustomer(TdmMain& data, QWidget* parent)
        : TCustomFrameList(parent), FData(data), Filter(new QLineEdit(this)), Grid(new TGrid(this)) {
        Grid->SetColumns({{.Field = "IDCustomer", .Visible = false},
                          {.Field = "NameCustomer", .Title = "Заказчик", .Width = 200},
                          {.Field = "PhoneCustomer", .Title = "Телефон", .Width = 120}});
        Grid->SetKeyField("IDCustomer");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Filter);
        layout->addWidget(Grid);
        connect(Grid, &TGrid::RowChosen, this, &TFrameTestCustomer::ChooseCurrent);
        connect(Grid, &TGrid::SortMarkerChanged, this, &TFrameTestCustomer::Refresh);
    }

    void LocateId(int id) override { Grid->LocateId(id); }
    int GetCurrentId() override { return Grid->CurrentId(); }
    QString GetFilterText() override { return Filter->text(); }
    void SetFilterText(const QString& text) override { Filter->setText(text); }
    QWidget* GetGrid() override { return Grid->View(); }
    QString GetCaption() override { return FMode == lmChoose ? "Выбрать Заказчика" : "Список заказчиков"; }
    void HandleMessage(int message, long long, long long) override {
        // Only WM_CUSTOMER_CHANGED causes a reload; both id arguments are ignored.
        if (message == WM_CUSTOMER_CHANGED) Refresh();
    }
    // Records the id instead of opening an editor, so tests can count how many edits were asked
    // for.
    void EditCurrent() override { Edited << GetCurrentId(); }
    // "**" is the text Refresh reads as no filter.
    void Init() override { Filter->setText("**"); }
    // Loads counts reloads for chooserWithTextFiltersOnEnter. Any filter text other than exactly
    // "**" is turned into a like pattern and bound as a parameter, with backslash as the escape
    // character.
    void Refresh() override {
        ++Loads;
        QString sql = "select IDCustomer, NameCustomer, PhoneCustomer from Customer ";
        QVariantList params;
        if (Filter->text() != "**") {
            sql += "where NameCustomer like ? escape '\\' ";
            params << FilterToLikePattern(Filter->text());
        }
        // The order clause is kept in Order for the tests. With no marker it comes out as "order
        // by  NameCustomer collate RUSSIAN, PhoneCustomer", and a NameImportance marker sorts by
        // Weight.
        Order = BuildSortClause(Grid->SortMarker(), {"NameCustomer", "PhoneCustomer"}, {{"NameImportance", "Weight"}});
        Grid->Load(*FData.OpenSQL(sql + Order, params), true);
    }
    QLineEdit* GetFilterControl() override { return Filter; }

    TdmMain& FData;
    QLineEdit* Filter;
    TGrid* Grid;
    QList<int> Edited;
    int Loads = 0;
    QString Order;
};

// A double click on the current row. Qt Test's double click reaches an item view only after a click.
static void DoubleClickCurrent(QTreeView* view) {
    // Clicks the centre of the current cell, so both clicks hit the current row.
    const QPoint point = view->visualRect(view->currentIndex()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
}

class TestListFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { FHome.reset(); }
    void chooser_data();
    void chooser();
    void chooserWithTextFiltersOnEnter();
    void browsingNeverShowsSelect();
    void broadcastReloadsFrameInDialog();
    void ctrlFGoesToFilter();
    void titleClickSetsSortMarker();

private:
    TFrameFactory Factory() { return FrameFactory<TFrameTestCustomer>(FHome->Data()); }
    int AddCustomer(const QString& name, const QString& phone = QString()) {
        FHome->Data().ExecSQL("insert into Customer (NameCustomer, PhoneCustomer) values (?, ?)", {name, phone});
        return FHome->Data().SelectValue("select max(IDCustomer) from Customer").toInt();
    }
    // Runs the check on the modal list dialog once it is open.
    static void OnDialog(std::function<void(TFormBaseList&)> check) {
        // A zero-delay timer runs the check only after the caller's modal loop has started, when
        // activeModalWidget is the list dialog. Rejecting the dialog if it is still open lets the
        // blocking call return.
        QTimer::singleShot(0, [check] {
            auto* dialog = qobject_cast<TFormBaseList*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            check(*dialog);
            if (dialog->isVisible()) dialog->done(QDialog::Rejected);
        });
    }
    // The static_cast holds for every dialog built from Factory(), whose frames are always
    // TFrameTestCustomer.
    static TFrameTestCustomer& FrameOf(TFormBaseList& dialog) { return *static_cast<TFrameTestCustomer*>(dialog.Frame()); }

    std::unique_ptr<TTestHome> FHome;
    QList<int> FIds;  // Вектор, Альфа, Бета: the list shows Альфа, Бета, Вектор
};

void TestListFrame::init() {
    FHome = std::make_unique<TTestHome>();
    // In a new home these inserts receive ids 1, 2 and 3 in this order, which chooser_data relies
    // on.
    FIds = {AddCustomer("Вектор", "3"), AddCustomer("Альфа", "1"), AddCustomer("Бета", "2")};
}

// Columns are the id passed to ChooseFromList, how the dialog is left, the id current when it
// opens, and the id returned. An unknown id 99 opens on the first row by name, Альфа with id 2.
// Esc returns 0, and the Select button with no start id returns 2.
void TestListFrame::chooser_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("chosen");
    // Ids are 1 Вектор, 2 Альфа, 3 Бета.
    QTest::newRow("unknown id opens on the first row, Esc") << 99 << "esc" << 2 << 0;
    QTest::newRow("no id, button") << 0 << "button" << 2 << 2;
    QTest::newRow("known id, button") << 1 << "button" << 1 << 1;
    QTest::newRow("known id, Enter in the grid") << 3 << "enter" << 3 << 3;
    QTest::newRow("known id, double click") << 3 << "dblclick" << 3 << 3;
    QTest::newRow("known id, Esc") << 3 << "esc" << 3 << 0;
}

void TestListFrame::chooser() {
    QFETCH(int, start);
    QFETCH(QString, how);
    QFETCH(int, current);
    QFETCH(int, chosen);
    OnDialog([&](TFormBaseList& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Выбрать Заказчика"));
        QVERIFY(dialog.ButtonSelect()->isVisible());
        QCOMPARE(dialog.GetCurrentId(), current);
        QCOMPARE(dialog.focusWidget(), dialog.Frame()->GetGrid());
        auto* view = FrameOf(dialog).Grid->View();
        if (how == "esc") QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == "button") QTest::mouseClick(dialog.ButtonSelect(), Qt::LeftButton);
        else if (how == "enter") QTest::keyClick(view, Qt::Key_Return);
        else DoubleClickCurrent(view);
        QVERIFY(!dialog.isVisible());
    });
    // Blocks until the queued check closes the dialog, then compares the returned id.
    QCOMPARE(ChooseFromList(start, Factory(), nullptr), chosen);
}

void TestListFrame::chooserWithTextFiltersOnEnter() {
    OnDialog([&](TFormBaseList& dialog) {
        TFrameTestCustomer& frame = FrameOf(dialog);
        // The "ет" passed in is shown as "*ет*" with focus on the filter, but the grid still holds
        // all three rows.
        QCOMPARE(frame.Filter->text(), QString("*ет*"));
        QCOMPARE(dialog.focusWidget(), frame.Filter);
        QCOMPARE(frame.Grid->RowCount(), 3);
        const int loads = frame.Loads;
        // Return in the filter reloads exactly once and keeps the dialog open. Only Бета contains
        // "ет", so one row remains. The call returns 0 because OnDialog rejects the dialog.
        QTest::keyClick(frame.Filter, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(frame.Loads, loads + 1);
        QCOMPARE(frame.Grid->RowCount(), 1);
        QCOMPARE(frame.Grid->CurrentValue("NameCustomer").toString(), QString("Бета"));
    });
    QCOMPARE(ChooseFromList(0, Factory(), nullptr, "ет"), 0);
}

void TestListFrame::browsingNeverShowsSelect() {
    OnDialog([](TFormBaseList& dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Список заказчиков"));
        QVERIFY(!dialog.PanelBottom()->isVisible());
    });
    // Without a reference pointer the list is modal, since OnDialog finds it as the active modal
    // widget, and the call returns nullptr.
    QCOMPARE(ShowListWindow(Factory(), nullptr), nullptr);

    QPointer<TFormBaseList> reference;
    // With a reference pointer the window stays open and is returned at once.
    TFormBaseList* dialog = ShowListWindow(Factory(), nullptr, &reference);
    QCOMPARE(reference.data(), dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->ButtonSelect()->isVisible());
    TFrameTestCustomer& frame = FrameOf(*dialog);
    frame.Grid->LocateId(FIds[0]);
    auto* view = frame.Grid->View();
    DoubleClickCurrent(view);
    QTest::keyClick(view, Qt::Key_Enter);
    // In browse mode a double click and Enter both reach EditCurrent, so the same id is recorded
    // twice and the window stays open.
    QCOMPARE(frame.Edited, (QList<int>{FIds[0], FIds[0]}));
    QVERIFY(dialog->isVisible());
    dialog->close();
    // Closing schedules deletion; flushing deferred deletes lets the QPointer be checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(reference.isNull());
}

void TestListFrame::broadcastReloadsFrameInDialog() {
    QPointer<TFormBaseList> reference;
    TFormBaseList* dialog = ShowListWindow(Factory(), nullptr, &reference);
    TFrameTestCustomer& frame = FrameOf(*dialog);
    frame.Grid->LocateId(FIds[2]);
    const int id = AddCustomer("Аист");
    // The row count is checked straight after the broadcast, so the reload happens during
    // delivery. The current row stays on the id located before it.
    TChangeEvent::Broadcast(WM_CUSTOMER_CHANGED, id, 0);
    QCOMPARE(frame.Grid->RowCount(), 4);
    QCOMPARE(frame.GetCurrentId(), FIds[2]);
    delete dialog;
}

void TestListFrame::ctrlFGoesToFilter() {
    QPointer<TFormBaseList> reference;
    TFormBaseList* dialog = ShowListWindow(Factory(), nullptr, &reference);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(QApplication::focusWidget(), dialog->Frame()->GetGrid());
    // Because this frame has a filter control, Ctrl+F moves focus to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), FrameOf(*dialog).Filter);
    delete dialog;
}

void TestListFrame::titleClickSetsSortMarker() {
    QPointer<TFormBaseList> reference;
    TFormBaseList* dialog = ShowListWindow(Factory(), nullptr, &reference);
    TFrameTestCustomer& frame = FrameOf(*dialog);
    QCOMPARE(frame.Order, QString("order by  NameCustomer collate RUSSIAN, PhoneCustomer"));
    QHeaderView* header = frame.Grid->View()->header();
    // Clicks 10 pixels inside the section at half the header height.
    auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    };
    // A first click on a column sorts ascending, a second click on it sorts descending, and a new
    // column starts ascending again. Phones are 1 for Альфа, 2 for Бета and 3 for Вектор, so both
    // columns put Альфа first ascending and Вектор first descending.
    const struct {
        int column;
        TSortMarker marker;
        const char* order;
        const char* first;
    } steps[] = {
        {1, {"NameCustomer", TSortOrder::Ascending}, "order by NameCustomer collate RUSSIAN , PhoneCustomer", "Альфа"},
        {1, {"NameCustomer", TSortOrder::Descending}, "order by NameCustomer collate RUSSIAN DESC, PhoneCustomer", "Вектор"},
        {2, {"PhoneCustomer", TSortOrder::Ascending}, "order by PhoneCustomer , NameCustomer collate RUSSIAN", "Альфа"},
        {2, {"PhoneCustomer", TSortOrder::Descending}, "order by PhoneCustomer DESC, NameCustomer collate RUSSIAN", "Вектор"},
    };
    for (const auto& step : steps) {
        click(step.column);
        QCOMPARE(frame.Grid->SortMarker(), step.marker);
        QCOMPARE(frame.Order, QString(step.order));
        QCOMPARE(frame.Grid->Rows().Value(0, "NameCustomer").toString(), QString(step.first));
    }
    // After the last step the header's indicator is on the phone column.
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), 2);
    delete dialog;
}

QTEST_MAIN(TestListFrame)
#include "tst_listframe.moc"
