/*
 * Checks the grid widget and its model directly, without any list frame. The tests cover how cells
 * render each DisplayFormat, what the footers show for sums, counts and fixed text, how key and
 * parent fields build a tree, where the current row lands after a reload, how visible columns
 * share the grid's width, and what a model reports once its rows have been destroyed. Data comes
 * from SQL run on a test home, mostly through LoadValues, which turns a list of values into rows
 * of a single column V.
 */
#include <QHeaderView>
#include <QTreeView>
#include <QtTest>
#include <cstring>
#include <new>

#include "lists/widgets/Grid.h"
#include "lists/widgets/GridModel.h"
#include "storage/TimeHelpers.h"
#include "support/TestHome.h"

// Registering the type lets TGridColumn serve as a data column type in footers_data.
Q_DECLARE_METATYPE(TGridColumn)

class TestGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cells_data();
    void cells();
    void footers_data();
    void footers();
    void tree();
    void reloadKeepsPosition();
    void fitsColumnsToItsWidth_data();
    void fitsColumnsToItsWidth();
    void rowsGoneBeforeTheModelLeaveItEmpty();
};

void TestGrid::cells_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    const double hour = 1.0 / 24;
    // With a leading star the value is a duration. Hours run past 24, and zero, null and negative
    // values show nothing.
    QTest::newRow("duration 0 is empty") << "*HH:MM" << QVariant(0.0) << "";
    QTest::newRow("duration null is empty") << "*HH:MM" << QVariant() << "";
    QTest::newRow("duration negative is empty") << "*hh:mm" << QVariant(-hour) << "";
    QTest::newRow("duration") << "*HH:MM" << QVariant(1.5 * hour) << "01:30";
    QTest::newRow("duration past a day") << "*HH:MM" << QVariant(37.25 * hour) << "37:15";
    // Without the star it is a clock time, which wraps at a day (25 h gives 01:00) and shows 00:00
    // for zero.
    QTest::newRow("clock wraps") << "HH:MM" << QVariant(25 * hour) << "01:00";
    QTest::newRow("clock 0") << "HH:MM" << QVariant(0.0) << "00:00";
    QTest::newRow("date") << "dd.MM.yy" << QVariant(EncodeDate(2026, 3, 7)) << "07.03.26";
    QTest::newRow("date 0 is empty") << "dd.MM.yy" << QVariant(0.0) << "";
    QTest::newRow("fixed") << "00.00" << QVariant(150.0) << "150.00";
    QTest::newRow("fixed null is empty") << "00.00" << QVariant() << "";
    QTest::newRow("text") << "" << QVariant("Звонок") << "Звонок";
}

// A grid over one column "V" whose rows hold the values.
static void LoadValues(TdmMain& data, TGrid& grid, const QVariantList& values) {
    // The base select returns no rows but fixes the column names id and V. For example, two values
    // give "… where 0 union all select 1, ? union all select 2, ?", and an empty list gives no
    // rows.
    QString sql = "select * from (select 0 as id, 0 as V) where 0";
    for (int i = 0; i < values.size(); ++i) sql += QString(" union all select %1, ?").arg(i + 1);
    grid.Load(*data.OpenSQL(sql, values));
}

void TestGrid::cells() {
    QFETCH(QString, format);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    TTestHome home;
    TGrid grid;
    grid.SetColumns({{.Field = "V", .DisplayFormat = format}});
    LoadValues(home.Data(), grid, {value});
    QCOMPARE(grid.View()->model()->index(0, 0).data().toString(), text);
}

void TestGrid::footers_data() {
    QTest::addColumn<TGridColumn>("column");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("footer");
    const double hour = 1.0 / 24;
    const TGridColumn duration{.Field = "V", .DisplayFormat = "*HH:MM", .Footer = TFooterKind::Sum};
    // An empty duration sum still shows 00:00, unlike an empty cell.
    QTest::newRow("empty duration sum") << duration << QVariantList{} << "00:00";
    QTest::newRow("zero duration sum") << duration << QVariantList{0.0, QVariant()} << "00:00";
    // 20 h + 5.5 h = 25.5 h, which shows as 25:30.
    QTest::newRow("duration sum past a day") << duration << QVariantList{20 * hour, 5.5 * hour} << "25:30";
    QTest::newRow("row count") << TGridColumn{.Field = "V", .Footer = TFooterKind::Count} << QVariantList{1, 2, 3}
                               << "3";
    QTest::newRow("fixed text") << TGridColumn{.Field = "V", .Footer = TFooterKind::Text, .FooterText = "100"}
                                << QVariantList{1} << "100";
    QTest::newRow("number sum") << TGridColumn{.Field = "V", .DisplayFormat = "0.00", .Footer = TFooterKind::Sum}
                                << QVariantList{1.5, 2} << "3.50";
    QTest::newRow("no footer") << TGridColumn{.Field = "V"} << QVariantList{1} << "";
}

void TestGrid::footers() {
    QFETCH(TGridColumn, column);
    QFETCH(QVariantList, values);
    QFETCH(QString, footer);
    TTestHome home;
    TGrid grid;
    grid.SetColumns({column});
    LoadValues(home.Data(), grid, values);
    QCOMPARE(grid.FooterText(0), footer);
}

