/*
 * Opens each window listed by Screens on one shared demonstration base and checks that its texts
 * show whole and that its font has a glyph for every letter it shows. Each row of
 * windowShowsEveryTextWhole builds its window through a TOpen factory, shows it, and may save a
 * picture. It then passes each visible child to the check for its kind: combos to ClippedCombo and
 * ClippedComboEntries, labels and buttons to ClippedControl, tab bars to ClippedTabs, and
 * horizontal headers to ClippedTitles. ShownTexts gathers the window's texts for MissingGlyphs.
 * The base is built once in initTestCase and shared by all rows, so a factory that changes
 * settings or data affects the rows after it, which is why the main window comes last.
 * cutTextIsCaught feeds the checks widgets that are known to be cut, and summaryOnPaper prints a
 * summary report to PDF.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "editors/widgets/FormCustomer.h"
#include "editors/widgets/FormPerson.h"
#include "editors/widgets/FormProject.h"
#include "lists/widgets/CustomFrameList.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FormDict.h"
#include "lists/widgets/FrameListCustomer.h"
#include "lists/widgets/FrameListPersons.h"
#include "lists/widgets/FrameListProject.h"
#include "lists/widgets/FrameListTasks.h"
#include "editors/widgets/FormEditTask.h"
#include "editors/widgets/FormEditJob.h"
#include "app/widgets/FormAboutZARO.h"
#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "model/Task.h"
#include "model/Job.h"
#include "model/Customer.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/CalendarEvent.h"
#include "model/DemoBase.h"
#include "model/ReminderObject.h"
#include "reminders/widgets/FormEditEvent.h"
#include "reminders/widgets/FormListEvents.h"
#include "reminders/widgets/FormReminder.h"
#include "reminders/widgets/FormShowReminder.h"
#include "reminders/widgets/FrameListReminder.h"
#include "reports/widgets/FormReport.h"
#include "reports/widgets/FormReportSvod.h"
#include "reports/widgets/ReportPrint.h"
#include "model/DmMain.h"
#include "storage/UserSettings.h"
#include "setup/widgets/FormImportReport.h"
#include "setup/widgets/FormRestoreBackup.h"
#include "setup/widgets/FormSettings.h"
#include "storage/BaseBackup.h"
#include "reports/widgets/FormCalendarExport.h"
#include "support/TestHome.h"
#include "ui/widgets/WindowTitleWidth.h"

// Every reference window and the settings dialog on a demonstration base: no window title, caption,
// check box, button, tab, drop-down text or column title is cut off, and the font has a glyph for every letter shown. With
// ZARO_SCREENSHOTS set to a folder each window is also saved there as a PNG to be looked at.
class TestScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void windowShowsEveryTextWhole_data();
    void windowShowsEveryTextWhole();
    void cutTextIsCaught();
    void summaryOnPaper();
};

namespace {

using TOpen = std::function<std::unique_ptr<QWidget>(TdmMain&)>;

// Name serves both as the data row's tag and as the file name of the saved picture.
struct TScreen {
    QString Name;
    TOpen Open;
};

// Binds the dialog to the base's own settings object, then opens the requested tab by its index.
std::unique_ptr<QWidget> Settings(TdmMain& data, int tab) {
    auto form = std::make_unique<TFormSettings>(data);
    form->SetSettings(&data.Settings());
    form->PageControl->setCurrentIndex(tab);
    return form;
}

// The restore window with two checked copies of the demonstration base to choose from.
std::unique_ptr<QWidget> RestoreBackup(TdmMain& data) {
    // Two copies are taken at fixed moments so the list has entries to show; a failed copy is only
    // warned about, which leaves the window with fewer entries.
    const TBaseBackup backup(data.DatabasePath());
    for (const QDateTime& taken : {QDateTime(QDate(2026, 12, 1), QTime(9, 5)), QDateTime(QDate(2026, 12, 8), QTime(9, 2))}) {
        QString error;
        if (backup.Take(taken, error).isEmpty()) qWarning() << "no copy:" << error;
    }
    return std::make_unique<TFormRestoreBackup>(backup, false, data.Prompt());
}

// The query's ownership passes to the form; the columns are given before the query is set.
std::unique_ptr<QWidget> Dictionary(TdmMain& data, std::unique_ptr<TMyQuery> query, const QList<TGridColumn>& columns) {
    auto form = std::make_unique<TFormDict>(data);
    form->SetColumns(columns);
    form->SetQuery(std::move(query), false);
    return form;
}

// Wraps a list frame of the given type in the generic list window, in the browse or choose mode
// passed in.
template <class TFrame>
std::unique_ptr<QWidget> List(TdmMain& data, int mode) {
    auto form = std::make_unique<TFormBaseList>(FrameFactory<TFrame>(data));
    form->SetListMode(mode);
    return form;
}

// The record an editor shows; editors never own theirs.
std::unique_ptr<TCustomObject> edited;

// The editor on the record of the table with the longest name, so the widest text is tried.
template <class TForm, class TRecord>
std::unique_ptr<QWidget> Editor(TdmMain& data, const QString& table) {
    // Column names follow the table name. For "Person", this builds: select IDPerson from Person
    // order by length(NamePerson) desc limit 1.
    const QString longest = QString("select ID%1 from %1 order by length(Name%1) desc limit 1").arg(table);
    const int id = data.SelectValue(longest).toInt();
    // Replacing edited frees the previous row's record; that row's window was already destroyed
    // when the row ended.
    edited = std::make_unique<TRecord>(data, id);
    // A Load result other than the id means no record was found (an empty table gives id 0 from
    // toInt), and the whole run stops.
    if (edited->Load() != id) qFatal("no %s in the demonstration base", qPrintable(table));
    auto form = std::make_unique<TForm>(data);
    form->SetEditObject(edited.get());
    return form;
}

// A view of the main window, alone at the size of a small main window.
std::unique_ptr<QWidget> View(TdmMain& data, int view) {
    std::unique_ptr<QWidget> frame(CreateMainView(view, data, nullptr));
    frame->resize(900, 560);
    return frame;
}

// The task editor on the task with subtasks and the longest name, with a lower page open.
std::unique_ptr<QWidget> TaskEditor(TdmMain& data, int page) {
    // Only tasks named as some task's FIDParentTask have subtasks, so the subtask page has rows to
    // show.
    const int id = data.SelectValue("select IDTask from Task where IDTask in (select FIDParentTask from Task) "
                                    "order by length(NameTask) desc limit 1")
                       .toInt();
    edited = std::make_unique<TTask>(data, id);
    if (edited->Load() != id) qFatal("no task with subtasks in the demonstration base");
    auto form = std::make_unique<TFormEditTask>(data);
    form->SetEditObject(edited.get());
    form->ShowLowerPage(page);
    return form;
}

std::unique_ptr<QWidget> JobEditor(TdmMain& data) {
    // Jobs without a task are skipped so that the task fields are filled; the longest PlanJob
    // gives the widest text.
    const int id = data.SelectValue("select IDJob from Job where FIDTask is not null order by length(PlanJob) desc "
                                    "limit 1")
                       .toInt();
    edited = std::make_unique<TJob>(data, id);
    if (edited->Load() != id) qFatal("no job on a task in the demonstration base");
    auto form = std::make_unique<TFormEditJob>(data);
    form->SetEditObject(edited.get());
    return form;
}

// The pop-up with every reminder the demonstration base has for today and tomorrow.
std::unique_ptr<QWidget> ReminderPopUp(TdmMain& data) {
    auto form = std::make_unique<TFormShowReminder>(data);
    // Due reminders are loaded into the base first, then each one is handed to the pop-up.
    data.LoadDueReminders();
    for (const TReminder& reminder : data.Reminders()) form->AddReminder(reminder);
    return form;
}

std::unique_ptr<QWidget> ReminderEditor(TdmMain& data) {
    // Takes a reminder not tied to a job; the query has no ordering, so which one is chosen among
    // several is left to the database.
    const int id = data.SelectValue("select idReminder from Reminder where FIDJob is null").toInt();
    edited = std::make_unique<TReminderObject>(data, id);
    if (edited->Load() != id) qFatal("no free reminder in the demonstration base");
    auto form = std::make_unique<TFormReminder>(data);
    form->SetEditObject(edited.get());
    return form;
}

std::unique_ptr<QWidget> EventEditor(TdmMain& data) {
    const int id = data.SelectValue("select IDEvent from Events order by length(NameEvent) desc limit 1").toInt();
    edited = std::make_unique<TCalendarEvent>(data, id);
    if (edited->Load() != id) qFatal("no event in the demonstration base");
    auto form = std::make_unique<TFormEditEvent>(data);
    form->SetEditObject(edited.get());
    return form;
}

// The events window announcing the coming fortnight, or listing the whole year.
std::unique_ptr<QWidget> Events(TdmMain& data, int mode) {
    // These changes go into the shared settings and stay in force for every row that follows.
    data.Settings().DaysBefor = 14;
    data.Settings().EventYestoday = true;
    auto form = std::make_unique<TFormListEvents>(data);
    // Months 1 to 12 cover the whole year for the list mode.
    form->SpinMonthFrom->setValue(1);
    form->SpinMonthTo->setValue(12);
    form->SetWindowMode(mode);
    return form;
}

// The job report of this week, built.
std::unique_ptr<QWidget> JobReport(TdmMain& data) {
    auto form = std::make_unique<TFormReport>(data);
    // The report is built before the window is shown, so its grid is measured with rows in it.
    form->ActionMakeExecute();
    form->resize(1100, 560);
    return form;
}

std::unique_ptr<QWidget> SummaryReport(TdmMain& data, int page) {
    auto form = std::make_unique<TFormReportSvod>(data);
    form->PageControl1->setCurrentIndex(page);
    form->resize(1000, 700);
    return form;
}

std::unique_ptr<QWidget> About(TdmMain& data) {
    // Passes the base path together with its version as the text the window shows.
    return std::make_unique<TFormAboutZARO>(data.DatabasePath() + " (версия " + data.GetBaseVersion() + ")");
}

// The closing report of an old base carried over, with names it did not know.
std::unique_ptr<QWidget> ImportReport(TdmMain& data) {
    // Filled by hand so the report has counts, unknown tables, unknown columns and a missing table
    // to list.
    TOldBaseImportResult result;
    result.Ok = true;
    result.Engine = "JET4";
    result.NewBasePath = data.DatabasePath();
    result.Rows = {{"Job", 12840}, {"Task", 312}, {"Customer", 41}, {"Person", 87}, {"Project", 26},
                   {"Periodicity", 15}, {"Events", 33}, {"Config", 4}};
    result.UnknownTables = {{"Архив писем", 120}};
    result.UnknownColumns = {{"Job", {"Colour"}}};
    result.MissingTables = {"Reminder"};
    return std::make_unique<TFormImportReport>(result);
}

// The same window as the start-up splash, half way.
std::unique_ptr<QWidget> Splash() {
    auto splash = std::make_unique<TFormAboutZARO>(QString());
    splash->SetProgressMode(100);
    splash->SetProgress(50, "Обновление приоритетов");
    return splash;
}

// The main window on the day view, with its menus, tool bars and status bar.
std::unique_ptr<QWidget> MainWindow(TdmMain& data) {
    data.Settings().MainView = 1;
    auto window = std::make_unique<TFormMain>(data, CreateMainView);
    // The events-window callback is replaced with one that does nothing, so this row only deals
    // with the main window.
    window->ShowEventsWindow = [](int) {};
    window->OpenBase(false);
    // Its minute timer would go on into the windows that follow.
    data.Timer.stop();
    window->resize(1100, 700);
    return window;
}

// Built anew on each call. A row's test data is its index into this list, so entries must keep
// their order between the calls made by the data function and by each row.
QList<TScreen> Screens() {
    return {
        {"view-jobs", [](TdmMain& data) { return View(data, 4); }},
        {"view-tasks", [](TdmMain& data) { return View(data, 5); }},
        {"TFormBaseList-tasks",
         [](TdmMain& data) { return List<TFrameListTasks>(data, TCustomFrameList::lmBrowse); }},
        {"TFormBaseList-choose-task",
         [](TdmMain& data) { return List<TFrameListTasks>(data, TCustomFrameList::lmChoose); }},
        {"TFormEditTask", [](TdmMain& data) { return TaskEditor(data, TFormEditTask::lpNone); }},
        {"TFormEditTask-jobs", [](TdmMain& data) { return TaskEditor(data, TFormEditTask::lpJobs); }},
        {"TFormEditTask-tasks", [](TdmMain& data) { return TaskEditor(data, TFormEditTask::lpTasks); }},
        {"TFormEditJob", [](TdmMain& data) { return JobEditor(data); }},
        {"TFormBaseList-persons",
         [](TdmMain& data) { return List<TFrameListPersons>(data, TCustomFrameList::lmBrowse); }},
        {"TFormBaseList-customers",
         [](TdmMain& data) { return List<TFrameListCustomer>(data, TCustomFrameList::lmBrowse); }},
        {"TFormBaseList-projects",
         [](TdmMain& data) { return List<TFrameListProject>(data, TCustomFrameList::lmBrowse); }},
        {"TFormBaseList-choose-customer",
         [](TdmMain& data) { return List<TFrameListCustomer>(data, TCustomFrameList::lmChoose); }},
        {"TFormPerson", [](TdmMain& data) { return Editor<TFormPerson, TPerson>(data, "Person"); }},
        {"TFormCustomer", [](TdmMain& data) { return Editor<TFormCustomer, TCustomer>(data, "Customer"); }},
        {"TFormProject", [](TdmMain& data) { return Editor<TFormProject, TProject>(data, "Project"); }},
        {"TFormShowReminder", [](TdmMain& data) { return ReminderPopUp(data); }},
        {"TFormReminder", [](TdmMain& data) { return ReminderEditor(data); }},
        {"TFormBaseList-reminders",
         [](TdmMain& data) { return List<TFrameListReminder>(data, TCustomFrameList::lmBrowse); }},
        {"TFormListEvents-coming", [](TdmMain& data) { return Events(data, 0); }},
        {"TFormListEvents-list", [](TdmMain& data) { return Events(data, 1); }},
        {"TFormEditEvent", [](TdmMain& data) { return EventEditor(data); }},
        {"TFormReport", [](TdmMain& data) { return JobReport(data); }},
        {"TFormReportSvod-projects", [](TdmMain& data) { return SummaryReport(data, 0); }},
        {"TFormReportSvod-tasks", [](TdmMain& data) { return SummaryReport(data, 1); }},
        {"TFormSettings-main", [](TdmMain& data) { return Settings(data, 0); }},
        {"TFormSettings-events", [](TdmMain& data) { return Settings(data, 1); }},
        {"TFormSettings-updates", [](TdmMain& data) { return Settings(data, 2); }},
        {"TFormSettings-backup", [](TdmMain& data) { return Settings(data, 3); }},
        {"TFormRestoreBackup", [](TdmMain& data) { return RestoreBackup(data); }},
        {"TFormDict-importance",
         [](TdmMain& data) {
             return Dictionary(data, data.OpenImportance(),
                               {{"NameImportance", "Приоритет", 250}, {"Weight", "Вес", 80}});
         }},
        {"TFormDict-places",
         [](TdmMain& data) { return Dictionary(data, data.OpenJobPlaces(), {{"NameJobPlace", "Место", 250}}); }},
        {"TFormDict-kinds",
         [](TdmMain& data) {
             return Dictionary(data, data.OpenKindJobs(), {{"NameKindJob", "Вид дела", 250}});
         }},
        {"TFormAboutZARO", [](TdmMain& data) { return About(data); }},
        {"TFormAboutZARO-splash", [](TdmMain&) { return Splash(); }},
        {"TFormImportReport", [](TdmMain& data) { return ImportReport(data); }},
        {"TFormCalendarExport", [](TdmMain& data) { return std::make_unique<TFormCalendarExport>(data); }},
        // Last: opening the base moves yesterday's open jobs to today.
        {"TFormMain", [](TdmMain& data) { return MainWindow(data); }},
    };
}

// What the window shows as text, each with what could hide part of it.
struct TShownText {
    // Names the source in the problem report, such as "window title" or a described widget.
    QString Where;
    QString Text;
    // The font the text is drawn in, which is the one whose glyphs are checked.
    QFont Font;
};

// The class name, followed by the object name when there is one, e.g. "QLabel labelName".
QString Describe(const QWidget* widget) {
    const QString name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) + (name.isEmpty() ? QString() : " " + name);
}

// Problems with one control's text; none when it shows whole.
QStringList ClippedControl(QWidget* control, const QString& text) {
    QStringList problems;
    const QString where = Describe(control) + " «" + text + "»";
    const auto* label = qobject_cast<QLabel*>(control);
    // A wrapping label can grow taller instead of wider, so only the height it needs at its
    // current width is checked.
    if (label && label->wordWrap()) {
        if (label->heightForWidth(label->width()) > label->height())
            problems << where + QString(": needs %1 px of height, has %2")
                                    .arg(label->heightForWidth(label->width()))
                                    .arg(label->height());
    } else {
        QSize wanted = control->sizeHint();
        // A push button's preferred width has a floor of its own: a one-letter button may be narrower.
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            // The estimate is the text without mnemonic ampersands, plus the style's button margin
            // on each side and the icon width if there is an icon. It replaces sizeHint only when
            // smaller: a 20 px text with 6 px margins needs 32, not an 80 px hint.
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            QString shown = button->text();
            shown.remove(QLatin1Char('&'));
            wanted.setWidth(std::min(wanted.width(), button->fontMetrics().horizontalAdvance(shown) + 2 * margin +
                                                         (button->icon().isNull() ? 0 : button->iconSize().width())));
        }
        if (control->width() < wanted.width() || control->height() < wanted.height())
            problems << where + QString(": %1×%2, needs %3×%4")
                                    .arg(control->width())
                                    .arg(control->height())
                                    .arg(wanted.width())
                                    .arg(wanted.height());
    }
    // Covered by a sibling or cut by a parent's edge.
    const QRect visible = control->visibleRegion().boundingRect();
    // A sibling drawn on top or a parent's edge shrinks the bounding rectangle of the visible
    // region below the control's own rect.
    if (visible != control->rect())
        problems << where + QString(": only %1×%2 of %3×%4 visible")
                                .arg(visible.width())
                                .arg(visible.height())
                                .arg(control->width())
                                .arg(control->height());
    return problems;
}

QStringList ClippedTabs(QTabBar* bar) {
    QStringList problems;
    // The style's horizontal tab padding is added to the text width. A tab lying partly outside
    // the bar, as a scrolled-out tab does, is reported too.
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        // Hidden tabs show nothing, so they are skipped.
        if (!bar->isTabVisible(i)) continue;
        const QRect tab = bar->tabRect(i);
        const int wanted = bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + space;
        if (tab.width() < wanted || !bar->rect().contains(tab))
            problems << QString("tab «%1»: %2 px wide at %3, needs %4 within %5 px")
                            .arg(bar->tabText(i))
                            .arg(tab.width())
                            .arg(tab.x())
                            .arg(wanted)
                            .arg(bar->width());
    }
    return problems;
}

QStringList ClippedTitles(QHeaderView* header) {
    QStringList problems;
    QAbstractItemModel* model = header->model();
    // A header without a model has no titles to measure.
    if (!model) return problems;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) continue;
        const QString title = model->headerData(section, header->orientation()).toString();
        // A title may span several lines; the widest line sets the width, plus the header margin
        // on both sides.
        int widest = 0;
        for (const QString& line : title.split(QLatin1Char('\n')))
            widest = std::max(widest, header->fontMetrics().horizontalAdvance(line));
        const int wanted = widest + 2 * margin;
        if (header->sectionSize(section) < wanted)
            problems << QString("column title «%1»: %2 px wide, needs %3")
                            .arg(title)
                            .arg(header->sectionSize(section))
                            .arg(wanted);
    }
    return problems;
}

// The title bar is as wide as the window's frame; the title must fit beside the bar's buttons.
QStringList ClippedWindowTitle(QWidget* window) {
    const int wanted = WindowTitleWidth(window);
    // Right after the window manager framed the window, Qt may still hold margins from before,
    // even impossible ones; the bar is never narrower than the window itself.
    const int width = std::max(window->width(), window->frameGeometry().width());
    // An empty title cannot be cut.
    if (window->windowTitle().isEmpty() || width >= wanted) return {};
    return {QString("window title «%1»: %2 px wide, needs %3").arg(window->windowTitle()).arg(width).arg(wanted)};
}

// The current text must fit the field of the drop-down.
QStringList ClippedCombo(QComboBox* combo) {
    QStringList problems;
    const QString where = Describe(combo);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // The option carries editability and the current text, so the style measures the same field it
    // draws.
    option.editable = combo->isEditable();
    option.currentText = combo->currentText();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int textWidth = combo->fontMetrics().horizontalAdvance(combo->currentText());
    if (textWidth > field.width())
        problems << where + QString(" «%1»: its field is %2 px wide, the text needs %3")
                                .arg(combo->currentText())
                                .arg(field.width())
                                .arg(textWidth);
    return problems;
}

// Every entry of the opened list must fit the list; the first 30 are looked at.
QStringList ClippedComboEntries(QComboBox* combo) {
    QStringList problems;
    // An empty drop-down has no list to open.
    if (combo->count() == 0) return problems;
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // The list opens in a window of its own; if that window never shows, this is reported as the
    // combo's only problem.
    if (!QTest::qWaitForWindowExposed(list->window())) return {Describe(combo) + ": its list did not open"};
    for (int row = 0; row < std::min(combo->count(), 30); ++row) {
        const QModelIndex entry = list->model()->index(row, combo->modelColumn(), list->rootIndex());
        // The entry's text with the item's own margin on either side.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const int wanted = list->fontMetrics().horizontalAdvance(combo->itemText(row)) + 2 * margin;
        // The narrower of the item's rectangle and the viewport is taken, since an item can reach
        // past what the viewport shows.
        const int width = std::min(list->visualRect(entry).width(), list->viewport()->width());
        if (wanted > width)
            problems << Describe(combo) + QString(", list entry «%1»: the list is %2 px wide, the entry needs %3")
                                              .arg(combo->itemText(row))
                                              .arg(width)
                                              .arg(wanted);
    }
    // Closed again so that the next combo's list opens on its own.
    combo->hidePopup();
    return problems;
}

QList<TShownText> ShownTexts(QWidget* window) {
    // The window title is always the first entry, so a window with no other visible text yields
    // exactly one, which the test rejects.
    QList<TShownText> texts{{"window title", window->windowTitle(), window->font()}};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Hidden widgets are skipped. Combo entries and the rows of item views are capped at 30,
        // like the combo check; visible tabs and every header section are taken.
        if (!widget->isVisible()) continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.append({Describe(label), label->text(), label->font()});
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.append({Describe(button), button->text(), button->font()});
        else if (auto* bar = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->isTabVisible(i)) texts.append({"tab", bar->tabText(i), bar->font()});
            }
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < std::min(combo->count(), 30); ++i) texts.append({Describe(combo), combo->itemText(i), combo->font()});
        else if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
            for (int section = 0; section < header->count(); ++section)
                texts.append({"column title", header->model()->headerData(section, header->orientation()).toString(),
                              header->font()});
        else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model())
            for (int row = 0; row < std::min(view->model()->rowCount(), 30); ++row)
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    const QString cell = view->model()->index(row, column).data().toString();
                    if (!cell.isEmpty()) texts.append({"cell", cell, view->font()});
                }
    }
    return texts;
}

QStringList MissingGlyphs(const QList<TShownText>& texts) {
    QStringList problems;
    for (const TShownText& shown : texts) {
        // Only letters and digits are checked. The characters missing from one text are gathered
        // and reported together in a single line.
        const QFontMetrics metrics(shown.Font);
        QString missing;
        for (const char32_t letter : shown.Text.toUcs4())
            if (QChar::isLetterOrNumber(letter) && !metrics.inFontUcs4(letter))
                missing += QString::fromUcs4(&letter, 1);
        if (!missing.isEmpty())
            problems << QString("%1 «%2»: font %3 has no glyph for %4")
                            .arg(shown.Where, shown.Text, QFontInfo(shown.Font).family(), missing);
    }
    return problems;
}

}  // namespace

// A single base for the whole case, shared by every row and by summaryOnPaper.
static std::unique_ptr<TTestHome> home;

void TestScreens::initTestCase() {
    home = std::make_unique<TTestHome>();
    // The demonstration base is filled once, and any error its prompt collected fails the case
    // before any window opens.
    FillDemoBase(home->Data());
    QVERIFY(home->Prompt.Errors.isEmpty());
}

void TestScreens::cleanupTestCase() {
    // The last editor's record is released before the base it was loaded from.
    edited.reset();
    home.reset();
}

void TestScreens::windowShowsEveryTextWhole_data() {
    QTest::addColumn<int>("screen");
    const QList<TScreen> screens = Screens();
    // Each row carries its index into Screens(), tagged with the screen's name.
    for (int i = 0; i < screens.size(); ++i) QTest::newRow(qPrintable(screens[i].Name)) << i;
}

void TestScreens::windowShowsEveryTextWhole() {
    QFETCH(int, screen);
    const TScreen shown = Screens().at(screen);
    // Each window at its designed size, not where the previous row's window was left.
    OpenUserSettings()->remove(QStringLiteral("Position"));
    std::unique_ptr<QWidget> window = shown.Open(home->Data());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Lets pending layout and paint events run before anything is grabbed or measured.
    QApplication::processEvents();
    const QString folder = qEnvironmentVariable("ZARO_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(window->grab().save(QDir(folder).filePath(shown.Name + ".png")));
    }

    QStringList problems = ClippedWindowTitle(window.get());
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        // Each widget goes to the first branch it fits; labels and buttons without text match no
        // branch and are not measured.
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            problems << ClippedCombo(combo) << ClippedComboEntries(combo);
        else if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
            problems << ClippedControl(label, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
            problems << ClippedControl(button, button->text());
        else if (auto* bar = qobject_cast<QTabBar*>(widget))
            problems << ClippedTabs(bar);
        else if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->orientation() == Qt::Horizontal)
            problems << ClippedTitles(header);
    }
    const QList<TShownText> texts = ShownTexts(window.get());
    problems << MissingGlyphs(texts);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    // A window without any text would pass every check above.
    QVERIFY(texts.size() > 1);
}

// The checks themselves: a caption squeezed, one hidden under its neighbour, a tab narrower than its
// text, a title wider than the window, a drop-down too narrow for its text, and a glyph the font lacks are each reported.
void TestScreens::cutTextIsCaught() {
    QWidget window;
    // Each widget here is placed so it must fail: a 40 px label for a long caption, a label half
    // under a sibling, and a tab widget too narrow for its tab.
    window.resize(300, 200);
    auto* squeezed = new QLabel("Длинная подпись поля", &window);
    squeezed->setGeometry(10, 10, 40, 20);
    auto* covered = new QLabel("Заказчик", &window);
    covered->setGeometry(10, 40, 100, 30);
    auto* cover = new QWidget(&window);
    // Autofill makes the cover opaque, so its area is taken out of what the label beneath it can
    // show.
    cover->setAutoFillBackground(true);
    cover->setGeometry(50, 40, 100, 30);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(10, 80, 60, 100);
    // Eliding keeps the tab inside the bar but narrower than its text, which is the case the width
    // check catches.
    tabs->tabBar()->setElideMode(Qt::ElideRight);
    tabs->addTab(new QWidget, "Обновления");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!ClippedControl(squeezed, squeezed->text()).isEmpty());
    QVERIFY(!ClippedControl(covered, covered->text()).isEmpty());
    QVERIFY(!ClippedTabs(tabs->tabBar()).isEmpty());
    window.setWindowTitle("Экспорт в календарь очень длинного периода за многие годы работы");
    QVERIFY(!ClippedWindowTitle(&window).isEmpty());
    window.setWindowTitle("Окно");
    QVERIFY(ClippedWindowTitle(&window).isEmpty());
    // A drop-down narrower than its current text.
    auto* narrow = new QComboBox(&window);
    narrow->addItem("Автоматизация склада и учёта поставок");
    narrow->setGeometry(10, 10, 80, 24);
    narrow->show();
    QVERIFY(!ClippedCombo(narrow).isEmpty());
    auto* whole = new QComboBox(&window);
    whole->addItems({"Да", "Нет"});
    whole->adjustSize();
    whole->move(200, 10);
    whole->show();
    // A combo sized to its own hint is the passing case; both checks must find nothing.
    QVERIFY2(ClippedCombo(whole).isEmpty(), qPrintable(ClippedCombo(whole).join("\n")));
    QVERIFY2(ClippedComboEntries(whole).isEmpty(), qPrintable(ClippedComboEntries(whole).join("\n")));
    // A list held narrower than one of its entries.
    whole->addItem("Автоматизация склада и учёта поставок");
    // Capping the width of the popup's window holds the list narrower than the long entry added
    // above.
    whole->view()->window()->setMaximumWidth(80);
    QVERIFY(!ClippedComboEntries(whole).isEmpty());
    QFont font = window.font();
    QVERIFY(MissingGlyphs({{"label", "Заказчик", font}}).isEmpty());
    // A letter the font has no glyph for must be reported, while the caption just before it must
    // not be.
    QVERIFY(!MissingGlyphs({{"label", QString::fromUcs4(U"\U00013000"), font}}).isEmpty());
}

// The summary of the demonstration month as a PDF, saved beside the pictures to be looked at.
void TestScreens::summaryOnPaper() {
    auto form = std::make_unique<TFormReportSvod>(home->Data());
    // Page 1 is the one the screens list opens as "TFormReportSvod-tasks".
    form->PageControl1->setCurrentIndex(1);
    form->resize(1000, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTemporaryDir scratch;
    // Without the variable, the PDF goes to a scratch folder that is removed when the test ends,
    // so only the saving itself is tested.
    const QString folder = qEnvironmentVariable("ZARO_SCREENSHOTS", scratch.path());
    QString reason;
    QVERIFY2(SaveReportPdf(form->PrintContent(), QDir(folder).filePath("TFormReportSvod-tasks.pdf"), &reason),
             qPrintable(reason));
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
