#include <QAction>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTreeView>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTcpServer>
#include <QtTest>

#include "storage/BaseBackup.h"

#include "ui/widgets/ChangeEvent.h"
#include "app/widgets/DesktopNotifier.h"
#include "app/widgets/FormAboutZARO.h"
#include "app/widgets/MainIcons.h"
#include "app/widgets/FormMain.h"
#include "app/widgets/MainViews.h"
#include "calendar/widgets/DayColumn.h"
#include "calendar/widgets/FrameMultyDay.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "calendar/widgets/JobBox.h"
#include "lists/widgets/FormBaseList.h"
#include "lists/widgets/FormDict.h"
#include "lists/widgets/FrameListJob.h"
#include "lists/widgets/FrameListJobs.h"
#include "lists/widgets/FrameListOtherJob.h"
#include "lists/widgets/FrameListReference.h"
#include "lists/widgets/Grid.h"
#include "ui/widgets/JobEditorHooks.h"
#include "model/Job.h"
#include "model/ReminderObject.h"
#include "reminders/widgets/FormShowReminder.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/OldBaseImport.h"
#include "setup/widgets/FormImportReport.h"
#include "setup/widgets/FormRestoreBackup.h"
#include "support/TestHome.h"

class TestFormMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void withoutBaseOnlyOpenAndCreate();
    void everyCommand_data();
    void everyCommand();
    void menusToolBarsAndTrayMenu();
    void bundledIconsAreDrawn();
    void helpCommands_data();
    void helpCommands();
    void demoDatesCommandOnlyForADemoBase();
    void commandsOpenTheirWindows_data();
    void commandsOpenTheirWindows();
    void createOpenCompactAndExit();
    void openCarriesAnOldBaseOver_data();
    void openCarriesAnOldBaseOver();
    void openingABaseAsksForANewVersion();
    void viewSetting_data();
    void viewSetting();
    void exitQuestion_data();
    void exitQuestion();
    void placementSurvivesRestart();
    void firstStartTakesMostOfTheScreen();
    void narrowWindowKeepsTheDayAndTheStatusBarReadable();
    void jobSavedElsewhereReachesOnlyItsColumn();
    void weekAndThreeDayPaging();
    void dragToAnotherColumnOfTheWeek();
    void dropOverTheWeekHeaderSavesNothing();
    void dayChangeMovesDayViewToNewToday();
    void minimiseWithoutTrayKeepsWindowReachable();
    void hidingForTheTrayKeepsWaitingDialogsAndTheMaximisedState();
    void taskListOpensOnceAndComesBack();
    void newTaskCommandOpensTheTaskEditor();
    void ctrlJInAJobListMakesATaskElsewhereAJob();
    void referenceMenuOpensTheLists_data();
    void referenceMenuOpensTheLists();
    void comingEventsAnnouncement_data();
    void comingEventsAnnouncement();
    void dueRemindersPopUpAndReachTheDesktopOnce();
    void newReminderCommandReachesThePopUp();
    void aClosedPopUpStaysClosedUntilItsNextMoment_data();
    void aClosedPopUpStaysClosedUntilItsNextMoment();
    void reportWindowsOpenOnce_data();
    void reportWindowsOpenOnce();
    void theDaysCopyIsTakenAtOpenAndAtExitWhenChanged();
    void restoreFromACopyWithTheWindowOpen();
    void restoreDialogClosedOrRefused_data();
    void restoreDialogClosedOrRefused();
    void restoreDialogOfAServerBaseShowsNoPassword();

private:
    void WriteIni(TTestHome& home, const QString& key, const QString& value);
};

void TestFormMain::init() {
    TClock::SetNow(EncodeDate(2026, 12, 9) + EncodeTime(11, 30));  // a Wednesday
    TChangeEvent::Install();
}

void TestFormMain::theDaysCopyIsTakenAtOpenAndAtExitWhenChanged() {
    TTestHome home;
    TdmMain& data = home.Data();
    const TBaseBackup backup(home.Path(QStringLiteral("data/qel.zaro")));
    auto jobsInNewest = [&] {
        const QList<TBackupCopy> copies = backup.Copies(true);
        return copies.isEmpty() ? -1 : copies.first().Jobs;
    };
    {
        TFormMain window(data, CreateMainView);
        window.OpenBase(false);
        QTRY_COMPARE(backup.Copies().size(), 1);
        QCOMPARE(jobsInNewest(), 0);
    }
    // Closed unchanged: no second copy.
    QCOMPARE(backup.Copies().size(), 1);
    {
        TFormMain window(data, CreateMainView);
        window.OpenBase(false);
        // The day has its copy already.
        QTest::qWait(200);
        QCOMPARE(backup.Copies().size(), 1);
        data.ExecSQL(QStringLiteral("insert into Job (PlanJob, JobDate) values ('Новое', ?)"), {TClock::Today()});
        TClock::SetNow(TClock::Now() + EncodeTime(1, 0));
    }
    // Changed, then closed: a copy holding the change, the day's earlier one let go by the rule.
    QCOMPARE(backup.Copies().size(), 1);
    QCOMPARE(jobsInNewest(), 1);
    QCOMPARE(backup.Copies().first().Taken.time(), QTime(12, 30));
    // The next day opens with a copy of its own.
    TClock::SetNow(TClock::Now() + 1);
    {
        TFormMain window(data, CreateMainView);
        window.OpenBase(false);
        QTRY_COMPARE(backup.Copies().size(), 2);
    }
}

namespace {

// The texts of the jobs the main window's view shows.
QStringList ShownJobs(TFormMain& window) {
    QStringList shown;
    if (window.MainFrame())
        for (TJobBox* box : window.MainFrame()->findChildren<TJobBox*>())
            // A reloaded column hides the boxes it lets go before they are freed.
            if (!box->isHidden()) shown << box->Job().PlanJob;
    shown.sort();
    return shown;
}

void AddJob(TdmMain& data, const QString& text) {
    TJob job(data);
    job.PlanJob = text;
    job.JobDate = TClock::Today();
    job.TimePlanStart = EncodeTime(9, 0);
    job.TimePlanStartisPlan = true;
    job.TimePlanExecution = EncodeTime(1, 0);
    QVERIFY(job.Save() > 0);
}

// Acts on the restore window once it waits for an answer; the rows it listed are kept.
void OnRestoreWindow(QStringList& rows, std::function<void(TFormRestoreBackup&)> act) {
    QTimer::singleShot(0, [&rows, act] {
        auto* dialog = qobject_cast<TFormRestoreBackup*>(QApplication::activeModalWidget());
        if (!dialog) return;
        for (int row = 0; row < dialog->Copies()->rowCount(); ++row)
            rows << dialog->Copies()->item(row, 0)->text() + " | " + dialog->Copies()->item(row, 1)->text() + " | " +
                        dialog->Copies()->item(row, 2)->text();
        act(*dialog);
    });
}

}  // namespace

