/*
 * Drives TFormDict, the editable grid over the JobPlace, KindJob and Importance tables, by key
 * presses. Each test compares three views of the data: Stored reads the table back with SQL, Shown
 * reads column 0 of the form's model, and TTestHome's Prompt records every error or question the
 * form raised. init seeds two rows per table, each test opens one form through Open, and cleanup
 * destroys the form before the home whose data it was built on. Type waits until the editor is
 * closed and the model has reloaded, so later checks see the stored rows.
 */
#include <QAction>
#include <QTableView>
#include <QtTest>

#include "lists/widgets/DictModel.h"
#include "lists/widgets/FormDict.h"
#include "storage/MyQuery.h"
#include "support/RefusingTrigger.h"
#include "support/TestHome.h"

namespace {

// One table's grid layout: its name column and the columns shown, as field and title.
struct TDictionary {
    QString Table;
    QString NameField;
    QList<TGridColumn> Columns;
};

// Any table other than JobPlace and KindJob gets the Importance layout.
TDictionary Dictionary(const QString& table) {
    if (table == "JobPlace") return {table, "NameJobPlace", {{"NameJobPlace", "Место"}}};
    if (table == "KindJob") return {table, "NameKindJob", {{"NameKindJob", "Вид дела"}}};
    return {table, "NameImportance", {{"NameImportance", "Приоритет"}, {"Weight", "Вес"}}};
}

}  // namespace

class TestFormDict : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void aRowAddedInTheGridIsStored_data();
    void aRowAddedInTheGridIsStored();
    void aCellEditedInPlaceIsStored_data();
    void aCellEditedInPlaceIsStored();
    void ctrlDDeletesTheCurrentRowWithoutAsking_data();
    void ctrlDDeletesTheCurrentRowWithoutAsking();
    void aRefusedWriteIsToldAndTheStoredRowsShowAgain();
    void escDropsTheHalfTypedRowThenClosesTheWindow();

private:
    // Replaces any earlier form, shows it and waits for it to become active, since key clicks go
    // to the focused widget. A window that never activates only warns.
    TFormDict& Open(const QString& table) {
        const TDictionary dictionary = Dictionary(table);
        TdmMain& data = FHome->Data();
        std::unique_ptr<TMyQuery> query = table == "JobPlace" ? data.OpenJobPlaces()
                                          : table == "KindJob" ? data.OpenKindJobs()
                                                               : data.OpenImportance();
        FForm = std::make_unique<TFormDict>(data);
        FForm->SetColumns(dictionary.Columns);
        FForm->SetQuery(std::move(query), false);
        FForm->show();
        FForm->activateWindow();
        if (!QTest::qWaitForWindowActive(FForm.get())) qWarning("window not active");
        FForm->Grid()->setFocus();
        return *FForm;
    }
    // The name column of every row, in database order. The table and field come only from
    // Dictionary.
    QStringList Stored(const QString& table) {
        const QString field = Dictionary(table).NameField;
        auto rows = FHome->Data().OpenSQL(QString("select %1 from %2 order by %1").arg(field, table));
        QStringList names;
        for (rows->First(); !rows->Eof(); rows->Next()) names << rows->AsString(field);
        return names;
    }
    // Column 0 of every model row, sorted so it can be compared with Stored.
    QStringList Shown() {
        QStringList names;
        for (int row = 0; row < FForm->Model()->rowCount(); ++row)
            names << FForm->Model()->index(row, 0).data().toString();
        names.sort();
        return names;
    }
    // The open cell editor, none when no cell is being edited.
    QWidget* Editor() {
        // The cell editor is the visible direct child of the grid's viewport.
        for (QWidget* child : FForm->Grid()->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) return child;
        return nullptr;
    }
    void Type(const QString& text, bool replace = false) {
        QWidget* editor = Editor();
        QVERIFY(editor);
        // Ctrl+A selects the old text, so the typed text replaces it.
        if (replace) QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        KeyText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid takes the editor's value in a posted call and shows the stored rows after it.
        QTRY_VERIFY(!Editor() && !FForm->Model()->ReloadPending());
    }
    // Typed text; QTest's key clicks know only ASCII.
    static void KeyText(QWidget* widget, const QString& text) {
        for (const QChar ch : text) {
            // Key_unknown with the character as its text makes the editor insert that character,
            // which also works for Cyrillic.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(widget, &release);
        }
    }

    std::unique_ptr<TTestHome> FHome;
    std::unique_ptr<TFormDict> FForm;
};

void TestFormDict::init() {
    FHome = std::make_unique<TTestHome>();
    TdmMain& data = FHome->Data();
    data.ExecSQL("insert into JobPlace (NameJobPlace) values ('Дом'), ('Офис')");
    data.ExecSQL("insert into KindJob (NameKindJob) values ('Встреча'), ('Звонок')");
    data.ExecSQL("insert into Importance (NameImportance, Weight) values ('Высокий', 3), ('Низкий', 1)");
}

void TestFormDict::cleanup() {
    // The form was built on FHome's data, so the form goes first.
    FForm.reset();
    FHome.reset();
}

void TestFormDict::aRowAddedInTheGridIsStored_data() {
    QTest::addColumn<QString>("table");
    QTest::newRow("places") << "JobPlace";
    QTest::newRow("categories") << "KindJob";
    QTest::newRow("priorities") << "Importance";
}

