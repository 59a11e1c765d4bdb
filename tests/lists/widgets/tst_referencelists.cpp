/*
 * Tests the reference list frames for persons, customers and projects together with their editors
 * and lookups. Before each test, init makes a new home with two importances and two customers and
 * routes editors through ReferenceEditorHook. Lists are opened non-modally with OpenList, and
 * modal editors are answered by WhenModal blocks queued before the key that opens them. The tests
 * insert, edit and delete by key, then check that other open lists, editor lookups and joined
 * columns follow. cleanup closes every top-level window and processes events before dropping the
 * home.
 */
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include "../../editors/widgets/JobEditorTesting.h"
#include "editors/widgets/FormCustomer.h"
#include "editors/widgets/FormEditJob.h"
#include "editors/widgets/FormPerson.h"
#include "editors/widgets/ReferenceEditors.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FrameListCustomer.h"
#include "lists/widgets/FrameListPersons.h"
#include "lists/widgets/FrameListProject.h"
#include "lists/widgets/Grid.h"
#include "lists/widgets/ListWindows.h"
#include "model/Job.h"
#include "support/TestEngine.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

class TestReferenceLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup();
    void aNewPersonShowsInTheListAndBecomesCurrent();
    void editingFromTheListStoresAndEveryOpenListFollows();
    void deletingACustomerAsksNothingAndLeavesEveryListAndLookup();
    void aRefusedDeleteIsToldAndBroadcastsNothing();
    void titleClicksSortByTheColumn_data();
    void titleClicksSortByTheColumn();
    void linksToDeletedRecordsShowEmpty();

private:
    // Returns a QPointer so a list closed during a test reads as null; a list that is not shown
    // only gives a warning, not a failure.
    QPointer<TFormBaseList> OpenList(const TFrameFactory& factory) {
        QPointer<TFormBaseList> window;
        ShowListWindow(factory, nullptr, &window);
        if (!QTest::qWaitForWindowExposed(window.data())) qWarning("list not shown");
        return window;
    }
    // Reads the field from every loaded row in grid order; the cast assumes a reference list
    // frame.
    static QStringList Shown(TFormBaseList& list, const QString& field) {
        auto* frame = static_cast<TFrameListReference*>(list.Frame());
        QStringList values;
        for (int row = 0; row < frame->Grid()->RowCount(); ++row) values << frame->Grid()->Rows().Value(row, field).toString();
        return values;
    }
    TdmMain& Data() { return FHome->Data(); }

    std::unique_ptr<TTestHome> FHome;
    QList<QPointer<QWidget>> FWindows;
    int FLow = 0, FHigh = 0, FAlpha = 0, FBeta = 0;
};

void TestReferenceLists::init() {
    FHome = std::make_unique<TTestHome>();
    // Set before any editor can open, so inserts and edits started from lists use this hook.
    FHome->Prompt.Editor = ReferenceEditorHook();
    // Низкий has weight 1 and Высокий weight 10. Бета gets the low importance and the lower-case
    // "альфа" the high one, so name sorting can be checked without regard to case.
    FLow = AddImportance(Data(), "Низкий", 1);
    FHigh = AddImportance(Data(), "Высокий", 10);
    FBeta = AddCustomer(Data(), "Бета", FLow);
    FAlpha = AddCustomer(Data(), "альфа", FHigh);
}

void TestReferenceLists::cleanup() {
    // Closing then processing events lets windows with WA_DeleteOnClose go away while the home is
    // still alive.
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::processEvents();
    FHome.reset();
}