void TestFormMain::restoreFromACopyWithTheWindowOpen() {
    TTestHome home;
    TdmMain& data = home.Data();
    AddJob(data, QStringLiteral("Из копии"));
    const TBaseBackup backup(home.Path(QStringLiteral("data/qel.zaro")));
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QTRY_COMPARE(backup.Copies().size(), 1);
    // Changed since the copy, and shown so.
    data.ExecSQL(QStringLiteral("delete from Job"));
    AddJob(data, QStringLiteral("После копии"));
    AddJob(data, QStringLiteral("Ещё одно"));
    // The view made anew shows the base as it is now.
    window.SetMainView(1);
    QCOMPARE(ShownJobs(window), QStringList({"Ещё одно", "После копии"}));
    TClock::SetNow(TClock::Now() + EncodeTime(1, 0));

    QStringList rows;
    bool restoreEnabled = false;
    OnRestoreWindow(rows, [&](TFormRestoreBackup& dialog) {
        restoreEnabled = dialog.ButtonRestore()->isEnabled();
        dialog.Copies()->selectRow(0);
        QTest::mouseClick(dialog.ButtonRestore(), Qt::LeftButton);
    });
    home.Prompt.Answers = {TMsgButton::Yes};
    window.ActionRestoreBackup->trigger();
    QVERIFY(restoreEnabled);
    QCOMPARE(rows.size(), 1);
    QVERIFY2(QRegularExpression("^09\\.12\\.2026 11:30:00 \\| \\d+(,\\d)? КБ \\| 1$").match(rows.value(0)).hasMatch(),
             qPrintable(rows.value(0)));
    QCOMPARE(home.Prompt.Questions.size(), 1);
    QVERIFY2(home.Prompt.Questions.value(0).startsWith("Восстановить базу из копии от 09.12.2026 11:30:00 (дел: 1)?"),
             qPrintable(home.Prompt.Questions.value(0)));
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY2(home.Prompt.Errors.isEmpty(), qPrintable(home.Prompt.Errors.join('\n')));

    // The window shows the copy's content on the reopened base.
    QVERIFY(data.IsConnected());
    QCOMPARE(data.DatabasePath(), backup.BasePath());
    QVERIFY(window.MainFrame());
    QCOMPARE(data.SelectValue("select group_concat(PlanJob) from Job").toString(), QStringLiteral("Из копии"));
    QCOMPARE(ShownJobs(window), QStringList({"Из копии"}));
    // The base as it was before is a copy of its own, the newest, and can be restored in turn.
    const QList<TBackupCopy> copies = backup.Copies(true);
    QCOMPARE(copies.size(), 2);
    QCOMPARE(copies.first().Taken.time(), QTime(12, 30));
    QCOMPARE(copies.first().Jobs, 2);
    QVERIFY(window.statusBar()->currentMessage().startsWith("База восстановлена из копии "));

    rows.clear();
    OnRestoreWindow(rows, [&](TFormRestoreBackup& dialog) {
        dialog.Copies()->selectRow(0);
        QTest::mouseClick(dialog.ButtonRestore(), Qt::LeftButton);
    });
    home.Prompt.Answers = {TMsgButton::Yes};
    window.ActionRestoreBackup->trigger();
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows.value(0).startsWith("09.12.2026 12:30:00 | "));
    QVERIFY(rows.value(0).endsWith(" | 2"));
    QCOMPARE(ShownJobs(window), QStringList({"Ещё одно", "После копии"}));
}

void TestFormMain::restoreDialogClosedOrRefused_data() {
    QTest::addColumn<QString>("way");
    // Closed without a choice, the choice refused at the question, no copy at all, a base open
    // for reading only, and a copy that cannot be read, whose restore fails with its reason.
    QTest::newRow("closed") << "closed";
    QTest::newRow("refused") << "refused";
    QTest::newRow("no copies") << "none";
    QTest::newRow("read-only base") << "read-only";
    QTest::newRow("damaged copy") << "damaged";
}

void TestFormMain::restoreDialogOfAServerBaseShowsNoPassword() {
    TScriptedPrompt prompt;
    const TBaseBackup backup(QStringLiteral("postgresql://anna:s3cret@db.office/zaro"), QString());
    TFormRestoreBackup dialog(backup, false, prompt);
    QString shown;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) shown += label->text();
    QVERIFY2(shown.contains(QStringLiteral("не является файлом")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("s3cret")), qPrintable(shown));
}

