/*
 * Checks how user settings are read and saved. It covers first-start defaults, ini values and
 * their fallbacks, an environment variable overriding the version address, registry values, and
 * Config-table settings inside the base. It also covers where the program folder lies and writes
 * by two processes at once. The last test starts this same executable twice as child processes.
 * main recognises a child by its environment variable and has it write window placements, so the
 * parent can check that neither child's writes were lost.
 */
#include <QtTest>

#include "model/DmMain.h"
#include "storage/ProgramFolder.h"
#include "storage/UserSettings.h"
#include "support/TestHome.h"

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The test runner points the version check nowhere; these tests read the address themselves.
    void initTestCase() { qunsetenv("ZARO_NEW_VERSION_URL"); }
    void firstStartUsesDefaults();
    void defaultBaseResolvesBelowProgramFolder();
    void iniValues_data();
    void iniValues();
    void environmentAddressWinsOverIni();
    void registryValues();
    void missingRegistryKeyAppliesDefaults();
    void saveAndLoadRoundTrip();
    void configSettingsLoadedOnOpen();
    void configSettingsSavedAppendOrEdit();
    void configGetters();
    void checkUpdateDateOnlyMovesForward();
    void demoBaseOnlyForOne_data();
    void demoBaseOnlyForOne();
    void givenFolderKeepsUserSettings();
    void programFolderWithoutHome_data();
    void programFolderWithoutHome();
    void twoProgramsKeepEachOthersPlacements();
};