void TestReferenceLists::aNewPersonShowsInTheListAndBecomesCurrent() {
    AddPerson(Data(), "Яковлев", 0);
    QPointer<TFormBaseList> list = OpenList(FrameFactory<TFrameListPersons>(Data()));
    QCOMPARE(list->windowTitle(), QString("Список контактов"));
    auto* frame = static_cast<TFrameListPersons*>(list->Frame());
    bool captionNew = false;
    // Answers the person form that Insert opens. Choosing альфа as the customer gives the new row
    // альфа's importance, Высокий.
    WhenModal<TFormPerson>([&](TFormPerson& form) {
        captionNew = form.windowTitle() == "Новый потребитель";
        TypeText(form.EditName, "Борисов");
        Choose(form.LookupCustomer, FAlpha);
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    });
    frame->GetGrid()->setFocus();
    // After OK the list shows Борисов before Яковлев, with the new row current.
    QTest::keyClick(frame->GetGrid(), Qt::Key_Insert);
    QVERIFY(captionNew);
    QCOMPARE(Shown(*list, "NamePerson"), QStringList({"Борисов", "Яковлев"}));
    QCOMPARE(frame->Grid()->CurrentValue("NamePerson").toString(), QString("Борисов"));
    QCOMPARE(frame->Grid()->CurrentValue("NameImportance").toString(), QString("Высокий"));
    QVERIFY(frame->GetCurrentId() > 0);
}

void TestReferenceLists::editingFromTheListStoresAndEveryOpenListFollows() {
    QPointer<TFormBaseList> first = OpenList(FrameFactory<TFrameListCustomer>(Data()));
    QPointer<TFormBaseList> second = OpenList(FrameFactory<TFrameListCustomer>(Data()));
    // The first list is made active so that F2 edits in it and not in the second.
    first->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(first.data()));
    first->LocateId(FBeta);
    WhenModal<TFormCustomer>([](TFormCustomer& form) {
        form.EditName->setText("Гамма");
        QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    });
    first->Frame()->GetGrid()->setFocus();
    QTest::keyClick(first->Frame()->GetGrid(), Qt::Key_F2);
    QCOMPARE(Data().SelectValue("select NameCustomer from Customer where IDCustomer=?", {FBeta}).toString(), QString("Гамма"));
    // The second list was not touched, yet it shows the new name in sorted order.
    QCOMPARE(Shown(*second, "NameCustomer"), QStringList({"альфа", "Гамма"}));
    QCOMPARE(first->GetCurrentId(), FBeta);
}

void TestReferenceLists::deletingACustomerAsksNothingAndLeavesEveryListAndLookup() {
    InstallReferenceEditors(Data(), FHome->Prompt.Editor);
    QPointer<TFormBaseList> list = OpenList(FrameFactory<TFrameListCustomer>(Data()));
    QPointer<TFormBaseList> other = OpenList(FrameFactory<TFrameListCustomer>(Data()));
    AddProject(Data(), "Склад", FAlpha, 0);
    QPointer<TFormBaseList> projects = OpenList(FrameFactory<TFrameListProject>(Data()));
    QCOMPARE(Shown(*projects, "NameCustomer"), QStringList({"альфа"}));
    TJob job(Data());
    // The job editor and person form stay open beside the lists, so the deletion can be checked
    // against their customer lookups.
    auto* editor = new TFormEditJob(Data());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->SetEditObject(&job);
    editor->show();
    TPerson person(Data());
    auto* personForm = new TFormPerson(Data());
    personForm->setAttribute(Qt::WA_DeleteOnClose);
    personForm->SetEditObject(&person);
    personForm->show();
    // Before the delete, альфа is one of the job editor's customer choices.
    QVERIFY(editor->DBLookupComboboxEhCustomer->Combo->findData(FAlpha) >= 0);

    list->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(list.data()));
    list->LocateId(FAlpha);
    list->Frame()->GetGrid()->setFocus();
    QTest::keyClick(list->Frame()->GetGrid(), Qt::Key_Delete);

    // The Delete key removed the row without asking any question.
    QVERIFY(FHome->Prompt.Questions.isEmpty());
    QCOMPARE(Data().SelectValue("select count(*) from Customer where IDCustomer=?", {FAlpha}).toInt(), 0);
    QCOMPARE(Shown(*list, "NameCustomer"), QStringList({"Бета"}));
    QCOMPARE(Shown(*other, "NameCustomer"), QStringList({"Бета"}));
    QCOMPARE(editor->DBLookupComboboxEhCustomer->Combo->findData(FAlpha), -1);
    QCOMPARE(personForm->LookupCustomer->Combo->findData(FAlpha), -1);
    // The project row stays, but its customer name is now empty.
    QCOMPARE(Shown(*projects, "NameCustomer"), QStringList({""}));
    personForm->SetModified(false);
    editor->SetModified(false);
}