void TestFormMain::restoreDialogClosedOrRefused() {
    QFETCH(QString, way);
    TTestHome home;
    TdmMain& data = home.Data();
    AddJob(data, QStringLiteral("Из копии"));
    const TBaseBackup backup(home.Path(QStringLiteral("data/qel.zaro")));
    TFormMain window(data, CreateMainView);
    window.show();
    const bool readOnly = way == "read-only";
    // Root may write anywhere: the opening is told that this base cannot be written.
    struct TWriteCheckScope {
        explicit TWriteCheckScope(bool deny) {
            if (deny) TFormBaseData::SetWriteCheck([](const QString&) { return false; });
        }
        ~TWriteCheckScope() { TFormBaseData::SetWriteCheck({}); }
    } writeCheck(readOnly);
    window.OpenBase(false);
    if (readOnly) {
        // A base that cannot be written gets no copy of the day; one is taken by hand.
        QVERIFY(data.IsReadOnly());
        QString error;
        QVERIFY2(!backup.Take(DaysToDateTime(TClock::Now()), error).isEmpty(), qPrintable(error));
    }
    QTRY_COMPARE(backup.Copies().size(), 1);
    const QString copy = backup.Copies().first().Path;
    if (way == "none") QVERIFY(QFile::remove(copy));
    if (way == "damaged") {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    const QString shown = readOnly ? QStringLiteral("Из копии") : QStringLiteral("После копии");
    if (!readOnly) {
        data.ExecSQL(QStringLiteral("delete from Job"));
        AddJob(data, shown);
    }
    window.SetMainView(1);
    QCOMPARE(ShownJobs(window), QStringList{shown});

    QStringList rows;
    bool restoreEnabled = true, stillOpen = false;
    QString note;
    OnRestoreWindow(rows, [&](TFormRestoreBackup& dialog) {
        restoreEnabled = dialog.ButtonRestore()->isEnabled();
        note = dialog.LabelNote()->text();
        if (way == "refused" || way == "damaged") {
            QTest::mouseClick(dialog.ButtonRestore(), Qt::LeftButton);
            stillOpen = dialog.isVisible();
        }
        if (dialog.isVisible()) QTest::mouseClick(dialog.ButtonClose(), Qt::LeftButton);
    });
    home.Prompt.Answers = {way == "refused" ? TMsgButton::No : TMsgButton::Yes};
    window.ActionRestoreBackup->trigger();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(restoreEnabled, way != "none" && !readOnly);
    if (way == "none") {
        QVERIFY(rows.isEmpty());
        QVERIFY2(note.startsWith("Копий этой базы пока нет."), qPrintable(note));
        QVERIFY(note.contains(backup.Folder()));
    } else {
        if (readOnly)
            QCOMPARE(note, "База " + backup.BasePath() +
                               " открыта только для чтения, поэтому восстановить её из копии нельзя.");
        QCOMPARE(rows.size(), 1);
    }
    QCOMPARE(stillOpen, way == "refused");
    QCOMPARE(home.Prompt.Questions.size(), way == "refused" || way == "damaged" ? 1 : 0);
    if (way == "damaged") {
        QVERIFY(rows.value(0).endsWith(" | не читается"));
        QCOMPARE(home.Prompt.Errors.size(), 1);
        QVERIFY2(home.Prompt.Errors.value(0).startsWith("База не восстановлена и осталась такой, какой была.\n"
                                                        "Копия не восстановлена: "),
                 qPrintable(home.Prompt.Errors.value(0)));
    } else {
        QVERIFY(home.Prompt.Errors.isEmpty());
    }
    // Nothing changed: the same base open, showing what it held.
    QVERIFY(data.IsConnected());
    QCOMPARE(ShownJobs(window), QStringList{shown});
    QCOMPARE(backup.Copies().size(), way == "none" ? 0 : 1);
}

void TestFormMain::WriteIni(TTestHome& home, const QString& key, const QString& value) {
    QSettings ini(home.Path(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Defaults/") + key, value);
}

void TestFormMain::withoutBaseOnlyOpenAndCreate() {
    TTestHome home;
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QCOMPARE(window.MainView(), 0);
    QVERIFY(home.Prompt.Errors.value(0).startsWith(QStringLiteral("Ошибка при открытии файла: ") +
                                                   home.Path(QStringLiteral("data/qel"))));
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->menu() || action->text().isEmpty()) continue;
        // The tray's "Показать" and "Выход" stay too: without them a hidden window is lost.
        // Help needs no base either.
        const bool expected = action == window.ActionOpen || action == window.ActionOpenServer ||
                              action == window.ActionCreate ||
                              action == window.ActionShow || action == window.ActionExit ||
                              action == window.ActionOpenSite || action == window.ActionAbout;
        QVERIFY2(action->isEnabled() == expected, qPrintable(action->text()));
    }
    QVERIFY(window.MainFrame() == nullptr);
    window.hide();
    window.ActionShow->trigger();
    QVERIFY(window.isVisible());
}

namespace {

// Every command of the main window: its caption, the menu it is filed under ("" for none), its
// tool tip, its short cut, and whether it works without an open base.
struct TCommand {
    const char* Name;
    QString Caption;
    QString Menu;
    QString ToolTip;
    QString Shortcut;
    bool WithoutBase;
};

QList<TCommand> Commands() {
    return {
        {"ActionNewJob", "Дело", "Файл/Создать", "Новое дело", "Ctrl+J", false},
        {"ActionNewTask", "Задачу", "Файл/Создать", "Новая задача", "Ctrl+T", false},
        {"ActionNewRemind", "Напоминание", "Файл/Создать", "Новое напоминание", "Ctrl+R", false},
        {"ActionCreate", "Создать", "Файл/База данных", "Создать", "", true},
        {"ActionOpen", "Открыть", "Файл/База данных", "Открыть", "", true},
        {"ActionOpenServer", "Открыть на сервере…", "Файл/База данных", "Открыть базу на сервере PostgreSQL", "", true},
        {"ActionCopyBase", "Копировать в…", "Файл/База данных",
         "Копировать базу в новый файл или в пустую базу на сервере", "", false},
        {"ActionRestoreBackup", "Восстановить из копии…", "Файл/База данных",
         "Вернуть базу к одной из её резервных копий", "", false},
        {"ActionUpdateDateinDemo", "Обновить даты в демоданных", "Файл/База данных", "Обновить даты в демоданных", "",
         false},
        {"ActionMinimize", "Минимизировать", "Файл", "Минимизировать", "Ctrl+Alt+M", false},
        {"ActionUndoDelete", "Отменить удаление", "Правка", "Отменить удаление", "Ctrl+Z", false},
        // The way out and back from the tray stay, and help needs no base.
        {"ActionExit", "Выход", "Файл", "Выход", "", true},
        {"ActionPersons", "Контакты", "Справочники", "Контакты", "", false},
        {"ActionCustomers", "Заказчики", "Справочники", "Заказчики", "", false},
        {"ActionProjects", "Проекты", "Справочники", "Проекты", "", false},
        {"ActionEvents", "События", "Справочники", "События", "", false},
        {"ActionDictPlace", "Место", "Справочники", "Место", "", false},
        {"ActionKindJob", "Категории дел", "Справочники", "Категории дел", "", false},
        {"ActionDictImportance", "Приоритет", "Справочники", "Приоритет", "", false},
        {"ActionReminders", "Напоминания", "Справочники", "Напоминания", "", false},
        {"ActionViewDay", "День", "Вид", "Один день", "", false},
        {"ActionViewListJobs", "Дела", "Вид", "Список дел", "", false},
        {"ActionViewListTasks", "Задачи", "Вид", "Актуальные задачи", "", false},
        {"ActionViewTreeDays", "Три дня", "Вид", "Три дня", "", false},
        {"ActionViewWeek", "Неделя", "Вид", "Неделя", "", false},
        {"ActionListTask", "Список задач", "", "Список задач", "", false},
        {"ActionReport", "Отчет", "Отчеты", "Отчет", "", false},
        {"ActionSvod", "Сводные отчеты", "Отчеты", "Сводные отчеты", "", false},
        {"ActionExportCalendar", "Экспорт в календарь...", "Отчеты", "Дела и события периода в файл календаря (.ics)",
         "", false},
        {"ActionSettings", "Настройки", "Сервис", "Настройки", "", false},
        {"ActionCompact", "Сжать базу", "Сервис", "Сжать базу", "", false},
        {"ActionOpenSite", "Открыть домашнюю страницу в интернете", "Помощь", "Открыть домашнюю страницу в интернете", "",
         true},
        {"ActionAbout", "О программе...", "Помощь", "О программе", "", true},
        {"ActionShow", "Показать", "", "Показать", "", true},
    };
}

// The menus of the menu bar that hold an action, as "Файл/Создать".
QStringList MenuPaths(QMenu* menu, const QString& path, const QAction* action) {
    QStringList found;
    for (QAction* entry : menu->actions()) {
        if (entry == action) found << path;
        if (entry->menu()) found << MenuPaths(entry->menu(), path + "/" + entry->text(), action);
    }
    return found;
}

QStringList MenuPaths(QMenuBar* bar, const QAction* action) {
    QStringList found;
    for (QAction* entry : bar->actions())
        if (entry->menu()) found << MenuPaths(entry->menu(), entry->text(), action);
    return found;
}

QStringList Entries(const QList<QAction*>& actions) {
    QStringList entries;
    for (QAction* entry : actions) entries << (entry->isSeparator() ? "-" : entry->text());
    return entries;
}

QMenu* TopMenu(TFormMain& window, const QString& title) {
    for (QAction* entry : window.menuBar()->actions())
        if (entry->text() == title) return entry->menu();
    return nullptr;
}

}  // namespace

void TestFormMain::everyCommand_data() {
    QTest::addColumn<int>("row");
    const QList<TCommand> commands = Commands();
    for (int i = 0; i < commands.size(); ++i) QTest::newRow(commands[i].Name) << i;
}

void TestFormMain::everyCommand() {
    QFETCH(int, row);
    const TCommand command = Commands().at(row);
    TTestHome home;
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.OpenBase(false);
    QCOMPARE(window.MainView(), 0);
    auto* action = window.findChild<QAction*>(command.Name);
    QVERIFY(action);
    QCOMPARE(action->text(), command.Caption);
    QCOMPARE(MenuPaths(window.menuBar(), action), command.Menu.isEmpty() ? QStringList() : QStringList{command.Menu});
    QCOMPARE(action->toolTip(), command.ToolTip);
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), command.Shortcut);
    QVERIFY(!action->icon().isNull());
    QCOMPARE(action->isEnabled(), command.WithoutBase);

    home.CreateBase();
    window.OpenBase(false);
    QVERIFY(data.IsConnected());
    // Hidden, the demonstration command counts as disabled; it shows for a demonstration base only.
    QCOMPARE(action->isVisible(), action != window.ActionUpdateDateinDemo);
    // The undo waits for a deletion to undo.
    QCOMPARE(action->isEnabled(), action->isVisible() && action != window.ActionUndoDelete);
}

void TestFormMain::menusToolBarsAndTrayMenu() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    // The table above names every command the window has.
    QStringList named, listed;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->objectName().startsWith("Action")) named << action->objectName();
    for (const TCommand& command : Commands()) listed << command.Name;
    named.sort();
    listed.sort();
    QCOMPARE(named, listed);

    QCOMPARE(Entries(window.menuBar()->actions()),
             QStringList({"Файл", "Правка", "Справочники", "Вид", "Отчеты", "Сервис", "Помощь"}));
    // Each menu's entries in their order; commands added later may stand between them.
    const QList<QPair<QString, QStringList>> menus{
        {"Файл", {"Создать", "База данных", "Минимизировать", "Выход"}},
        {"Правка", {"Отменить удаление"}},
        {"Справочники",
         {"Контакты", "Заказчики", "Проекты", "-", "События", "-", "Место", "Категории дел", "Приоритет", "-",
          "Напоминания"}},
        {"Вид", {"День", "Дела", "Задачи", "Три дня", "Неделя"}},
        {"Отчеты", {"Отчет", "Сводные отчеты", "-", "Экспорт в календарь..."}},
        {"Сервис", {"Настройки", "Сжать базу"}},
        {"Помощь", {"Открыть домашнюю страницу в интернете", "О программе..."}},
    };
    for (const auto& [title, expected] : menus) {
        QMenu* menu = TopMenu(window, title);
        QVERIFY2(menu, qPrintable(title));
        QStringList shown = Entries(menu->actions());
        shown.erase(std::remove_if(shown.begin(), shown.end(), [&](const QString& entry) { return !expected.contains(entry); }),
                    shown.end());
        QCOMPARE(shown, expected);
        for (QAction* entry : menu->actions())
            if (!entry->isSeparator()) QVERIFY2(!entry->icon().isNull(), qPrintable(entry->text()));
    }
    QCOMPARE(Entries(TopMenu(window, "Файл")->actions().at(0)->menu()->actions()),
             QStringList({"Дело", "Задачу", "Напоминание"}));
    QCOMPARE(Entries(TopMenu(window, "Файл")->actions().at(1)->menu()->actions()),
             QStringList({"Создать", "Открыть", "Открыть на сервере…", "Копировать в…", "Восстановить из копии…",
                         "Обновить даты в демоданных"}));

    const QList<QPair<QString, QStringList>> bars{
        {"ToolBarView", {"День", "Три дня", "Неделя", "-", "Дела", "Задачи"}},
        {"ToolBarTasks", {"Список задач"}},
        {"ToolBarNew", {"Дело", "Задачу", "Напоминание"}},
    };
    for (const auto& [name, expected] : bars) {
        auto* bar = window.findChild<QToolBar*>(name);
        QVERIFY2(bar, qPrintable(name));
        QCOMPARE(Entries(bar->actions()), expected);
        // The captions stay beside the pictures.
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
    // The view buttons follow the view: exactly the current one is down.
    window.ActionViewWeek->trigger();
    int down = 0;
    for (QAction* entry : window.findChild<QToolBar*>("ToolBarView")->actions()) down += entry->isChecked() ? 1 : 0;
    QCOMPARE(down, 1);
    QVERIFY(window.ActionViewWeek->isChecked());

    QVERIFY(window.TrayIcon()->contextMenu());
    QCOMPARE(Entries(window.TrayIcon()->contextMenu()->actions()), QStringList({"Показать", "Выход"}));
    QVERIFY(!window.TrayIcon()->icon().isNull());
}