// Writes one key under Defaults in the home's ini. The QSettings object is destroyed at the end of
// the function and writes the file then, so a later Load sees the value.
static void WriteIni(TTestHome& home, const QString& key, const QString& value) {
    QSettings ini(home.Path(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Defaults/") + key, value);
}

void TestSettings::firstStartUsesDefaults() {
    TTestHome home;
    TZAROSettings settings;
    settings.Load();
    // The default base is the relative, backslash-separated "data\\qel", with no extension.
    QCOMPARE(settings.GetDatabase(), QStringLiteral("data\\qel"));
    QCOMPARE(settings.MainView, 1);
    QVERIFY(settings.NotifyNewVer);
    QVERIFY(!settings.NotifyNewVerBetta);
    QCOMPARE(settings.DefaultTimeStart, EncodeTime(8, 0));
    QCOMPARE(settings.DefaultTimeEnd, EncodeTime(17, 0));
    QCOMPARE(settings.MinJobDurationForShowInWorkDay, EncodeTime(0, 15));
    QCOMPARE(settings.TimeScroll, EncodeTime(0, 15));
    QCOMPARE(settings.ScaleCalendarInHour, 8);
    QCOMPARE(settings.DefaultCustomer, 0);
    QCOMPARE(settings.NewVersionUrl, QStringLiteral("https://zaro-organizer.ru/files/zarover.txt"));
    // Loading alone must not create the ini file.
    QVERIFY(!QFile::exists(settings.GetIniFileName()));
}

void TestSettings::defaultBaseResolvesBelowProgramFolder() {
    TTestHome home;
    const QString saved = QDir::currentPath();
    // The current folder moves away, so the relative default must be resolved against the program
    // folder, not the working directory.
    QDir::setCurrent(QDir::tempPath());
    home.CreateBase(QStringLiteral("data/qel.zaro"));
    TdmMain& data = home.Data(false);
    QVERIFY(data.OpenDatabaseFile(data.Settings().GetDatabase()));
    QCOMPARE(data.DatabasePath(), home.Path(QStringLiteral("data/qel.zaro")));
    QDir::setCurrent(saved);
}

// Each row writes one key as text and names the loaded field to compare. Unreadable text keeps the
// default, and any non-zero number counts as true. The version address is trimmed, and an empty
// one stays empty instead of taking the default.
void TestSettings::iniValues_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("time") << "DefaultTimeStart" << "09:30:00" << "start" << QVariant(EncodeTime(9, 30));
    QTest::newRow("short time") << "TimeScroll" << "00:30" << "scroll" << QVariant(EncodeTime(0, 30));
    QTest::newRow("unreadable time keeps default") << "DefaultTimeEnd" << "пять" << "end"
                                                   << QVariant(EncodeTime(17, 0));
    QTest::newRow("integer") << "ScaleCalendarInHour" << "12" << "scale" << QVariant(12);
    QTest::newRow("unreadable integer keeps default") << "MainView" << "x" << "view" << QVariant(1);
    QTest::newRow("bool zero") << "NotifyNewVer" << "0" << "notify" << QVariant(false);
    QTest::newRow("bool any other number") << "NotifyNewVerBetta" << "7" << "betta" << QVariant(true);
    QTest::newRow("database") << "Database" << "bases\\work" << "database" << QVariant("bases\\work");
    QTest::newRow("version address") << "NewVersionUrl" << " https://example.org/v.txt " << "url"
                                     << QVariant("https://example.org/v.txt");
    QTest::newRow("no version address") << "NewVersionUrl" << "" << "url" << QVariant("");
}

void TestSettings::iniValues() {
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    TTestHome home;
    WriteIni(home, key, text);
    TZAROSettings settings;
    settings.Load();
    // The loaded fields are gathered by short name, so one slot can check every row.
    const QHash<QString, QVariant> fields{
        {"start", settings.DefaultTimeStart}, {"end", settings.DefaultTimeEnd},
        {"scroll", settings.TimeScroll},      {"scale", settings.ScaleCalendarInHour},
        {"view", settings.MainView},          {"notify", settings.NotifyNewVer},
        {"betta", settings.NotifyNewVerBetta}, {"database", settings.GetDatabase()},
        {"url", settings.NewVersionUrl}};
    QCOMPARE(fields.value(field), expected);
}

void TestSettings::environmentAddressWinsOverIni() {
    TTestHome home;
    WriteIni(home, QStringLiteral("NewVersionUrl"), QStringLiteral("https://example.org/v.txt"));
    // A set but empty variable still wins over the ini, giving an empty address.
    qputenv("ZARO_NEW_VERSION_URL", "");
    TZAROSettings settings;
    settings.Load();
    // The variable is removed before the comparison, so a failure does not leak it into later
    // tests.
    qunsetenv("ZARO_NEW_VERSION_URL");
    QCOMPARE(settings.NewVersionUrl, QString());
}

void TestSettings::registryValues() {
    TTestHome home;
    {
        // The inner scope ends before Load, so the values have been written by the time they are
        // read.
        auto registry = OpenUserSettings();
        registry->setValue(QStringLiteral("Defaults/DefaultCustomer"), QStringLiteral("12"));
        registry->setValue(QStringLiteral("Defaults/DefaultPlace"), QStringLiteral("bad"));
    }
    TZAROSettings settings;
    settings.Load();
    QCOMPARE(settings.DefaultCustomer, 12);
    // An unreadable value falls back to 0.
    QCOMPARE(settings.DefaultPlace, 0);
}

void TestSettings::missingRegistryKeyAppliesDefaults() {
    TTestHome home;
    TZAROSettings settings;
    // Load must reset fields that are absent from storage to their defaults, not keep the object's
    // earlier values.
    settings.DefaultCustomer = 5;
    settings.MainView = 3;
    settings.Load();
    QCOMPARE(settings.DefaultCustomer, 0);
    QCOMPARE(settings.MainView, 1);
}

void TestSettings::saveAndLoadRoundTrip() {
    TTestHome home;
    TZAROSettings settings;
    settings.SetDatabase(QStringLiteral("../bases/x.zaro"));
    settings.DefaultCustomer = 3;
    settings.DefaultPlace = 4;
    settings.DefaultTimeStart = EncodeTime(7, 45);
    settings.MinJobDurationForShowInWorkDay = EncodeTime(0, 5);
    settings.NotifyNewVer = false;
    settings.MainView = 3;
    settings.Save();
    TZAROSettings loaded;
    loaded.Load();
    QCOMPARE(loaded.GetDatabase(), QStringLiteral("../bases/x.zaro"));
    QCOMPARE(loaded.DefaultCustomer, 3);
    QCOMPARE(loaded.DefaultPlace, 4);
    QCOMPARE(loaded.DefaultTimeStart, EncodeTime(7, 45));
    QCOMPARE(loaded.MinJobDurationForShowInWorkDay, EncodeTime(0, 5));
    QVERIFY(!loaded.NotifyNewVer);
    QCOMPARE(loaded.MainView, 3);
    QFile ini(settings.GetIniFileName());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    QVERIFY(text.contains("MainView"));
    // The saved ini must contain the view key and neither of the two checked texts.
    QVERIFY(!text.contains("Password") && !text.contains("Kromwala"));
}

void TestSettings::configSettingsLoadedOnOpen() {
    TTestHome home;
    TdmMain& data = home.Data();
    // Reopening reloads the settings from the base. 'seoo' = 1 turns EventOnlyOnce on, and 'sedb'
    // = 5 sets DaysBefor.
    data.ExecSQL(QStringLiteral("insert into Config (codestring, NumericConfig) values ('seoo', 1), ('sedb', 5)"));
    data.Settings().EventYestoday = true;
    home.Reopen();
    QVERIFY(data.Settings().EventOnlyOnce);
    QVERIFY(data.Settings().EventYestoday);  // no row: the value stays
    QCOMPARE(data.Settings().DaysBefor, 5);
}

void TestSettings::configSettingsSavedAppendOrEdit() {
    TTestHome home;
    TdmMain& data = home.Data();
    data.ExecSQL(QStringLiteral("insert into Config (codestring, NumericConfig) values ('sedb', 5)"));
    data.Settings().EventOnlyOnce = true;
    data.Settings().DaysBefor = 9;
    // SaveConfig updates the existing 'sedb' row rather than adding a second one, and appends the
    // rows that were missing.
    data.Settings().SaveConfig();
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Config where codestring='sedb'")).toInt(), 1);
    QCOMPARE(data.GetConfigNumber(QStringLiteral("sedb")), 9.0);
    QCOMPARE(data.GetConfigNumber(QStringLiteral("seoo")), 1.0);
    // A stored 0 is expected for 'sey', so the -1 fallback is not returned.
    QCOMPARE(data.GetConfigNumber(QStringLiteral("sey"), -1), 0.0);
}

void TestSettings::configGetters() {
    TTestHome home;
    TdmMain& data = home.Data();
    QCOMPARE(data.GetBaseVersion(), QStringLiteral("1.0.4"));
    QCOMPARE(data.GetMinProgramVersion(), QStringLiteral("1.0.0"));
    // Without the two version rows, both getters fall back to "0.0.0".
    data.ExecSQL(QStringLiteral("delete from Config where codestring in ('verbase', 'minverprog')"));
    QCOMPARE(data.GetBaseVersion(), QStringLiteral("0.0.0"));
    QCOMPARE(data.GetMinProgramVersion(), QStringLiteral("0.0.0"));
    QCOMPARE(data.GetCheckUpdateDate(), 0.0);
    data.SetBaseVersion(QStringLiteral("2.0.0"));
    // The second Set edits the row made by the first; the count stays at one.
    data.SetBaseVersion(QStringLiteral("2.0.1"));
    QCOMPARE(data.GetBaseVersion(), QStringLiteral("2.0.1"));
    QCOMPARE(data.SelectValue(QStringLiteral("select count(*) from Config where codestring='verbase'")).toInt(), 1);
}

void TestSettings::checkUpdateDateOnlyMovesForward() {
    TTestHome home;
    TdmMain& data = home.Data();
    const double day = EncodeDate(2026, 12, 10);
    // The 0.75 time part is dropped and only the day is stored.
    data.SetCheckUpdateDate(day + 0.75);
    QCOMPARE(data.GetCheckUpdateDate(), day);
    // An earlier day is ignored.
    data.SetCheckUpdateDate(day - 3);
    QCOMPARE(data.GetCheckUpdateDate(), day);
    data.SetCheckUpdateDate(day + 1);
    QCOMPARE(data.GetCheckUpdateDate(), day + 1);
    // The update must not leave a transaction open.
    QVERIFY(!data.InTransaction());
}

void TestSettings::demoBaseOnlyForOne_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("demo");
    // An empty row value inserts nothing. Only the value 1 marks a demo base; 2 and NULL do not.
    QTest::newRow("missing") << "" << false;
    QTest::newRow("one") << "1" << true;
    QTest::newRow("two") << "2" << false;
    QTest::newRow("null") << "null" << false;
}