void TestFormDict::aRowAddedInTheGridIsStored() {
    QFETCH(QString, table);
    TFormDict& form = Open(table);
    QCOMPARE(form.windowTitle(), QString("Справочник"));
    // Two downward moves from the first of the two seeded rows step past the last row. This
    // appends a third row with its editor open.
    QTest::keyClick(form.Grid(), Qt::Key_Down);
    QTest::keyClick(form.Grid(), Qt::Key_Down);
    QCOMPARE(form.Model()->rowCount(), 3);
    Type("Дача");
    QVERIFY(Stored(table).contains("Дача"));
    QCOMPARE(Stored(table).size(), 3);
    QCOMPARE(Shown(), Stored(table));
    // After the reload the current cell sits on the new row.
    QCOMPARE(form.Grid()->currentIndex().data().toString(), QString("Дача"));
    QVERIFY(FHome->Prompt.Errors.isEmpty());
    QVERIFY(!FHome->Data().InTransaction());
}

void TestFormDict::aCellEditedInPlaceIsStored_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("check");
    QTest::newRow("place") << "JobPlace" << 0 << "Склад" << "select count(*) from JobPlace where NameJobPlace='Склад'";
    QTest::newRow("priority name") << "Importance" << 0 << "Срочный"
                                   << "select count(*) from Importance where NameImportance='Срочный' and Weight=3";
    QTest::newRow("priority weight") << "Importance" << 1 << "5"
                                     << "select count(*) from Importance where NameImportance='Высокий' and Weight=5";
}

void TestFormDict::aCellEditedInPlaceIsStored() {
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, check);
    TFormDict& form = Open(table);
    // F2 edits row 0. The checks expect that row to hold Высокий for Importance.
    form.Grid()->setCurrentIndex(form.Model()->index(0, column));
    QTest::keyClick(form.Grid(), Qt::Key_F2);
    Type(text, true);
    QCOMPARE(FHome->Data().SelectValue(check).toInt(), 1);
    // An edit changes a row in place and adds none.
    QCOMPARE(Stored(table).size(), 2);
    QCOMPARE(Shown(), Stored(table));
    QVERIFY(FHome->Prompt.Errors.isEmpty());
}

void TestFormDict::ctrlDDeletesTheCurrentRowWithoutAsking_data() {
    aRowAddedInTheGridIsStored_data();
}

void TestFormDict::ctrlDDeletesTheCurrentRowWithoutAsking() {
    QFETCH(QString, table);
    TFormDict& form = Open(table);
    QCOMPARE(form.ActionDelete()->text(), QString("Удалить"));
    // The action is on the grid, so Ctrl+D works while the grid has focus.
    QVERIFY(form.Grid()->actions().contains(form.ActionDelete()));
    const QString first = form.Model()->index(0, 0).data().toString();
    // The current row goes without a question, and the other seeded row stays.
    QTest::keyClick(form.Grid(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(!Stored(table).contains(first));
    QCOMPARE(Stored(table).size(), 1);
    QCOMPARE(Shown(), Stored(table));
    QVERIFY(FHome->Prompt.Questions.isEmpty());
    QVERIFY(FHome->Prompt.Errors.isEmpty());
}

void TestFormDict::aRefusedWriteIsToldAndTheStoredRowsShowAgain() {
    TdmMain& data = FHome->Data();
    // The triggers make every insert, update and delete on JobPlace fail, each with its own
    // message.
    AddRefusingTrigger(data, "NoNewPlace", "before insert", "JobPlace", "места не добавляются");
    AddRefusingTrigger(data, "NoPlaceChange", "before update", "JobPlace", "места не меняются");
    AddRefusingTrigger(data, "NoPlaceDelete", "before delete", "JobPlace", "места не удаляются");
    TFormDict& form = Open("JobPlace");
    const QStringList stored = Stored("JobPlace");

    // Insert, edit and delete are tried in this order, one refusal each, so Errors holds the
    // refusals in that order.
    QTest::keyClick(form.Grid(), Qt::Key_Insert);
    Type("Дача");
    form.Grid()->setCurrentIndex(form.Model()->index(0, 0));
    QTest::keyClick(form.Grid(), Qt::Key_F2);
    Type("Склад", true);
    QTest::keyClick(form.Grid(), Qt::Key_D, Qt::ControlModifier);

    QCOMPARE(FHome->Prompt.Errors.size(), 3);
    // The error prefix depends on whether the base is a server one.
    const QString failure = FHome->Data().IsServerBase() ? "Ошибка сервера базы" : "Ошибка базы данных";
    QVERIFY2(FHome->Prompt.Errors[0].startsWith(failure) && FHome->Prompt.Errors[0].contains("места не добавляются"),
             qPrintable(FHome->Prompt.Errors[0]));
    QVERIFY(FHome->Prompt.Errors[1].contains("места не меняются"));
    QVERIFY(FHome->Prompt.Errors[2].contains("места не удаляются"));
    QCOMPARE(Stored("JobPlace"), stored);
    QCOMPARE(Shown(), stored);
    // The refused insert leaves no row in insert state.
    QVERIFY(!form.Model()->Inserting());
    QVERIFY(!data.InTransaction());
}

void TestFormDict::escDropsTheHalfTypedRowThenClosesTheWindow() {
    TFormDict& form = Open("KindJob");
    QTest::keyClick(form.Grid(), Qt::Key_Insert);
    QVERIFY(Editor());
    KeyText(Editor(), "Обед");
    // Escape inside the editor drops only the half-typed row. processEvents lets the posted
    // handling finish before the rows are counted.
    QTest::keyClick(Editor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(form.Model()->rowCount(), 2);
    QVERIFY(form.isVisible());
    // A second Escape, now on the grid, closes the window.
    QTest::keyClick(form.Grid(), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    // Обед was never stored.
    QCOMPARE(Stored("KindJob").size(), 2);
}

QTEST_MAIN(TestFormDict)
#include "tst_formdict.moc"
