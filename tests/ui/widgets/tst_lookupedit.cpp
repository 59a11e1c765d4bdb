/*
 * Checks that the project drop-downs of the job editor, the task editor and the job report show a
 * long project name whole, both in the field once it is chosen and in the opened list. It also
 * checks that the lead-time drop-downs of the job editor and the reminder pop-up are wide enough
 * for every entry. Each row of the data-driven test builds its window through a TOpen factory.
 * That factory also hands back the record the editor shows, through FRecord, because the form is
 * given only a pointer to it. init gives each row a fresh test home, and cleanup releases the
 * record before the home whose data it was built on.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>
#include <functional>
#include <memory>

#include "editors/widgets/FormEditJob.h"
#include "editors/widgets/FormEditTask.h"
#include "editors/widgets/JobEditorTesting.h"
#include "model/Job.h"
#include "model/Task.h"
#include "reminders/widgets/FormShowReminder.h"
#include "reports/widgets/FormReport.h"
#include "support/TestHome.h"

// A project with a long name shows whole in the project drop-downs: in the field once chosen and
// in the opened list.
class TestLookupEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void longNameShowsWhole_data();
    void longNameShowsWhole();
    void leadTimeListsShowEveryEntryWhole_data();
    void leadTimeListsShowEveryEntryWhole();

private:
    // Created anew for each row by init; its Data() is the base that every window and record in
    // that row is built on.
    std::unique_ptr<TTestHome> FHome;
    // The record an editor row edits, held here because the form only receives a pointer; it stays
    // empty for rows without an editor.
    std::unique_ptr<TCustomObject> FRecord;
};

namespace {

// Long enough to overflow a drop-down sized for ordinary names.
const QString kLongName = QStringLiteral("Автоматизация склада и учёта поставок");

using TOpen = std::function<std::pair<std::unique_ptr<QWidget>, TLookupEdit*>(TdmMain&, std::unique_ptr<TCustomObject>&)>;

// Width the text needs inside the drop-down's field, and the width that field has.
std::pair<int, int> FieldWidths(QComboBox* combo) {
    // The option is filled from the combo itself, so subControlRect measures the edit field as
    // this combo's style draws it, without the arrow and frame.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.currentText = combo->currentText();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return {combo->fontMetrics().horizontalAdvance(combo->currentText()), field.width()};
}

}  // namespace

// Registers the factory type so QFETCH can carry it through the test data table.
Q_DECLARE_METATYPE(TOpen)

void TestLookupEdit::init() { FHome = std::make_unique<TTestHome>(); }

void TestLookupEdit::cleanup() {
    // The record goes first, because it was built on the home's data.
    FRecord.reset();
    FHome.reset();
}

void TestLookupEdit::longNameShowsWhole_data() {
    QTest::addColumn<TOpen>("open");
    // The new record moves into the caller's slot only after SetEditObject has taken its pointer,
    // so the form and FRecord refer to the same object.
    QTest::newRow("job editor") << TOpen([](TdmMain& data, std::unique_ptr<TCustomObject>& record) {
        auto job = std::make_unique<TJob>(data);
        auto form = std::make_unique<TFormEditJob>(data);
        form->SetEditObject(job.get());
        TLookupEdit* lookup = form->DBLookupComboboxEhProject;
        record = std::move(job);
        return std::pair<std::unique_ptr<QWidget>, TLookupEdit*>(std::move(form), lookup);
    });
    QTest::newRow("task editor") << TOpen([](TdmMain& data, std::unique_ptr<TCustomObject>& record) {
        auto task = std::make_unique<TTask>(data);
        auto form = std::make_unique<TFormEditTask>(data);
        form->SetEditObject(task.get());
        TLookupEdit* lookup = form->DBLookupComboboxEhProject;
        record = std::move(task);
        return std::pair<std::unique_ptr<QWidget>, TLookupEdit*>(std::move(form), lookup);
    });
    // The report edits no record, so the slot is left untouched.
    QTest::newRow("job report") << TOpen([](TdmMain& data, std::unique_ptr<TCustomObject>&) {
        auto form = std::make_unique<TFormReport>(data);
        TLookupEdit* lookup = form->DBLookupComboboxEhProject;
        return std::pair<std::unique_ptr<QWidget>, TLookupEdit*>(std::move(form), lookup);
    });
}

void TestLookupEdit::longNameShowsWhole() {
    QFETCH(TOpen, open);
    TdmMain& data = FHome->Data();
    // A second, short project means the list holds more than the long name, so the long one has to
    // be picked from others.
    AddProject(data, QStringLiteral("Сайт"), 0, 0);
    const int id = AddProject(data, kLongName, 0, 0);
    auto [window, lookup] = open(data, FRecord);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(lookup->isVisible());
    // Choose selects the project with this id; the comparison below confirms that the long name is
    // what the field now shows.
    Choose(lookup, id);
    QCOMPARE(lookup->Combo->currentText(), kLongName);
    // Lets the layout settle after the choice before the field is measured.
    QApplication::processEvents();
    const auto [needed, field] = FieldWidths(lookup->Combo);
    QVERIFY2(needed <= field, qPrintable(QString("the field is %1 px wide, the name needs %2").arg(field).arg(needed)));
    lookup->Combo->showPopup();
    QAbstractItemView* list = lookup->Combo->view();
    QApplication::processEvents();
    // sizeHintForColumn(0) is the width the widest loaded entry asks for, so a viewport at least
    // that wide shows every entry whole.
    QVERIFY2(list->viewport()->width() >= list->sizeHintForColumn(0),
             qPrintable(QString("the list is %1 px wide, the name needs %2")
                            .arg(list->viewport()->width())
                            .arg(list->sizeHintForColumn(0))));
    lookup->Combo->hidePopup();
    // Only editor forms carry a modified flag; for the report the cast yields null and this step
    // is skipped.
    if (auto* edit = qobject_cast<TFormBaseEdit*>(window.get())) edit->SetModified(false);
}

// The lead times of a reminder ("12 часов" the longest) show whole in the opened list.
void TestLookupEdit::leadTimeListsShowEveryEntryWhole_data() {
    QTest::addColumn<bool>("inEditor");
    QTest::newRow("job editor") << true;
    QTest::newRow("reminder pop-up") << false;
}

void TestLookupEdit::leadTimeListsShowEveryEntryWhole() {
    QFETCH(bool, inEditor);
    TdmMain& data = FHome->Data();
    std::unique_ptr<QWidget> window;
    QComboBox* combo = nullptr;
    if (inEditor) {
        auto job = std::make_unique<TJob>(data);
        auto form = std::make_unique<TFormEditJob>(data);
        form->SetEditObject(job.get());
        combo = form->ComboBoxRemind;
        FRecord = std::move(job);
        window = std::move(form);
    } else {
        auto popUp = std::make_unique<TFormShowReminder>(data);
        combo = popUp->ComboInterval;
        window = std::move(popUp);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The drop-down is forced visible, since its form may keep it hidden, and the list is measured
    // only once it has opened.
    combo->setVisible(true);
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = combo->view();
    QVERIFY2(list->viewport()->width() >= list->sizeHintForColumn(0),
             qPrintable(QString("the list is %1 px wide, its entries need %2")
                            .arg(list->viewport()->width())
                            .arg(list->sizeHintForColumn(0))));
    combo->hidePopup();
    if (auto* edit = qobject_cast<TFormBaseEdit*>(window.get())) edit->SetModified(false);
}

QTEST_MAIN(TestLookupEdit)
#include "tst_lookupedit.moc"