void TestSettings::demoBaseOnlyForOne() {
    QFETCH(QString, row);
    TTestHome home;
    TdmMain& data = home.Data();
    if (!row.isEmpty())
        data.ExecSQL(QStringLiteral("insert into Config (codestring, NumericConfig) values ('demobase', %1)").arg(row));
    QTEST(data.IsDemoBase(), "demo");
}

// With a program folder given, the defaults and window placements stay in it: the user's own
// configuration folder is not touched.
void TestSettings::givenFolderKeepsUserSettings() {
    // XDG_CONFIG_HOME and the QSettings user paths point at an empty temporary folder, so any
    // write to the user's configuration folder would show up in written.
    QTemporaryDir home;
    QTemporaryDir config;
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    TProgramFolder::SetOverride(home.path());
    {
        TZAROSettings settings;
        settings.Load();
        settings.DefaultCustomer = 7;
        settings.Save();
        auto placement = OpenUserSettings();
        placement->setValue(QStringLiteral("Position/TFormMain/Left"), 120);
    }
    TZAROSettings loaded;
    loaded.Load();
    const int left = OpenUserSettings()->value(QStringLiteral("Position/TFormMain/Left")).toInt();
    const QStringList written = QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const bool userFileInHome = QFile::exists(home.filePath(QStringLiteral("ZARO-user.ini")));
    // The override and the environment are restored before the checks, so a failure cannot carry
    // them into later tests.
    TProgramFolder::SetOverride(QString());
    if (savedXdg.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedXdg);
    QCOMPARE(loaded.DefaultCustomer, 7);
    QCOMPARE(left, 120);
    QVERIFY2(written.isEmpty(), qPrintable(written.join(' ')));
    QVERIFY(userFileInHome);
}