// On a desktop without an icon theme the built-in pictures show: each is drawn, not empty.
void TestFormMain::bundledIconsAreDrawn() {
    const QStringList names = QDir(":/icons").entryList({"*.svg"});
    QVERIFY(names.size() >= 16);
    for (const QString& file : names) {
        const QIcon icon = BundledIcon(QFileInfo(file).completeBaseName());
        QVERIFY2(!icon.isNull(), qPrintable(file));
        const QImage image = icon.pixmap(24, 24).toImage();
        QCOMPARE(image.size(), QSize(24, 24));
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        QVERIFY2(painted > 40, qPrintable(file));
    }
    QVERIFY(BundledIcon("no-such-picture").isNull());
}

void TestFormMain::helpCommands_data() {
    QTest::addColumn<bool>("withBase");
    QTest::newRow("a base is open") << true;
    QTest::newRow("no base") << false;
}

void TestFormMain::helpCommands() {
    QFETCH(bool, withBase);
    TTestHome home;
    if (withBase) home.CreateBase();
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QCOMPARE(data.IsConnected(), withBase);
    QList<QUrl> opened;
    bool opens = true;
    window.OpenUrl = [&](const QUrl& url) {
        opened << url;
        return opens;
    };
    window.ActionOpenSite->trigger();
    QCOMPARE(opened, QList<QUrl>{QUrl(TFormAboutZARO::SiteAddress())});
    QVERIFY(opened.at(0).scheme() == "https");

    // The About window: the base with its place and structure version, and the links going
    // through the same opener as the command.
    QString title, base;
    bool ownOpening = false;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TFormAboutZARO*>(QApplication::activeModalWidget());
        if (!about) return;
        title = about->windowTitle();
        base = about->LabelDatabase()->text();
        ownOpening = !about->LinkSite()->openExternalLinks() && !about->LinkContact()->openExternalLinks() &&
                     about->LinkSite()->isVisible() && about->ButtonOk()->isVisible();
        Q_EMIT about->LinkSite()->linkActivated(TFormAboutZARO::SiteAddress());
        Q_EMIT about->LinkContact()->linkActivated("mailto:" + TFormAboutZARO::ContactAddress());
        QTest::mouseClick(about->ButtonOk(), Qt::LeftButton);
    });
    window.ActionAbout->trigger();
    QCOMPARE(title, QStringLiteral("О программе"));
    QVERIFY(ownOpening);
    const QString path = home.Path("data/qel.zaro");
    QCOMPARE(base, "База данных: " + path + (withBase ? " (версия 1.0.4)" : " (не открыта)"));
    QCOMPARE(opened.size(), 3);
    QCOMPARE(opened.at(1), QUrl(TFormAboutZARO::SiteAddress()));
    QCOMPARE(opened.at(2), QUrl("mailto:" + TFormAboutZARO::ContactAddress()));
    QVERIFY(!QApplication::activeModalWidget());

    // A desktop that cannot open the address says so.
    opens = false;
    const int errors = home.Prompt.Errors.size();
    window.ActionOpenSite->trigger();
    QCOMPARE(home.Prompt.Errors.size(), errors + 1);
    QVERIFY(home.Prompt.Errors.last().startsWith("Не удалось открыть адрес " + TFormAboutZARO::SiteAddress()));
}

void TestFormMain::demoDatesCommandOnlyForADemoBase() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.OpenBase(false);
    QVERIFY(!window.ActionUpdateDateinDemo->isVisible());
    data.SetConfigNumber(QStringLiteral("demobase"), 1);
    // The demonstration's first week began on Monday 30 November; its Wednesday job moves to today.
    for (const TDateTime date : {EncodeDate(2026, 11, 30), EncodeDate(2026, 12, 2)}) {
        TJob job(data);
        job.PlanJob = QStringLiteral("Совещание");
        job.JobDate = date;
        job.TimePlanStart = EncodeTime(10, 0);
        job.TimePlanExecution = EncodeTime(1, 0);
        QVERIFY(job.Save() > 0);
    }
    window.OpenBase(false);
    QVERIFY(window.ActionUpdateDateinDemo->isVisible());
    QVERIFY(window.ActionUpdateDateinDemo->isEnabled());
    auto* day = qobject_cast<TFrameSingleDay*>(window.MainFrame());
    QVERIFY(day);
    QCOMPARE(day->DayColumn()->BoxCount(), 0);
    window.ActionUpdateDateinDemo->trigger();
    QCOMPARE(home.Prompt.Messages.last(), QStringLiteral("Обновление дат произведено успешно."));
    // The view shows the moved job without being chosen again.
    QCOMPARE(window.MainFrame(), day);
    QCOMPARE(day->DayColumn()->BoxCount(), 1);
}

void TestFormMain::commandsOpenTheirWindows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("Место") << "ActionDictPlace" << "TFormDict" << "Справочник" << QStringList{"Место"};
    QTest::newRow("Категории дел") << "ActionKindJob" << "TFormDict" << "Справочник" << QStringList{"Вид дела"};
    QTest::newRow("Приоритет") << "ActionDictImportance" << "TFormDict" << "Справочник" << QStringList{"Приоритет", "Вес"};
    QTest::newRow("Напоминания") << "ActionReminders" << "TFormBaseList" << "Список напоминаний" << QStringList();
    QTest::newRow("Настройки") << "ActionSettings" << "TFormSettings" << "Настройки" << QStringList();
    QTest::newRow("Экспорт в календарь") << "ActionExportCalendar" << "TFormCalendarExport" << "Экспорт в календарь"
                                         << QStringList();
}