void TestGrid::tree() {
    TTestHome home;
    TGrid grid;
    grid.SetColumns({{.Field = "Name"}});
    grid.SetKeyField("id");
    grid.SetParentField("idparent");
    // 2 hangs under 1, 3 under 2; 4 names a missing parent and is shown at the top.
    grid.Load(*home.Data().OpenSQL("select 1 as id, 0 as idparent, 'a' as Name union all select 2, 1, 'b' "
                                   "union all select 3, 2, 'c' union all select 4, 9, 'd'"));
    QAbstractItemModel* model = grid.View()->model();
    // The two top rows are a and d.
    QCOMPARE(model->rowCount(), 2);
    const QModelIndex a = model->index(0, 0);
    QCOMPARE(model->rowCount(a), 1);
    const QModelIndex c = model->index(0, 0, model->index(0, 0, a));
    QCOMPARE(c.data().toString(), QString("c"));
    QCOMPARE(model->parent(c).data().toString(), QString("b"));
    // Locating id 3 reaches c two levels down and makes it current.
    QVERIFY(grid.LocateId(3));
    QCOMPARE(grid.View()->currentIndex(), c);
}

void TestGrid::reloadKeepsPosition() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL("create table T (id integer primary key, V text)");
    data.ExecSQL("insert into T values (1, 'a'), (2, 'b'), (3, 'c'), (4, 'd')");
    TGrid grid;
    grid.SetColumns({{.Field = "V"}});
    grid.SetKeyField("id");
    // The cases run in turn on the same table. In step 2, row 2 (index 1) goes and index 1 now
    // holds id 3. In step 3, id 4 was at index 2, but only id 1 is left, so the last row is taken.
    const struct {
        int current;
        const char* change;
        int expected;
    } cases[] = {
        {3, "update T set V='cc' where id=3", 3},     // same id
        {2, "delete from T where id=2", 3},           // gone: same row number
        {4, "delete from T where id in (3, 4)", 1},   // gone and past the end: last row
    };
    grid.Load(*data.OpenSQL("select * from T order by id"));
    for (const auto& step : cases) {
        grid.LocateId(step.current);
        data.ExecSQL(step.change);
        // Passing true keeps the position across the reload.
        grid.Load(*data.OpenSQL("select * from T order by id"), true);
        QCOMPARE(grid.CurrentId(), step.expected);
    }
}

void TestGrid::fitsColumnsToItsWidth_data() {
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<bool>("thirdShown");
    QTest::newRow("wider than designed") << 600 << false;
    QTest::newRow("narrower than the minimum") << 150 << false;
    QTest::newRow("a column shown again takes its share") << 600 << true;
}

void TestGrid::fitsColumnsToItsWidth() {
    TGrid grid;
    // The designed widths are 50, 100 and 50 (hidden) plus a 10 px check column, and SetFitWidth
    // sets the minimum total to 300.
    grid.SetColumns({{.Field = "A", .Width = 50},
                     {.Field = "B", .Width = 100},
                     {.Field = "C", .Width = 50, .Visible = false},
                     {.Field = "Check", .Width = 10, .CheckBox = true}});
    grid.SetFitWidth(300);
    QFETCH(int, gridWidth);
    grid.resize(gridWidth, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QFETCH(bool, thirdShown);
    if (thirdShown) grid.SetColumnVisible("C", true);
    const QHeaderView* header = grid.View()->header();
    const int a = header->sectionSize(0), b = header->sectionSize(1);
    const int c = thirdShown ? header->sectionSize(2) : 0;
    // All of the width (never less than the minimum), shared as designed: B twice A, C as A, and
    // the narrow check column no wider than its share.
    QCOMPARE(a + b + c + header->sectionSize(3), std::max(grid.View()->viewport()->width(), 300));
    QCOMPARE(header->length(), std::max(grid.View()->viewport()->width(), 300));
    // One pixel of slack allows for integer rounding when the width is shared.
    QVERIFY(qAbs(b - 2 * a) <= 1);
    if (thirdShown) QVERIFY(qAbs(c - a) <= 1);
}

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"

void TestGrid::rowsGoneBeforeTheModelLeaveItEmpty() {
    // A grid's rows go before its model and view, which a closing window may still paint. Here the
    // rows live in storage of their own, scribbled over once they are gone, so that any later
    // reading of them fails at once instead of finding their old bytes.
    alignas(TGridRows) unsigned char storage[sizeof(TGridRows)];
    auto* rows = new (storage) TGridRows;
    rows->SetColumns({{.Field = "A", .Title = "Первая"}, {.Field = "B", .Title = "Вторая|строка"}});
    TGridModel model(*rows);
    // The reset lets the view pick up the two columns.
    model.BeginReset();
    model.EndReset();
    QTreeView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.header()->count(), 2);
    // A "|" in a title becomes a line break.
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Вторая\nстрока"));

    rows->~TGridRows();
    std::memset(storage, 0x11, sizeof storage);
    // Painted again, the header asks the model for the titles of the sections it knows.
    view.header()->viewport()->repaint();
    view.viewport()->repaint();
    // With the rows destroyed, the model reports no columns, no rows and no header data, and the
    // header drops its sections.
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(view.header()->count(), 0);
    QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
}