void TestReferenceLists::aRefusedDeleteIsToldAndBroadcastsNothing() {
    SKIP_ON_SERVER("a read-only base is a file the user may not write; on a server it is the login's rights");
    QPointer<TFormBaseList> list = OpenList(FrameFactory<TFrameListCustomer>(Data()));
    int broadcasts = 0;
    // Reopening read-only makes the delete fail.
    QVERIFY(FHome->ReopenReadOnly());
    // Counts change events reaching the list window; it returns false so the events are still
    // handled normally.
    struct TCounter : QObject {
        int* Count;
        explicit TCounter(int* count) : Count(count) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == TChangeEvent::EventType()) ++*Count;
            return false;
        }
    } counter(&broadcasts);
    list->installEventFilter(&counter);
    list->Frame()->Refresh();
    list->LocateId(FBeta);
    // Calls the delete action directly instead of sending the Delete key.
    static_cast<TFrameListReference*>(list->Frame())->ActionDeleteExecute();
    // Exactly one error is reported, nothing is broadcast, and both customers remain.
    QCOMPARE(FHome->Prompt.Errors.size(), 1);
    QCOMPARE(broadcasts, 0);
    QCOMPARE(Shown(*list, "NameCustomer"), QStringList({"альфа", "Бета"}));
}

void TestReferenceLists::titleClicksSortByTheColumn_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("names");
    // Бета has the low priority, альфа the high one; names sort without regard to case.
    QTest::newRow("no marker: by name") << "" << 0 << QStringList({"альфа", "Бета"});
    QTest::newRow("name descending") << "NameCustomer" << 2 << QStringList({"Бета", "альфа"});
    QTest::newRow("priority ascending: by weight") << "NameImportance" << 1 << QStringList({"Бета", "альфа"});
    QTest::newRow("priority descending: by weight") << "NameImportance" << 2 << QStringList({"альфа", "Бета"});
}

void TestReferenceLists::titleClicksSortByTheColumn() {
    QFETCH(QString, field);
    QFETCH(int, clicks);
    QFETCH(QStringList, names);
    // Weights against the order of the priorities' names, so that sorting by the name would differ.
    Data().ExecSQL("update Importance set NameImportance='Я низкий' where IDImportance=?", {FLow});
    QPointer<TFormBaseList> list = OpenList(FrameFactory<TFrameListCustomer>(Data()));
    auto* frame = static_cast<TFrameListCustomer*>(list->Frame());
    if (clicks > 0) {
        QHeaderView* header = frame->Grid()->View()->header();
        // The field's column in the loaded rows is used as the header section, which requires both
        // to use the same order.
        const int column = frame->Grid()->Rows().ColumnIndex(field);
        const QPoint title(header->sectionViewportPosition(column) + 5, header->height() / 2);
        // Each click lands 5 pixels inside the section. After the rename, Высокий sorts before "Я
        // низкий" by name, but weight puts Бета (1) before альфа (10).
        for (int i = 0; i < clicks; ++i) QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    }
    QCOMPARE(Shown(*list, "NameCustomer"), names);
}

void TestReferenceLists::linksToDeletedRecordsShowEmpty() {
    const int person = AddPerson(Data(), "Петров", FBeta, FLow);
    AddProject(Data(), "Склад", FAlpha, person, FHigh);
    // Rows are deleted directly by SQL, so nothing is broadcast, and the project keeps links to a
    // customer and an importance that no longer exist.
    Data().ExecSQL("delete from Customer where IDCustomer=?", {FAlpha});
    Data().ExecSQL("delete from Importance where IDImportance=?", {FHigh});
    QPointer<TFormBaseList> list = OpenList(FrameFactory<TFrameListProject>(Data()));
    QCOMPARE(Shown(*list, "NameProject"), QStringList({"Склад"}));
    // The project still appears, with the missing customer and importance shown empty and the
    // person kept.
    QCOMPARE(Shown(*list, "NameCustomer"), QStringList({""}));
    QCOMPARE(Shown(*list, "NameImportance"), QStringList({""}));
    QCOMPARE(Shown(*list, "NamePerson"), QStringList({"Петров"}));
}

QTEST_MAIN(TestReferenceLists)
#include "tst_referencelists.moc"
