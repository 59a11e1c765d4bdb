/*
 * Qt Test cases for the customer, person and project editors and for the lookup fields in the job
 * editor. initTestCase installs TChangeEvent once for the whole run. init gives each test a fresh
 * TTestHome holding two importance rows weighted 1 and 10, a customer without a priority and a
 * customer rated high, and cleanup releases the home. Show binds a record to a form, shows the
 * form and waits for it to become active. Several tests end with SetModified(false), which clears
 * the modified flag before the form is destroyed at the end of its scope.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "editors/widgets/FormCustomer.h"
#include "editors/widgets/FormEditJob.h"
#include "editors/widgets/FormPerson.h"
#include "editors/widgets/FormProject.h"
#include "JobEditorTesting.h"
#include "editors/widgets/ReferenceEditors.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FrameListReference.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "support/TestHome.h"
#include "ui/widgets/ChangeEvent.h"

namespace {

// Only warns if the window never becomes active, so the caller's checks decide the test.
template <class TForm>
void Show(TForm& form, TCustomObject& record) {
    form.SetEditObject(&record);
    form.show();
    if (!QTest::qWaitForWindowActive(&form)) qWarning("editor not active");
}

}  // namespace

class TestReferenceEditors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TChangeEvent::Install(); }
    void init();
    void cleanup() { FHome.reset(); }
    void aCustomersPriorityReplacesThePersonsPriority_data();
    void aCustomersPriorityReplacesThePersonsPriority();
    void projectTakesTheLinksOfItsPersonAndCustomer_data();
    void projectTakesTheLinksOfItsPersonAndCustomer();
    void aSavedRecordIsStoredAndBroadcast_data();
    void aSavedRecordIsStoredAndBroadcast();
    void aRefusedSaveKeepsTheDialogOpenAndModified();
    void theMinusButtonsClearTheLinks();
    void jobEditorChoosesThroughTheLists_data();
    void jobEditorChoosesThroughTheLists();

private:
    TdmMain& Data() { return FHome->Data(); }

    std::unique_ptr<TTestHome> FHome;
    // FLow and FHigh are the ids of the importance rows weighted 1 and 10. FPlain and FRated are
    // the ids of the customer without a priority and the customer linked to FHigh.
    int FLow = 0, FHigh = 0, FPlain = 0, FRated = 0;
};

void TestReferenceEditors::init() {
    FHome = std::make_unique<TTestHome>();
    FLow = AddImportance(Data(), "Низкий", 1);
    FHigh = AddImportance(Data(), "Высокий", 10);
    FPlain = AddCustomer(Data(), "Без приоритета");
    FRated = AddCustomer(Data(), "С приоритетом", FHigh);
}

void TestReferenceEditors::aCustomersPriorityReplacesThePersonsPriority_data() {
    QTest::addColumn<bool>("rated");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("customer with a priority") << true << false << true;
    QTest::newRow("customer without one") << false << false << false;
    // When the customer is already stored on the person and only loaded, the person's own low
    // priority stays and the form is not modified.
    QTest::newRow("the stored customer loading") << true << true << false;
}

void TestReferenceEditors::aCustomersPriorityReplacesThePersonsPriority() {
    QFETCH(bool, rated);
    QFETCH(bool, loading);
    QFETCH(bool, replaced);
    TPerson person(Data());
    person.FIDImportance = FLow;
    // Setting the customer before Show means the form loads it rather than the user choosing it.
    if (loading) person.FIDCustomer = FRated;
    TFormPerson form(Data());
    Show(form, person);
    // Choosing a customer counts as a user edit, so the form must then report itself modified.
    if (!loading) Choose(form.LookupCustomer, rated ? FRated : FPlain);
    QCOMPARE(form.LookupImportance->Id(), replaced ? FHigh : FLow);
    QCOMPARE(form.Modified(), !loading);
    form.SetModified(false);
}

void TestReferenceEditors::projectTakesTheLinksOfItsPersonAndCustomer_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("ownPriority");   // 0 none, 1 low
    QTest::addColumn<int>("personPriority");
    QTest::addColumn<QString>("customer");   // expected customer: "plain", "rated", "none"
    QTest::addColumn<int>("priority");       // expected: 0 none, 1 low, 10 high
    QTest::newRow("customer fills an empty priority") << "rated" << 0 << 0 << "rated" << 10;
    QTest::newRow("customer keeps a chosen priority") << "rated" << 1 << 0 << "rated" << 1;
    QTest::newRow("person brings customer and its priority") << "person-rated" << 0 << 0 << "rated" << 10;
    QTest::newRow("person's own priority wins") << "person-rated" << 0 << 1 << "rated" << 1;
    // The project starts at weight 10 (high), and the person's low priority overrides it while the
    // person's plain customer is taken over.
    QTest::newRow("person's priority replaces the project's") << "person-plain" << 10 << 1 << "plain" << 1;
    QTest::newRow("person without customer") << "person-alone" << 0 << 0 << "none" << 0;
}

void TestReferenceEditors::projectTakesTheLinksOfItsPersonAndCustomer() {
    QFETCH(QString, chosen);
    QFETCH(int, ownPriority);
    QFETCH(int, personPriority);
    QFETCH(QString, customer);
    QFETCH(int, priority);
    // Maps a test weight to an importance id: 0 gives no link, 1 gives FLow and any other value
    // gives FHigh, so a weight of 10 yields FHigh.
    auto importance = [&](int weight) { return weight == 0 ? 0 : weight == 1 ? FLow : FHigh; };
    // Only the person-rated and person-plain rows give the person a customer; person-alone leaves
    // the id 0.
    const int personCustomer = chosen == "person-rated" ? FRated : chosen == "person-plain" ? FPlain : 0;
    const int person = AddPerson(Data(), "Петров", personCustomer, importance(personPriority));
    TProject project(Data());
    project.FIDImportance = importance(ownPriority);
    TFormProject form(Data());
    Show(form, project);
    // The rated row chooses the customer directly, and every other row chooses the person, whose
    // links then fill the form.
    if (chosen == "rated") Choose(form.LookupCustomer, FRated);
    else Choose(form.LookupPerson, person);
    const int expectedCustomer = customer == "rated" ? FRated : customer == "plain" ? FPlain : 0;
    QCOMPARE(form.LookupCustomer->Id(), expectedCustomer);
    QCOMPARE(form.LookupImportance->Id(), importance(priority));
    form.SetModified(false);
}

void TestReferenceEditors::aSavedRecordIsStoredAndBroadcast_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("customer") << "customer";
    QTest::newRow("person") << "person";
    QTest::newRow("project") << "project";
}

void TestReferenceEditors::aSavedRecordIsStoredAndBroadcast() {
    QFETCH(QString, kind);
    // Counts the change broadcasts received while it is shown, so a single save must raise the
    // count to exactly one.
    TBroadcastCounter counter;
    counter.show();
    std::unique_ptr<TCustomObject> record;
    std::unique_ptr<TFormBaseEdit> form;
    QLineEdit* name = nullptr;
    QString table, caption;
    if (kind == "customer") {
        auto* editor = new TFormCustomer(Data());
        name = editor->EditName;
        form.reset(editor);
        record = std::make_unique<TCustomer>(Data());
        table = "Customer", caption = "Новый заказчик";
    } else if (kind == "person") {
        auto* editor = new TFormPerson(Data());
        name = editor->EditName;
        form.reset(editor);
        record = std::make_unique<TPerson>(Data());
        table = "Person", caption = "Новый потребитель";
    } else {
        auto* editor = new TFormProject(Data());
        name = editor->EditName;
        form.reset(editor);
        record = std::make_unique<TProject>(Data());
        table = "Project", caption = "Новый проект";
    }
    Show(*form, *record);
    QCOMPARE(form->windowTitle(), caption);
    // A new, empty record cannot be confirmed with OK.
    QVERIFY(!form->ButtonOk()->isEnabled());
    TypeText(name, "Ромашка");
    QVERIFY(form->Modified());
    QTest::mouseClick(form->ButtonSave(), Qt::LeftButton);
    QVERIFY(record->ID > 0);
    QVERIFY(!form->Modified());
    QCOMPARE(counter.Count, 1);
    // The table name fills every placeholder, so for a customer the query reads the NameCustomer
    // column from Customer where IDCustomer matches.
    QCOMPARE(Data().SelectValue(QString("select Name%1 from %1 where ID%1=?").arg(table), {record->ID}).toString(),
             QString("Ромашка"));

    // Opened again on the stored record, the editor shows it under its name.
    std::unique_ptr<TFormBaseEdit> again(kind == "customer" ? static_cast<TFormBaseEdit*>(new TFormCustomer(Data()))
                                         : kind == "person"  ? static_cast<TFormBaseEdit*>(new TFormPerson(Data()))
                                                             : static_cast<TFormBaseEdit*>(new TFormProject(Data())));
    // Reloads the stored record, so the second editor shows it under its saved name instead of the
    // new-record caption.
    record->Load();
    Show(*again, *record);
    QCOMPARE(again->windowTitle(), QString("Ромашка"));
}

void TestReferenceEditors::aRefusedSaveKeepsTheDialogOpenAndModified() {
    TBroadcastCounter counter;
    counter.show();
    TCustomer customer(Data(), FPlain);
    customer.Load();
    // With the storage reopened read-only, the save below fails and must report exactly one error
    // and ask no question.
    QVERIFY(FHome->ReopenReadOnly());
    TFormCustomer form(Data());
    Show(form, customer);
    TypeText(form.EditPhone, "555");
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QVERIFY(form.Modified());
    QCOMPARE(form.EditPhone->text(), QString("555"));
    QCOMPARE(FHome->Prompt.Errors.size(), 1);
    QVERIFY(FHome->Prompt.Questions.isEmpty());
    QCOMPARE(counter.Count, 0);
    // The failed save leaves the record's id as it was and sends no broadcast.
    QCOMPARE(customer.ID, FPlain);
    form.SetModified(false);
}

void TestReferenceEditors::theMinusButtonsClearTheLinks() {
    const int person = AddPerson(Data(), "Петров", FRated);
    // The project is stored with the rated customer, the person and the low priority, so both
    // links start filled before they are cleared.
    TProject project(Data(), AddProject(Data(), "Склад", FRated, person, FLow));
    project.Load();
    TFormProject form(Data());
    Show(form, project);
    // The clear button empties the customer link by mouse, while the Delete key on the combo
    // empties the person link by keyboard.
    QTest::mouseClick(form.LookupCustomer->ButtonClear, Qt::LeftButton);
    QCOMPARE(form.LookupCustomer->Id(), 0);
    form.LookupPerson->setFocus();
    QTest::keyClick(form.LookupPerson->Combo, Qt::Key_Delete);
    QCOMPARE(form.LookupPerson->Id(), 0);
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    // Only one project exists, so a count of one confirms that OK stored it with both links empty.
    QCOMPARE(Data().SelectValue("select count(*) from Project where FIDCustomer is null and FIDPerson is null").toInt(), 1);
}

void TestReferenceEditors::jobEditorChoosesThroughTheLists_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("Проект") << "project";
    QTest::newRow("Потребитель") << "person";
    QTest::newRow("Заказчик") << "customer";
}

void TestReferenceEditors::jobEditorChoosesThroughTheLists() {
    QFETCH(QString, field);
    const int person = AddPerson(Data(), "Петров", 0);
    const int project = AddProject(Data(), "Склад", 0, 0);
    // Installs the reference editors on the prompt so that each lookup in the job editor shows a
    // choose button that opens a list.
    InstallReferenceEditors(Data(), FHome->Prompt.Editor);
    TJob job(Data());
    TFormEditJob form(Data());
    Show(form, job);
    TLookupEdit* lookup = field == "project" ? form.DBLookupComboboxEhProject
                          : field == "person"  ? form.DBLookupComboboxEhPerson
                                               : form.DBLookupComboboxEhCustomer;
    // For the customer field the rated customer from init is the one chosen.
    const int wanted = field == "project" ? project : field == "person" ? person : FRated;
    QVERIFY(lookup->ButtonChoose->isVisible());
    QString caption;
    // The list callback is registered before the choose button is clicked below; it records the
    // caption, moves to the wanted row and selects it.
    WhenModal<TFormBaseList>([&](TFormBaseList& list) {
        caption = list.windowTitle();
        list.LocateId(wanted);
        QTest::mouseClick(list.ButtonSelect(), Qt::LeftButton);
    });
    QTest::mouseClick(lookup->ButtonChoose, Qt::LeftButton);
    QCOMPARE(caption, field == "project" ? QString("Выбрать Проект")
                      : field == "person" ? QString("Выбрать Контакт")
                                          : QString("Выбрать Заказчика"));
    QCOMPARE(lookup->Id(), wanted);
    form.SetModified(false);
}

QTEST_MAIN(TestReferenceEditors)
#include "tst_referenceeditors.moc"