// Each command that shows a window shows it modally, as the user expects of a reference.
void TestFormMain::commandsOpenTheirWindows() {
    QFETCH(QString, command);
    QFETCH(QString, windowClass);
    QFETCH(QString, title);
    QFETCH(QStringList, columns);
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QString shownClass, shownTitle;
    QStringList shownColumns;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        shownClass = QString::fromLatin1(modal->metaObject()->className());
        shownTitle = modal->windowTitle();
        if (auto* dictionary = qobject_cast<TFormDict*>(modal)) {
            QHeaderView* header = dictionary->Grid()->horizontalHeader();
            for (int i = 0; i < header->count(); ++i)
                if (!header->isSectionHidden(i))
                    shownColumns << dictionary->Grid()->model()->headerData(i, Qt::Horizontal).toString();
        }
        modal->close();
    });
    window.findChild<QAction*>(command)->trigger();
    QCOMPARE(shownClass, windowClass);
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownColumns, columns);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestFormMain::createOpenCompactAndExit() {
    TTestHome home;
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QVERIFY(!data.IsConnected());
    // The file chosen in the dialog: "Создать" adds the extension, makes the base and opens it.
    auto choose = [](const QString& path) {
        QTimer::singleShot(0, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    const QString created = home.Path("bases/work");
    QVERIFY(QDir().mkpath(home.Path("bases")));
    choose(created);
    window.ActionCreate->trigger();
    QVERIFY(data.IsConnected());
    QCOMPARE(data.DatabasePath(), created + ".zaro");
    QCOMPARE(window.MainView(), 1);
    // Saved, so the next start opens it.
    QCOMPARE(QSettings(home.Path("ZARO.ini"), QSettings::IniFormat).value("Defaults/Database").toString(),
             QStringLiteral("bases/work.zaro"));

    const QString other = home.CreateBase("other.zaro");
    choose(other);
    window.ActionOpen->trigger();
    QCOMPARE(data.DatabasePath(), other);

    // "Сжать базу" asks first; "Нет" leaves the base open and untouched.
    const QDateTime written = QFileInfo(other).lastModified();
    home.Prompt.Messages.clear();
    home.Prompt.Questions.clear();
    home.Prompt.Answers = {TMsgButton::No};
    window.ActionCompact->trigger();
    QCOMPARE(home.Prompt.Questions, QStringList{"Сжать базу данных? На время сжатия база будет закрыта."});
    QVERIFY(home.Prompt.Messages.isEmpty());
    QVERIFY(data.IsConnected());
    QCOMPARE(QFileInfo(other).lastModified(), written);
    // "Да" compacts it and tells the size before and after.
    home.Prompt.Answers = {TMsgButton::Yes};
    window.ActionCompact->trigger();
    QCOMPARE(home.Prompt.Questions.size(), 2);
    QCOMPARE(home.Prompt.Messages.size(), 1);
    const QString told = home.Prompt.Messages.value(0);
    QVERIFY2(told.startsWith("База данных сжата успешно, программа будет перезапущена.\nРазмер базы: был "), qPrintable(told));
    QVERIFY2(QRegularExpression("был \\d+(,\\d)? КБ, стал \\d+(,\\d)? КБ\\.$").match(told).hasMatch(), qPrintable(told));
    QVERIFY(data.IsConnected());
    QCOMPARE(data.DatabasePath(), other);
    QVERIFY(window.MainFrame());

    // "Выход" ends at once, without the question that closing the window asks.
    int asked = 0;
    window.ConfirmExit = [&] {
        ++asked;
        return false;
    };
    window.ActionExit->trigger();
    // Ending, the application closes its windows; the main window lets itself be closed unasked.
    window.close();
    QCOMPARE(asked, 0);
    QVERIFY(!window.isVisible());
}

void TestFormMain::openCarriesAnOldBaseOver_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<bool>("oldNameIsOpen");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("carried");
    const QByteArray whole = "ZAROMDB\t1\nF\tJET4\nT\tJob\nC\tIDJob\tlong\nC\tPlanJob\ttext\n"
                             "R\t7\tСтарое дело\nE\t1\nZ\t1\n";
    QTest::newRow("beside another base") << whole << false << false << true;
    QTest::newRow("damaged keeps the open base") << whole.left(whole.size() - 4) << false << false << false;
    QTest::newRow("over the open base, replaced") << whole << true << true << true;
    QTest::newRow("over the open base, kept") << whole << true << false << false;
}

void TestFormMain::openCarriesAnOldBaseOver() {
    QFETCH(QByteArray, stream);
    QFETCH(bool, oldNameIsOpen);
    QFETCH(bool, replace);
    QFETCH(bool, carried);
    TTestHome home;
    QTemporaryDir fixtures;
    QFile streamFile(fixtures.filePath("stream.txt"));
    QVERIFY(streamFile.open(QIODevice::WriteOnly));
    streamFile.write(stream);
    streamFile.close();
    TOldBaseImport::SetDefaultReaderForTest("/bin/sh", {"-c", "cat '" + streamFile.fileName() + "'", "reader"});
    const QString open = home.CreateBase(oldNameIsOpen ? "old.zaro" : "data/qel.zaro");
    WriteIni(home, QStringLiteral("Database"), open);
    const QString oldBase = home.Path("old.mdb");
    QFile(oldBase).open(QIODevice::WriteOnly);
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QVERIFY(data.IsConnected());
    if (replace) home.Prompt.Answers.push_back(TMsgButton::Yes);
    QTimer::singleShot(0, [oldBase] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(oldBase);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    auto closeReport = new QTimer(&window);
    QObject::connect(closeReport, &QTimer::timeout, [] {
        if (auto* report = qobject_cast<TFormImportReport*>(QApplication::activeModalWidget())) report->accept();
    });
    closeReport->start(10);
    window.ActionOpen->trigger();
    TOldBaseImport::SetDefaultReaderForTest(QString());
    // Either way a base is open afterwards: the new one, or the one that was open before.
    QVERIFY(data.IsConnected());
    QCOMPARE(window.MainView(), 1);
    QCOMPARE(data.DatabasePath(), carried ? home.Path("old.zaro") : open);
    QCOMPARE(data.SelectValue("select count(*) from Job where PlanJob='Старое дело'").toInt(), carried ? 1 : 0);
    QCOMPARE(QFile(oldBase).size(), 0);
}

void TestFormMain::openingABaseAsksForANewVersion() {
    QTcpServer site;
    QVERIFY(site.listen(QHostAddress::LocalHost));
    TTestHome home;
    TdmMain& data = home.Data();
    data.Settings().NewVersionUrl = QStringLiteral("http://127.0.0.1:%1/files/zarover.txt").arg(site.serverPort());
    TFormMain window(data, CreateMainView);
    window.OpenBase(false);
    // The window is up at once; the question goes out meanwhile.
    QVERIFY(data.IsConnected());
    QTRY_VERIFY_WITH_TIMEOUT(site.hasPendingConnections(), 10000);
}

void TestFormMain::viewSetting_data() {
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("commandsEnabled");
    QTest::addColumn<QString>("frameClass");
    QTest::newRow("day") << "1" << true << "TFrameSingleDay";
    QTest::newRow("three days") << "2" << true << "TFrameMultyDay";
    QTest::newRow("week") << "3" << true << "TFrameMultyDay";
    QTest::newRow("jobs") << "4" << true << "TFrameListJobs";
    QTest::newRow("tasks") << "5" << true << "TFrameListTasks";
    QTest::newRow("none") << "0" << false << "";
    QTest::newRow("above five") << "7" << true << "";
}

void TestFormMain::viewSetting() {
    QFETCH(QString, view);
    QFETCH(bool, commandsEnabled);
    QFETCH(QString, frameClass);
    TTestHome home;
    home.CreateBase();
    WriteIni(home, QStringLiteral("MainView"), view);
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QVERIFY(data.IsConnected());
    QCOMPARE(window.ActionViewDay->isEnabled(), commandsEnabled);
    QVERIFY(window.ActionOpen->isEnabled());
    QCOMPARE(window.MainFrame() ? QString::fromLatin1(window.MainFrame()->metaObject()->className()) : QString(),
             frameClass);
    QCOMPARE(window.StatusPanel(0)->text(), QStringLiteral("09.12.26 среда"));
    QCOMPARE(window.StatusPanel(1)->text(), QStringLiteral("Учтено - 00:00 (не распределено - 11:30)"));
}

void TestFormMain::exitQuestion_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("no keeps the window") << false << false;
    QTest::newRow("Esc asks too") << false << true;
    QTest::newRow("yes closes") << true << false;
}

void TestFormMain::exitQuestion() {
    QFETCH(bool, answer);
    QFETCH(bool, byEsc);
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    int asked = 0;
    window.ConfirmExit = [&] {
        ++asked;
        return answer;
    };
    if (byEsc)
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        window.close();
    QCOMPARE(asked, 1);
    QCOMPARE(window.isVisible(), !answer);
}

void TestFormMain::placementSurvivesRestart() {
    TTestHome home;
    TdmMain& data = home.Data();
    {
        TFormMain window(data, CreateMainView);
        window.show();
        window.move(150, 120);
        window.resize(900, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    TFormMain window(data, CreateMainView);
    window.show();
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(150, 120));
    QCOMPARE(window.size(), QSize(900, 600));
}

void TestFormMain::firstStartTakesMostOfTheScreen() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    const QRect available = window.screen()->availableGeometry();
    QCOMPARE(window.frameGeometry().size(), available.size() * 0.8);
    QCOMPARE(window.frameGeometry().center(), available.center());
}

void TestFormMain::narrowWindowKeepsTheDayAndTheStatusBarReadable() {
    TTestHome home;
    home.CreateBase();
    WriteIni(home, QStringLiteral("MainView"), QStringLiteral("1"));
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    auto* day = qobject_cast<TFrameSingleDay*>(window.MainFrame());
    QVERIFY(day);
    window.resize(window.minimumSizeHint().width(), 500);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(day->DayColumn()->width() >= TFrameSingleDay::DayColumnMinimumWidth);
    QVERIFY(day->PanelRight()->width() < TFrameSingleDay::RightPanelWidth);
    // The totals went under the calendar and show whole.
    for (QLabel* label : {day->LabelTimePlanValue(), day->DeadlineLabel(0)})
        QVERIFY(label->contentsRect().width() >= label->minimumSizeHint().width() || !label->isVisible());
    for (int i = 0; i + 1 < 4; ++i)
        QVERIFY2(window.StatusPanel(i)->geometry().right() < window.StatusPanel(i + 1)->geometry().left(),
                 qPrintable(QString::number(i)));
    QVERIFY(window.StatusPanel(1)->IsElided() || window.StatusPanel(1)->width() >= window.StatusPanel(1)->sizeHint().width());

    // At its usual width the "Выполнить" grid shows every column whole without scrolling.
    window.resize(1000, 600);
    QTRY_COMPARE(day->PanelRight()->width(), TFrameSingleDay::RightPanelWidth);
    QTreeView* grid = day->OtherJobs()->Grid()->View();
    QHeaderView* header = grid->header();
    int total = 0;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        QVERIFY2(header->sectionSize(i) >= header->sectionSizeHint(i),
                 qPrintable(grid->model()->headerData(i, Qt::Horizontal).toString()));
        total += header->sectionSize(i);
    }
    QVERIFY(total <= grid->viewport()->width());
}

