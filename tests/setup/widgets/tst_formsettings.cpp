/*
 * Tests the settings dialog against a test program folder. Each test prepares the ini file, the
 * in-memory settings or the base, then shows the dialog on `TdmMain`'s settings and drives its
 * widgets with mouse and keys. Most tests save with the Save button, which must leave the dialog
 * unmodified on success. They then check the in-memory settings, the ini file, config values in
 * the base and a freshly loaded `TZAROSettings` that a next start would read. Autostart tests
 * point `XDG_CONFIG_HOME` into the test folder with `TConfigHome`. Failure tests check that a
 * refused write leaves the dialog modified, shows one error and saves nothing.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "model/DmMain.h"
#include "storage/AutostartEntry.h"
#include "setup/widgets/FormSettings.h"
#include "storage/BaseBackup.h"
#include "support/InsertRow.h"
#include "support/TestHome.h"

namespace {

// Writes keys under the `Defaults` group of `ZARO.ini` in the test folder. Tests call it before
// `home.Data()` so the values are there when the settings are read. `QSettings` writes them out
// when `ini` goes out of scope.
void WriteIni(TTestHome& home, const QMap<QString, QString>& values) {
    QSettings ini(home.Path(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        ini.setValue(QStringLiteral("Defaults/") + value.key(), value.value());
}

// Reads the file anew, so the value is what the dialog actually saved, not a cached one.
QString IniValue(TTestHome& home, const QString& key) {
    QSettings ini(home.Path(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
    return ini.value(QStringLiteral("Defaults/") + key).toString();
}

// The settings as the next start of the program reads them from the user's store and the ini file.
TZAROSettings StoredSettings() {
    // A fresh object that loads for itself, unlike `data.Settings()`, which already holds what the
    // dialog set in memory.
    TZAROSettings stored;
    stored.Load();
    return stored;
}

// The settings are handed over before showing, so the widgets start from them. The result tells
// whether the window became active, which the key clicks below need.
bool ShowDialog(TFormSettings& form, TdmMain& data) {
    form.SetSettings(&data.Settings());
    form.show();
    return QTest::qWaitForWindowActive(&form);
}

// Processes events so the newly current page is laid out before boxes on it are clicked by
// coordinates.
void ShowTab(TFormSettings& form, QWidget* tab) {
    form.PageControl->setCurrentWidget(tab);
    QApplication::processEvents();
}

// Clicks the box itself: a check box stretched across its tab takes clicks only on its text.
void ClickBox(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// The desktop's autostart folder inside the test's program folder while it lives.
class TConfigHome {
public:
    // Redirects the autostart folder to `config` inside the test folder. The destructor unsets the
    // variable, so later tests see it unset.
    explicit TConfigHome(TTestHome& home) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.Path(QStringLiteral("config"))));
    }
    ~TConfigHome() { qunsetenv("XDG_CONFIG_HOME"); }
};

// Creates the folder first and truncates any earlier entry. `QVERIFY` in this void helper only
// returns from the helper on failure.
void WriteEntry(const QString& text) {
    QDir().mkpath(QFileInfo(TAutostartEntry::FilePath()).absolutePath());
    QFile file(TAutostartEntry::FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// An empty string stands for a missing entry file.
QString ReadEntry() {
    QFile file(TAutostartEntry::FilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A successful save is one that was possible and left nothing modified.
void ClickSave(TFormSettings& form) {
    QVERIFY(form.ButtonSave()->isEnabled());
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    QVERIFY(!form.Modified());
}

}  // namespace

class TestFormSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scaleHeldWithinLimits_data();
    void scaleHeldWithinLimits();
    void newVersionNoticeRulesBetaNotice();
    void daysAheadShown_data();
    void daysAheadShown();
    void defaultsChosenFromOpenBase_data();
    void defaultsChosenFromOpenBase();
    void withoutBaseDefaultsKept();
    void failedBaseWriteKeepsDialogModified();
    void autostartBoxIsTheEntry_data();
    void autostartBoxIsTheEntry();
    void refusedAutostartWriteSavesNothing();
    void backupSettingsSavedToTheIni_data();
    void backupSettingsSavedToTheIni();
};

void TestFormSettings::scaleHeldWithinLimits_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shown");
    // The shown values bound the scale to 4..18 hours: 30 is shown as 18, 2 as 4 and 12 as it is.
    QTest::newRow("too many hours") << QStringLiteral("30") << 18;
    QTest::newRow("too few hours") << QStringLiteral("2") << 4;
    QTest::newRow("within limits") << QStringLiteral("12") << 12;
}

void TestFormSettings::scaleHeldWithinLimits() {
    QFETCH(QString, stored);
    QFETCH(int, shown);
    TTestHome home;
    WriteIni(home, {{QStringLiteral("ScaleCalendarInHour"), stored}});
    TdmMain& data = home.Data();
    TFormSettings form(data);
    QVERIFY(ShowDialog(form, data));
    QCOMPARE(form.PageControl->currentWidget(), form.TabSheetMain);
    QCOMPARE(form.windowTitle(), QStringLiteral("Настройки"));
    QCOMPARE(form.sescale->value(), shown);
    QVERIFY(!form.Modified());
    // While nothing is changed the OK button is disabled.
    QVERIFY(!form.ButtonOk()->isEnabled());

    ShowTab(form, form.TabSheetEvents);
    // Changes an unrelated box only to make the dialog savable, so the clamped scale is written
    // back: for the stored 30 both memory and ini get 18.
    ClickBox(form.CheckBoxEventYestoday);
    QVERIFY(form.Modified());
    ClickSave(form);
    QCOMPARE(data.Settings().ScaleCalendarInHour, shown);
    QCOMPARE(IniValue(home, QStringLiteral("ScaleCalendarInHour")), QString::number(shown));
}

void TestFormSettings::daysAheadShown_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // A stored 0 is shown as 7, while other values appear unchanged.
    QTest::newRow("untouched default") << 0 << 7;
    QTest::newRow("one day") << 1 << 1;
    QTest::newRow("twenty days") << 20 << 20;
}

void TestFormSettings::daysAheadShown() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    TTestHome home;
    TdmMain& data = home.Data();
    // Set in memory rather than in the ini file, so the dialog reads it from the settings object
    // handed to it.
    data.Settings().DaysBefor = stored;
    TFormSettings form(data);
    QVERIFY(ShowDialog(form, data));
    QCOMPARE(form.SpinEditDaysBefor->value(), shown);
    QVERIFY(!form.Modified());
}

void TestFormSettings::newVersionNoticeRulesBetaNotice() {
    TTestHome home;
    WriteIni(home, {{QStringLiteral("NotifyNewVer"), QStringLiteral("1")},
                    {QStringLiteral("NotifyNewVerBetta"), QStringLiteral("1")}});
    TdmMain& data = home.Data();
    TFormSettings form(data);
    QVERIFY(ShowDialog(form, data));
    ShowTab(form, form.TabSheetUpdates);
    QVERIFY(form.CheckBoxNotifyNewVerBetta->isChecked());
    QVERIFY(form.CheckBoxNotifyNewVerBetta->isEnabled());

    // Unticking the main notice also unticks and disables the beta notice and unchecks the
    // matching action.
    ClickBox(form.CheckBoxNotifyNewVer);
    QVERIFY(!form.CheckBoxNotifyNewVer->isChecked());
    QVERIFY(!form.ActionNotifyNewVer->isChecked());
    QVERIFY(!form.CheckBoxNotifyNewVerBetta->isChecked());
    QVERIFY(!form.CheckBoxNotifyNewVerBetta->isEnabled());
    ClickSave(form);
    // Both notices are saved as 0, the beta one included, although only the main box was clicked.
    QCOMPARE(IniValue(home, QStringLiteral("NotifyNewVer")), QStringLiteral("0"));
    QCOMPARE(IniValue(home, QStringLiteral("NotifyNewVerBetta")), QStringLiteral("0"));

    // Ticking the notice again offers the beta notice without ticking it.
    QTest::keyClick(form.CheckBoxNotifyNewVer, Qt::Key_Space);
    // The box now has keyboard focus from the space key and is ticked again. Only the beta box's
    // enabled state comes back, not its tick.
    QVERIFY(form.CheckBoxNotifyNewVer->isChecked());
    QVERIFY(form.CheckBoxNotifyNewVerBetta->isEnabled());
    QVERIFY(!form.CheckBoxNotifyNewVerBetta->isChecked());
}

void TestFormSettings::defaultsChosenFromOpenBase_data() {
    QTest::addColumn<int>("storedCustomer");  // index into the customers below; -1 none, 9 a deleted one
    QTest::addColumn<int>("shownCustomer");   // index shown; -1 nothing selected
    QTest::addColumn<int>("savedCustomer");   // index saved after one step down; -1 the field stays 0
    // Customers are listed Анна, Борис, Виктор. A stored Борис, index 1, shows index 1, and one
    // step down saves Виктор. An id not in the table shows Анна, and the step saves Борис. No
    // customer shows nothing, and the step from nothing selects and saves Анна, index 0.
    QTest::newRow("stored customer selected") << 1 << 1 << 2;
    QTest::newRow("deleted customer shows the first") << 9 << 0 << 1;
    QTest::newRow("no customer selects nothing") << -1 << -1 << 0;
}

void TestFormSettings::defaultsChosenFromOpenBase() {
    QFETCH(int, storedCustomer);
    QFETCH(int, shownCustomer);
    QFETCH(int, savedCustomer);
    TTestHome home;
    TdmMain& data = home.Data();
    QList<int> customers;
    // Listed by name, not in the order of insertion.
    for (const char* name : {"Виктор", "Анна", "Борис"})
        customers << InsertRow(data, QStringLiteral("Customer"), {{QStringLiteral("NameCustomer"), QString::fromUtf8(name)}});
    // Reorders the ids to the names' alphabetical order, which is the order the combo box lists
    // them in: Анна, Борис, Виктор.
    customers = {customers[1], customers[2], customers[0]};
    const int office = InsertRow(data, QStringLiteral("JobPlace"), {{QStringLiteral("NameJobPlace"), QStringLiteral("Офис")}});
    const int home2 = InsertRow(data, QStringLiteral("JobPlace"), {{QStringLiteral("NameJobPlace"), QStringLiteral("Дом")}});
    // `-1` stores id 0 and `9` stores 999, an id no customer has.
    data.Settings().DefaultCustomer = storedCustomer < 0 ? 0 : storedCustomer == 9 ? 999 : customers[storedCustomer];
    data.Settings().DefaultPlace = office;

    TFormSettings form(data);
    QVERIFY(ShowDialog(form, data));
    QCOMPARE(form.ComboBoxCustomer->count(), 3);
    QCOMPARE(form.ComboBoxCustomer->itemText(0), QStringLiteral("Анна"));
    QCOMPARE(form.ComboBoxCustomer->currentIndex(), shownCustomer);
    QCOMPARE(form.ComboBoxPlace->currentText(), QStringLiteral("Офис"));
    QVERIFY(!form.Modified());

    form.ComboBoxCustomer->setFocus();
    QTest::keyClick(form.ComboBoxCustomer, Qt::Key_Down);
    form.ComboBoxPlace->setFocus();
    // The places are also listed by name, Дом before Офис, so one step up from Офис gives Дом.
    QTest::keyClick(form.ComboBoxPlace, Qt::Key_Up);
    QCOMPARE(form.ComboBoxPlace->currentText(), QStringLiteral("Дом"));
    ShowTab(form, form.TabSheetEvents);
    ClickBox(form.CheckBoxEventOnlyOnce);
    form.SpinEditDaysBefor->setFocus();
    form.SpinEditDaysBefor->selectAll();
    // `selectAll` makes the typed 7 replace the shown number rather than add to it.
    QTest::keyClicks(form.SpinEditDaysBefor, QStringLiteral("7"));
    ClickSave(form);

    const int expectedCustomer = customers[savedCustomer];
    QCOMPARE(data.Settings().DefaultCustomer, expectedCustomer);
    QCOMPARE(data.Settings().DefaultPlace, home2);
    QCOMPARE(StoredSettings().DefaultCustomer, expectedCustomer);
    QCOMPARE(StoredSettings().DefaultPlace, home2);
    // These options are kept as config values in the open base. `-1` is the fallback when a value
    // is absent, and the ticked box reads back as 1.
    QCOMPARE(data.GetConfigNumber(QStringLiteral("seoo"), -1), 1.0);
    QCOMPARE(data.GetConfigNumber(QStringLiteral("sey"), -1), 0.0);
    QCOMPARE(data.GetConfigNumber(QStringLiteral("sedb"), -1), 7.0);
    // The save's base transaction is finished, not left open.
    QVERIFY(!data.InTransaction());
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestFormSettings::withoutBaseDefaultsKept() {
    TTestHome home;
    // `Data(false)` opens no base, so there are no customers or places to list.
    TdmMain& data = home.Data(false);
    data.Settings().DefaultCustomer = 5;
    data.Settings().DefaultPlace = 6;
    TFormSettings form(data);
    QVERIFY(ShowDialog(form, data));
    QCOMPARE(form.ComboBoxCustomer->count(), 0);
    QCOMPARE(form.ComboBoxPlace->count(), 0);

    // Radio button id 3 is the task list view. It is saved as `MainView` 4 below.
    auto* list = qobject_cast<QRadioButton*>(form.RadioGroupMainView->button(3));
    QCOMPARE(list->text(), QStringLiteral("Список дел"));
    ClickBox(list);
    // OK saves and closes. `QTRY_VERIFY` waits until the dialog is hidden.
    QTest::mouseClick(form.ButtonOk(), Qt::LeftButton);
    QTRY_VERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    const TZAROSettings stored = StoredSettings();
    // Defaults that cannot be checked without a base are kept as they were instead of being
    // cleared.
    QCOMPARE(stored.DefaultCustomer, 5);
    QCOMPARE(stored.DefaultPlace, 6);
    QCOMPARE(stored.MainView, 4);
    QVERIFY(home.Prompt.Errors.isEmpty());
}

void TestFormSettings::failedBaseWriteKeepsDialogModified() {
    TTestHome home;
    TdmMain& data = home.Data();
    // A read-only base makes the dialog's base write fail.
    QVERIFY(home.ReopenReadOnly());
    TFormSettings form(data);
    QVERIFY(ShowDialog(form, data));
    ShowTab(form, form.TabSheetEvents);
    ClickBox(form.CheckBoxEventOnlyOnce);
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    // After the failed save the dialog stays modified with Save enabled, so the change can be
    // saved again.
    QVERIFY(form.Modified());
    QVERIFY(form.ButtonSave()->isEnabled());
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY(!data.InTransaction());
    // The transaction was rolled back: the option is still absent from the base.
    QCOMPARE(data.GetConfigNumber(QStringLiteral("seoo"), -1), -1.0);
}

void TestFormSettings::autostartBoxIsTheEntry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("shown");
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=ZARO\nExec=/opt/zaro --minimized\n");
    // A null entry means no file is written at all.
    QTest::newRow("no entry") << QString() << false;
    QTest::newRow("an entry") << entry << true;
    QTest::newRow("an entry hidden") << entry + QStringLiteral("Hidden=true\n") << false;
    QTest::newRow("an entry the desktop turned off") << entry + QStringLiteral("X-GNOME-Autostart-enabled=false\n") << false;
}

void TestFormSettings::autostartBoxIsTheEntry() {
    QFETCH(QString, entry);
    QFETCH(bool, shown);
    TTestHome home;
    TConfigHome config(home);
    if (!entry.isNull()) WriteEntry(entry);
    TdmMain& data = home.Data();
    TFormSettings form(data);
    QVERIFY(ShowDialog(form, data));
    QCOMPARE(form.CheckBoxAutostart->text(), QStringLiteral("Запускать при входе в систему"));
    // The box shows whether the entry file exists and is not turned off by `Hidden` or the desktop
    // key.
    QCOMPARE(form.CheckBoxAutostart->isChecked(), shown);
    QVERIFY(!form.Modified());

    // Clicking toggles the box, so saving must turn autostart on where it was off and off where it
    // was on.
    ClickBox(form.CheckBoxAutostart);
    QVERIFY(form.Modified());
    ClickSave(form);
    QCOMPARE(TAutostartEntry::IsEnabled(), !shown);
    if (shown) {
        // Turning autostart off removes the file rather than marking it hidden.
        QVERIFY(!QFile::exists(TAutostartEntry::FilePath()));
    } else {
        // The entry starts this very program on this program folder, to the tray.
        const QString written = ReadEntry();
        // The written `Exec` line starts this test program with `--home` set to the test folder,
        // followed by `--minimized`.
        QVERIFY2(written.contains(QStringLiteral("\nExec=") + QCoreApplication::applicationFilePath() +
                                  QStringLiteral(" --home ") + home.Path() + QStringLiteral(" --minimized\n")),
                 qPrintable(written));
    }
    QVERIFY(home.Prompt.Errors.isEmpty());

    // A file removed by hand meanwhile shows as off the next time.
    QFile::remove(TAutostartEntry::FilePath());
    // A new dialog reads the entry file again instead of remembering the earlier state.
    TFormSettings again(data);
    QVERIFY(ShowDialog(again, data));
    QVERIFY(!again.CheckBoxAutostart->isChecked());
}

void TestFormSettings::refusedAutostartWriteSavesNothing() {
    TTestHome home;
    TConfigHome config(home);
    // A file stands where the autostart folder should be made.
    QDir().mkpath(home.Path(QStringLiteral("config")));
    // A plain file named `autostart` makes creating the autostart folder fail.
    QFile blocker(home.Path(QStringLiteral("config/autostart")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TdmMain& data = home.Data();
    TFormSettings form(data);
    QVERIFY(ShowDialog(form, data));
    ClickBox(form.CheckBoxAutostart);
    ShowTab(form, form.TabSheetEvents);
    // A base option is changed as well, to show that the failed autostart change stops the whole
    // save.
    ClickBox(form.CheckBoxEventOnlyOnce);
    QTest::mouseClick(form.ButtonSave(), Qt::LeftButton);
    QVERIFY(form.Modified());
    // The box stays ticked and the dialog modified, so the choice is not lost.
    QVERIFY(form.CheckBoxAutostart->isChecked());
    QCOMPARE(home.Prompt.Errors.size(), 1);
    QVERIFY2(home.Prompt.Errors[0].startsWith(QStringLiteral("Не удалось изменить запуск при входе в систему")),
             qPrintable(home.Prompt.Errors[0]));
    // The base option was not written either.
    QCOMPARE(data.GetConfigNumber(QStringLiteral("seoo"), -1), -1.0);
}

QTEST_MAIN(TestFormSettings)
#include "tst_formsettings.moc"

void TestFormSettings::backupSettingsSavedToTheIni_data() {
    QTest::addColumn<QString>("storedFolder");
    // `-` means the folder is cleared by typing instead of chosen through the button.
    QTest::addColumn<QString>("chosenFolder");  // through the button; "-" typed empty instead
    QTest::addColumn<QString>("typedCounts");   // daily, weekly, monthly
    QTest::newRow("folder chosen") << "" << "elsewhere/copies" << "3 2 6";
    QTest::newRow("folder cleared") << "old/copies" << "-" << "10 0 24";
    QTest::newRow("only daily copies") << "" << "elsewhere" << "1 0 0";
}

void TestFormSettings::backupSettingsSavedToTheIni() {
    QFETCH(QString, storedFolder);
    QFETCH(QString, chosenFolder);
    QFETCH(QString, typedCounts);
    TTestHome home;
    if (!storedFolder.isEmpty()) {
        QSettings ini(home.Path(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Backup/Folder"), home.Path(storedFolder));
    }
    TdmMain& data = home.Data();
    TFormSettings form(data);
    QStringList started;
    // Replaces the folder chooser, so no real dialog opens. It records the folder it was started
    // from and returns the row's chosen folder inside the test folder.
    form.ChooseFolder = [&](const QString& start) {
        started << start;
        return home.Path(chosenFolder);
    };
    QVERIFY(ShowDialog(form, data));
    ShowTab(form, form.TabSheetBackup);
    // Shown as read: the folder and the counts of the default rule.
    QCOMPARE(form.EditBackupFolder->text(), storedFolder.isEmpty() ? QString() : home.Path(storedFolder));
    // With nothing stored, the keeping rule shows 7 daily, 4 weekly and 12 monthly copies.
    QCOMPARE(form.SpinBackupDaily->value(), 7);
    QCOMPARE(form.SpinBackupWeekly->value(), 4);
    QCOMPARE(form.SpinBackupMonthly->value(), 12);
    // The newest copy always stays: no rule keeps no day at all.
    QCOMPARE(form.SpinBackupDaily->minimum(), 1);
    QVERIFY(!form.Modified());

    QString expectedFolder;
    // Clearing the field leaves `expectedFolder` empty.
    if (chosenFolder == "-") {
        form.EditBackupFolder->selectAll();
        QTest::keyClick(form.EditBackupFolder, Qt::Key_Delete);
    } else {
        QTest::mouseClick(form.ButtonBackupFolder, Qt::LeftButton);
        // The chooser starts from the folder shown.
        QCOMPARE(started, QStringList{storedFolder.isEmpty() ? QString() : home.Path(storedFolder)});
        expectedFolder = home.Path(chosenFolder);
        QCOMPARE(form.EditBackupFolder->text(), expectedFolder);
    }
    const QStringList counts = typedCounts.split(' ');
    const QList<QSpinBox*> spins{form.SpinBackupDaily, form.SpinBackupWeekly, form.SpinBackupMonthly};
    for (int i = 0; i < spins.size(); ++i) {
        spins[i]->selectAll();
        QTest::keyClicks(spins[i], counts[i]);
        // A typed number counts when the box is left.
        QTest::keyClick(spins[i], Qt::Key_Tab);
    }
    QVERIFY(form.Modified());
    ClickSave(form);
    // For the row "10 0 24" this is 10, with weekly 0 and monthly 24 checked below.
    const int daily = counts[0].toInt();

    QSettings ini(home.Path(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Backup/Folder")).toString(), expectedFolder);
    QCOMPARE(ini.value(QStringLiteral("Backup/Daily")).toInt(), daily);
    QCOMPARE(ini.value(QStringLiteral("Backup/Weekly")).toInt(), counts[1].toInt());
    QCOMPARE(ini.value(QStringLiteral("Backup/Monthly")).toInt(), counts[2].toInt());
    // The next start reads them so, and its copies go where they say.
    const TZAROSettings stored = StoredSettings();
    QCOMPARE(stored.BackupFolder, expectedFolder);
    QCOMPARE(stored.BackupKeeping.Daily, daily);
    QCOMPARE(stored.BackupKeeping.Weekly, counts[1].toInt());
    QCOMPARE(stored.BackupKeeping.Monthly, counts[2].toInt());
    QCOMPARE(data.Settings().BackupFolder, expectedFolder);
    // An empty folder setting makes the backup use a `backups` folder beside the database file.
    const TBaseBackup backup(data.DatabasePath(), stored.BackupFolder);
    QCOMPARE(backup.Folder(), expectedFolder.isEmpty() ? QFileInfo(data.DatabasePath()).absoluteDir().filePath("backups")
                                                       : expectedFolder);
}