void TestSettings::programFolderWithoutHome_data() {
    QTest::addColumn<bool>("iniBesideProgram");
    QTest::newRow("user's data folder") << false;
    QTest::newRow("portable: ZARO.ini beside the program") << true;
}

// Without --home or ZARO_HOME the base and settings go to the user's data folder, even when the
// program's own folder is writable; only a ZARO.ini beside the program keeps them there.
void TestSettings::programFolderWithoutHome() {
    QFETCH(bool, iniBesideProgram);
    QTemporaryDir programDir;
    QTemporaryDir data;
    // The ini is created empty: only its presence beside the program matters.
    if (iniBesideProgram) {
        QFile ini(programDir.filePath(QStringLiteral("ZARO.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
    }
    const QByteArray savedHome = qgetenv("ZARO_HOME");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    // With ZARO_HOME removed and the data folder redirected to a temporary one, the path can only
    // be the program folder or that data folder.
    qunsetenv("ZARO_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    TProgramFolder::SetProgramDirForTest(programDir.path());
    const QString path = TProgramFolder::Path();
    const bool portable = TProgramFolder::IsPortable();
    // The state is restored before the checks, for the same reason as above.
    TProgramFolder::SetProgramDirForTest(QString());
    if (!savedHome.isNull()) qputenv("ZARO_HOME", savedHome);
    if (savedData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedData);
    QCOMPARE(path, iniBesideProgram ? programDir.path() : data.filePath(QStringLiteral("ZARO")));
    QCOMPARE(portable, iniBesideProgram);
    // The chosen folder is expected to exist after the calls.
    QVERIFY(QFileInfo(path).isDir());
}

// Stores the placement of one window many times over, as a second program in the same folder does.
static int WritePlacements(const QString& home, const QString& window) {
    // Runs in a child process, so the override affects only that process.
    TProgramFolder::SetOverride(home);
    for (int i = 1; i <= 40; ++i) {
        // A fresh settings object each round reads, changes and writes the file while the other
        // process does the same. A write error ends the child with exit code 1.
        auto settings = OpenUserSettings();
        settings->setValue(QStringLiteral("Position/%1/Left").arg(window), i);
        settings->sync();
        if (settings->status() != QSettings::NoError) return 1;
    }
    return 0;
}

void TestSettings::twoProgramsKeepEachOthersPlacements() {
    QTemporaryDir home;
    QList<QProcess*> writers;
    for (const QString& window : {QStringLiteral("TFormMain"), QStringLiteral("TFormTaskList")}) {
        // Each child is this test executable with the writer variable set to "folder|window", so
        // main writes placements instead of running the tests.
        auto* writer = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZARO_TEST_WRITER"), home.path() + QLatin1Char('|') + window);
        writer->setProcessEnvironment(environment);
        writer->start(QCoreApplication::applicationFilePath(), {});
        writers << writer;
    }
    for (QProcess* writer : writers) {
        // Waits up to 60 seconds for each child. A child that fails or times out fails the test.
        QVERIFY(writer->waitForFinished(60000));
        QCOMPARE(writer->exitCode(), 0);
        delete writer;
    }
    TProgramFolder::SetOverride(home.path());
    auto settings = OpenUserSettings();
    const int main = settings->value(QStringLiteral("Position/TFormMain/Left")).toInt();
    const int tasks = settings->value(QStringLiteral("Position/TFormTaskList/Left")).toInt();
    TProgramFolder::SetOverride(QString());
    // Both keys must hold 40, the last value each child wrote, so neither process overwrote the
    // other's key.
    QCOMPARE(main, 40);
    QCOMPARE(tasks, 40);
}

// Uses a hand-written main because a child process has to branch off before QTest starts.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString writer = qEnvironmentVariable("ZARO_TEST_WRITER");
    if (!writer.isEmpty())
        return WritePlacements(writer.section(QLatin1Char('|'), 0, 0), writer.section(QLatin1Char('|'), 1));
    TestSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings.moc"