void TestFormMain::jobSavedElsewhereReachesOnlyItsColumn() {
    TTestHome home;
    home.CreateBase();
    WriteIni(home, QStringLiteral("MainView"), QStringLiteral("3"));
    TdmMain& data = home.Data(false);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    auto* week = qobject_cast<TFrameMultyDay*>(window.MainFrame());
    QVERIFY(week);
    TJob job(data);
    job.PlanJob = QStringLiteral("Совещание");
    job.JobDate = EncodeDate(2026, 12, 11);  // Friday
    job.TimePlanStart = EncodeTime(10, 0);
    job.TimePlanExecution = EncodeTime(1, 0);
    QVERIFY(job.Save() > 0);
    BroadcastToForms(WM_JOB_CHANGED, job.ID, CHANGE_CREATED);
    for (int i = 0; i < week->ColumnCount(); ++i) QCOMPARE(week->Column(i)->BoxCount(), i == 4 ? 1 : 0);
    QCOMPARE(window.StatusPanel(1)->text(), QStringLiteral("Учтено - 00:00 (не распределено - 11:30)"));
}

void TestFormMain::weekAndThreeDayPaging() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    window.ActionViewWeek->trigger();
    auto* week = qobject_cast<TFrameMultyDay*>(window.MainFrame());
    QVERIFY(week);
    QCOMPARE(week->ColumnCount(), 7);
    QCOMPARE(week->FirstDate(), EncodeDate(2026, 12, 7));
    QCOMPARE(week->HeaderLabel(0)->text(), QStringLiteral("07 понедельник"));
    QTest::mouseClick(week->ButtonNext(), Qt::LeftButton);
    QCOMPARE(week->FirstDate(), EncodeDate(2026, 12, 14));
    QCOMPARE(week->Column(6)->Date(), EncodeDate(2026, 12, 20));
    window.ActionViewTreeDays->trigger();
    auto* three = qobject_cast<TFrameMultyDay*>(window.MainFrame());
    QCOMPARE(three->ColumnCount(), 3);
    QCOMPARE(three->FirstDate(), EncodeDate(2026, 12, 9));
    QTest::mouseClick(three->ButtonPrevious(), Qt::LeftButton);
    QCOMPARE(three->FirstDate(), EncodeDate(2026, 12, 6));
    // The same view chosen again keeps its dates.
    window.ActionViewTreeDays->trigger();
    QCOMPARE(qobject_cast<TFrameMultyDay*>(window.MainFrame())->FirstDate(), EncodeDate(2026, 12, 6));
    window.ActionViewDay->trigger();
    auto* day = qobject_cast<TFrameSingleDay*>(window.MainFrame());
    QVERIFY(day);
    day->GoToDate(EncodeDate(2026, 12, 24));
    window.ActionViewDay->trigger();
    QCOMPARE(window.MainFrame(), day);
    QCOMPARE(day->Date(), EncodeDate(2026, 12, 24));
}

namespace {

// The week view of the main window on a fresh base, with one job on Wednesday 9:00 (firm start).
struct TWeekWithJob {
    TTestHome home;
    TdmMain& data;
    TFormMain window;
    TJob job;
    TFrameMultyDay* week = nullptr;
    TJobBox* box = nullptr;

    TWeekWithJob() : data(OpenData(home)), window(data, CreateMainView), job(data) {
        window.resize(1000, 700);
        window.show();
        window.OpenBase(false);
        // The view is shown, and its columns laid out, once the event loop has run.
        if (!QTest::qWaitForWindowExposed(&window)) return;
        QCoreApplication::processEvents();
        job.PlanJob = QStringLiteral("Совещание");
        job.JobDate = EncodeDate(2026, 12, 9);
        job.TimePlanStart = EncodeTime(9, 0);
        job.TimePlanStartisPlan = true;
        job.TimePlanExecution = EncodeTime(1, 0);
        if (job.Save() <= 0) return;
        BroadcastToForms(WM_JOB_CHANGED, job.ID, CHANGE_CREATED);
        week = qobject_cast<TFrameMultyDay*>(window.MainFrame());
        if (week) box = week->Column(2)->BoxOfJob(job.ID);
    }
    static TdmMain& OpenData(TTestHome& home) {
        home.CreateBase();
        QSettings ini(home.Path(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Defaults/MainView"), QStringLiteral("3"));
        return home.Data(false);
    }
    // A press on the box, two moves and a release, at points given in the window.
    void Drag(QPoint from, QPoint to) {
        const auto at = [this](QPoint point) { return box->mapFrom(&window, point); };
        QTest::mousePress(box, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(box, at((from + to) / 2));
        QTest::mouseMove(box, at(to));
        QTest::mouseRelease(box, Qt::LeftButton, {}, at(to));
    }
    TJob Stored() {
        TJob stored(data, job.ID);
        stored.Load();
        return stored;
    }
};

}  // namespace

void TestFormMain::dragToAnotherColumnOfTheWeek() {
    TWeekWithJob test;
    QVERIFY(test.box);
    TFrameMultyDay* week = test.week;
    // One column to the right and one hour down, through the window the way the mouse goes.
    const QPoint from = test.box->mapTo(&test.window, test.box->rect().center());
    const QPoint step(week->Column(3)->x() - week->Column(2)->x(), qRound(week->PixelsPerDay() / 24.0));
    test.Drag(from, from + step);

    const TJob stored = test.Stored();
    QCOMPARE(stored.JobDate, EncodeDate(2026, 12, 10));
    QCOMPARE(qRound(stored.TimePlanStart * 1440), 10 * 60);
    QVERIFY(stored.TimePlanStartisPlan);
    QVERIFY(!week->Column(2)->BoxOfJob(test.job.ID));
    QCOMPARE(week->Column(3)->BoxOfJob(test.job.ID), test.box);
}

void TestFormMain::dropOverTheWeekHeaderSavesNothing() {
    TWeekWithJob test;
    QVERIFY(test.box);
    QVERIFY(test.box->isVisible());
    TFrameMultyDay* week = test.week;
    const QPoint from = test.box->mapTo(&test.window, test.box->rect().center());
    const QPoint header = week->HeaderLabel(3)->mapTo(&test.window, week->HeaderLabel(3)->rect().center());
    test.Drag(from, header);

    const TJob stored = test.Stored();
    QCOMPARE(stored.JobDate, EncodeDate(2026, 12, 9));
    QCOMPARE(qRound(stored.TimePlanStart * 1440), 9 * 60);
    QVERIFY(week->Column(2)->BoxOfJob(test.job.ID));
    QVERIFY(!week->Column(3)->BoxOfJob(test.job.ID));
}

void TestFormMain::dayChangeMovesDayViewToNewToday() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("insert into Job (PlanJob, JobDate, TimePlanExecution, Completed) values ('x', ?, ?, 0)"),
                 {EncodeDate(2026, 12, 9), EncodeTime(1, 0)});
    data.ExecSQL(QStringLiteral("insert into Events (NameEvent, DayEvent, MonthEvent, TypeofEvent) values ('y', 10, 12, 2)"));
    TFormMain window(data, CreateMainView);
    QList<int> announced;
    window.ShowEventsWindow = [&](int mode) { announced << mode; };
    window.show();
    window.OpenBase(false);
    auto* day = qobject_cast<TFrameSingleDay*>(window.MainFrame());
    QCOMPARE(day->Date(), EncodeDate(2026, 12, 9));
    QCOMPARE(window.StatusPanel(2)->text(), QStringLiteral("0/0"));
    QTest::qWait(10);
    // Tomorrow's event lies within the week announced ahead.
    QCOMPARE(announced, QList<int>({0}));
    TClock::SetNow(EncodeDate(2026, 12, 10) + EncodeTime(0, 1));
    data.TimerTick();
    // The new day's event is announced at once; the next tick does not repeat it.
    QCOMPARE(announced, QList<int>({0, 0}));
    data.TimerTick();
    QCOMPARE(announced, QList<int>({0, 0}));
    QCOMPARE(window.StatusPanel(0)->text(), QStringLiteral("10.12.26 четверг"));
    QCOMPARE(window.StatusPanel(2)->text(), QStringLiteral("0/1"));
    // The same view, so whatever it opened (a question, the unplaced jobs) is still in good hands.
    QCOMPARE(window.MainFrame(), day);
    QCOMPARE(day->Date(), EncodeDate(2026, 12, 10));
    // The open untimed job of yesterday moved to today.
    QCOMPARE(data.SelectValue(QStringLiteral("select JobDate from Job")).toDouble(), EncodeDate(2026, 12, 10));
}

void TestFormMain::minimiseWithoutTrayKeepsWindowReachable() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    window.ActionMinimize->trigger();
    QVERIFY(window.isMinimized());
    QVERIFY(window.isVisible());
    window.ActionShow->trigger();
    QVERIFY(!window.isMinimized());
}

void TestFormMain::hidingForTheTrayKeepsWaitingDialogsAndTheMaximisedState() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    window.showMaximized();
    window.showMinimized();
    window.RestoreFromTray();
    QVERIFY(window.isMaximized());

    // A dialog waiting for an answer is minimised, not hidden: hiding would end its wait.
    QDialog dialog(&window);
    bool stillWaiting = false;
    QTimer::singleShot(0, &dialog, [&] {
        window.HideOtherWindows();
        stillWaiting = dialog.isVisible();
        window.ShowOtherWindows();
        dialog.accept();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(stillWaiting);
}

void TestFormMain::taskListOpensOnceAndComesBack() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    window.ActionListTask->trigger();
    QPointer<QWidget> list = window.TaskListWindow();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QCOMPARE(list->windowTitle(), QStringLiteral("Список задач"));
    list->showMinimized();
    window.ActionListTask->trigger();
    QCOMPARE(window.TaskListWindow(), list.data());
    QVERIFY(!(list->windowState() & Qt::WindowMinimized));
    QVERIFY(list->isVisible());
    list->close();
    QTRY_VERIFY(!list);
    QVERIFY(!window.TaskListWindow());
    window.ActionListTask->trigger();
    QVERIFY(window.TaskListWindow());
    window.TaskListWindow()->close();
}

void TestFormMain::newTaskCommandOpensTheTaskEditor() {
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    const TJobEditorHooks saved = TJobEditorHooks::Installed();
    QList<QList<int>> calls;
    TJobEditorHooks::Installed().EditTask = [&](QWidget* owner, int taskId, int parentId, int jobId) {
        calls << QList<int>{owner == &window, taskId, parentId, jobId};
        return 0;
    };
    QCOMPARE(window.ActionNewTask->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    window.ActionNewTask->trigger();
    TJobEditorHooks::Install(saved);
    QCOMPARE(calls, (QList<QList<int>>{{1, 0, 0, 0}}));
}

void TestFormMain::ctrlJInAJobListMakesATaskElsewhereAJob() {
    TTestHome home;
    TdmMain& data = home.Data();
    TJob job(data);
    job.PlanJob = QStringLiteral("Отчёт");
    job.JobDate = TClock::Today();
    QVERIFY(data.SaveJob(job) > 0);
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    window.SetMainView(4);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* jobs = qobject_cast<TFrameListJobs*>(window.MainFrame());
    QVERIFY(jobs);
    const TJobEditorHooks saved = TJobEditorHooks::Installed();
    QList<int> tasksFromJobs;
    int newJobs = 0;
    TJobEditorHooks::Installed().EditTask = [&](QWidget*, int, int, int jobId) {
        tasksFromJobs << jobId;
        return 0;
    };
    TJobEditorHooks::Installed().NewJobDialog = [&](QWidget*, int, int, TDateTime, int) {
        ++newJobs;
        return 0;
    };
    QWidget* grid = jobs->CurrentList()->GetGrid();
    grid->setFocus();
    QCOMPARE(jobs->CurrentList()->GetCurrentId(), job.ID);
    QTest::keyClick(grid, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(tasksFromJobs, QList<int>{job.ID});
    QCOMPARE(newJobs, 0);
    window.menuBar()->setFocus();
    QTest::keyClick(window.menuBar(), Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(newJobs, 1);
    TJobEditorHooks::Install(saved);
}

void TestFormMain::referenceMenuOpensTheLists_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Контакты") << "Контакты" << "Список контактов" << "NamePerson" << "Петров";
    QTest::newRow("Заказчики") << "Заказчики" << "Список Заказчиков" << "NameCustomer" << "Ромашка";
    QTest::newRow("Проекты") << "Проекты" << "Список проектов" << "NameProject" << "Склад";
}

void TestFormMain::referenceMenuOpensTheLists() {
    QFETCH(QString, command);
    QFETCH(QString, caption);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL("insert into Customer (NameCustomer) values ('Ромашка')");
    data.ExecSQL("insert into Person (NamePerson) values ('Петров')");
    data.ExecSQL("insert into Project (NameProject) values ('Склад')");
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QMenu* references = nullptr;
    for (QAction* entry : window.menuBar()->actions())
        if (entry->text() == "Справочники") references = entry->menu();
    QVERIFY(references);
    QStringList entries;
    for (QAction* entry : references->actions()) entries << (entry->isSeparator() ? "-" : entry->text());
    QCOMPARE(entries, QStringList({"Контакты", "Заказчики", "Проекты", "-", "События", "-", "Место", "Категории дел",
                                   "Приоритет", "-", "Напоминания"}));

    QString title, first;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<TFormBaseList*>(QApplication::activeModalWidget());
        if (!list) return;
        modal = true;
        title = list->windowTitle();
        first = static_cast<TFrameListReference*>(list->Frame())->Grid()->CurrentValue(field).toString();
        list->close();
    });
    for (QAction* entry : references->actions())
        if (entry->text() == command) entry->trigger();
    QVERIFY(modal);
    QCOMPARE(title, caption);
    QCOMPARE(first, shown);
}

void TestFormMain::comingEventsAnnouncement_data() {
    QTest::addColumn<bool>("onceADay");
    QTest::addColumn<bool>("shownToday");
    // The December day of the one event, 0 for none; today is the 9th and the days ahead untouched.
    QTest::addColumn<int>("eventDay");
    QTest::addColumn<bool>("announced");
    QTest::newRow("an event today") << false << false << 9 << true;
    QTest::newRow("nothing to announce") << false << false << 0 << false;
    QTest::newRow("every start") << false << true << 9 << true;
    QTest::newRow("once a day, not yet") << true << false << 9 << true;
    QTest::newRow("once a day, done") << true << true << 9 << false;
    QTest::newRow("an event in six days") << false << false << 15 << true;
    QTest::newRow("an event in eight days") << false << false << 17 << false;
}

void TestFormMain::comingEventsAnnouncement() {
    QFETCH(bool, onceADay);
    QFETCH(bool, shownToday);
    QFETCH(int, eventDay);
    QFETCH(bool, announced);
    TTestHome home;
    TdmMain& data = home.Data();
    data.SetConfigNumber(QStringLiteral("seoo"), onceADay ? 1 : 0);
    const TDateTime today = EncodeDate(2026, 12, 9);
    if (shownToday) data.SetShowEventsDate(today);
    if (eventDay > 0)
        data.ExecSQL(QStringLiteral("insert into Events (NameEvent, DayEvent, MonthEvent, YearEvent, TypeofEvent) "
                                    "values ('Юбилей', ?, 12, 1976, 1)"),
                     {eventDay});
    TFormMain window(data, CreateMainView);
    QList<int> modes;
    window.ShowEventsWindow = [&](int mode) { modes << mode; };
    window.show();
    window.OpenBase(false);
    QTest::qWait(20);
    QCOMPARE(modes, announced ? QList<int>{0} : QList<int>{});
    if (announced) QCOMPARE(data.GetShowEventsDate(), today);
    // A double click on the status bar asks for the announcement whatever the rules say.
    QTest::mouseDClick(window.StatusPanel(2), Qt::LeftButton);
    QCOMPARE(modes.size(), announced ? 2 : 1);
    QCOMPARE(modes.last(), 0);
}

void TestFormMain::dueRemindersPopUpAndReachTheDesktopOnce() {
    TTestHome home;
    TdmMain& data = home.Data();
    const TDateTime now = TClock::Now();
    auto addReminder = [&](const QString& text, TDateTime at) {
        data.ExecSQL(QStringLiteral("insert into Reminder (TextReminder, DateTimeReminder) values (?, ?)"), {text, at});
    };
    addReminder(QStringLiteral("Позвонить в банк"), now - EncodeTime(0, 5));
    TFormMain window(data, CreateMainView);
    QSignalSpy told(window.Notifier(), &TDesktopNotifier::Telling);
    window.show();
    window.OpenBase(false);
    QPointer<TFormShowReminder> popUp = window.ReminderWindow();
    QVERIFY(popUp);
    QVERIFY(popUp->isVisible());
    QCOMPARE(told.count(), 0);
    // Going to the tray takes the pop-up along, and coming back brings it again.
    window.HideOtherWindows();
    QVERIFY(!popUp->isVisible());
    window.ShowOtherWindows();
    QVERIFY(popUp->isVisible());

    // Out of sight, only what comes up anew reaches the desktop, and only once.
    window.hide();
    addReminder(QStringLiteral("Отправить отчёт"), now);
    data.LoadDueReminders();
    data.TimerTick();
    QCOMPARE(told.count(), 1);
    QVERIFY(told.at(0).at(1).toString().startsWith(QStringLiteral("Отправить отчёт\n")));
    data.TimerTick();
    QCOMPARE(told.count(), 1);
    QCOMPARE(window.ReminderWindow(), popUp.data());
}

void TestFormMain::newReminderCommandReachesThePopUp() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("insert into Reminder (TextReminder, DateTimeReminder) values ('Старое', ?)"),
                 {TClock::Now() - EncodeTime(1, 0)});
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QPointer<TFormShowReminder> popUp = window.ReminderWindow();
    QVERIFY(popUp);
    QCOMPARE(popUp->ReminderCount(), 1);
    // The editor the user fills in: a reminder due now.
    home.Prompt.Editor = [&](TCustomObject& object) {
        auto& reminder = dynamic_cast<TReminderObject&>(object);
        reminder.TextReminder = QStringLiteral("Новое");
        reminder.DateTimeReminder = TClock::Now();
        return reminder.Save() > 0;
    };
    QCOMPARE(window.ActionNewRemind->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    // A list view in front does not keep the command from the user.
    window.SetMainView(4);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Reminder")).toInt(), 2);
    QCOMPARE(popUp->ReminderCount(), 2);
}

void TestFormMain::aClosedPopUpStaysClosedUntilItsNextMoment_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Закрыть") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("the title bar") << 2;
}

void TestFormMain::aClosedPopUpStaysClosedUntilItsNextMoment() {
    QFETCH(int, how);
    TTestHome home;
    TdmMain& data = home.Data();
    const TDateTime now = TClock::Now();
    data.ExecSQL(QStringLiteral("insert into Reminder (TextReminder, DateTimeReminder) values ('Позвонить', ?)"),
                 {now - EncodeTime(0, 5)});
    const int id = data.SelectValue(QStringLiteral("select max(idReminder) from Reminder")).toInt();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QPointer<TFormShowReminder> popUp = window.ReminderWindow();
    QVERIFY(popUp);
    QVERIFY(QTest::qWaitForWindowExposed(popUp.data()));
    if (how == 0)
        QTest::mouseClick(popUp->ButtonClose, Qt::LeftButton);
    else if (how == 1)
        QTest::keyClick(popUp.data(), Qt::Key_Escape);
    else
        popUp->close();
    QTRY_VERIFY(!popUp);
    QVERIFY(!window.ReminderWindow());
    // The next tick and a reload of the day view leave it closed.
    data.TimerTick();
    window.RefreshDayTotals();
    data.LoadDueReminders();
    data.ShowDueReminders();
    QVERIFY(!window.ReminderWindow());
    // Snoozed elsewhere to a later moment, it comes again then.
    data.ExecSQL(QStringLiteral("update Reminder set DateTimeReminder=? where idReminder=?"), {now + EncodeTime(0, 10), id});
    data.TimerTick();
    QVERIFY(!window.ReminderWindow());
    TClock::SetNow(now + EncodeTime(0, 10));
    data.TimerTick();
    QVERIFY(window.ReminderWindow());
    QCOMPARE(window.ReminderWindow()->ReminderCount(), 1);
}

void TestFormMain::reportWindowsOpenOnce_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Отчет") << "Отчет" << "Отчет";
    QTest::newRow("Сводные отчеты") << "Сводные отчеты" << "Сводный отчет";
}

void TestFormMain::reportWindowsOpenOnce() {
    QFETCH(QString, command);
    QFETCH(QString, caption);
    TTestHome home;
    TdmMain& data = home.Data();
    TFormMain window(data, CreateMainView);
    window.show();
    window.OpenBase(false);
    QAction* action = command == "Отчет" ? window.ActionReport : window.ActionSvod;
    auto opened = [&] { return command == "Отчет" ? window.ReportWindow() : window.SummaryReportWindow(); };
    action->trigger();
    QPointer<QWidget> first = opened();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), caption);
    first->showMinimized();
    action->trigger();
    QCOMPARE(opened(), first.data());
    QVERIFY(!first->isMinimized());
    first->close();
    QTRY_VERIFY(!first);
    QVERIFY(!opened());
    action->trigger();
    QVERIFY(opened());
}

QTEST_MAIN(TestFormMain)
#include "tst_formmain.moc"
