/*
 * Points the program folder and the QSettings user store at a temporary directory for one test's
 * lifetime, and builds a data module with the scripted prompt when first asked. On the server
 * engine the folder's own base is a fresh PostgreSQL database named in ZARO.ini, so every program
 * started on the folder opens it. The destructor releases the module first, then undoes the folder
 * override and resets the clock.
 */
#include "support/TestHome.h"

#include <QSettings>
#include <QTest>
#include <QTextStream>
#include <cstdlib>

#include "storage/Clock.h"
#include "storage/ProgramFolder.h"
#include "storage/Schema.h"
#include "storage/ServerBase.h"
#include "support/PgTestBase.h"
#include "support/TestEngine.h"

namespace {

// The same name is CreateBase's default argument; only a base of this name goes to the server.
const QString kOwnBase = QStringLiteral("data/qel.zaro");

// The status by which the test command counts a program as skipped (SKIP_RETURN_CODE).
constexpr int kSkipped = 77;

}  // namespace

TTestHome::TTestHome() {
    TProgramFolder::SetOverride(FDir.path());
    // Both the native and the INI user settings live in the folder, so tests never read or write
    // the real user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.filePath(QStringLiteral("user")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FDir.filePath(QStringLiteral("user")));
}

TTestHome::~TTestHome() {
    // The data module goes before the server base, so its connection is closed before TPgTestBase
    // ends.
    FData.reset();
    FServerBase.reset();
    TProgramFolder::SetOverride(QString());
    TClock::Reset();
}

void TTestHome::NameEmptyBase() {
    if (!TestsOnServer()) return;
    FServerBase = std::make_unique<TPgTestBase>();
    if (!FServerBase->IsReady()) {
        // Not a failure of the program: the whole run on the server engine is skipped.
        QTextStream(stdout) << "SKIP: " << FServerBase->SkipReason() << Qt::endl;
        // std::_Exit ends the process at once without running destructors or the test framework,
        // so the test command sees exactly 77 and counts the program as skipped.
        std::_Exit(kSkipped);
    }
    QSettings ini(FDir.filePath(QStringLiteral("ZARO.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Defaults/Database"), FServerBase->Address());
    ini.sync();
    // A data module made before this call is pointed at the new database too.
    if (FData) FData->Settings().SetDatabase(FServerBase->Address());
}

QString TTestHome::BaseAddress() const {
    return FServerBase ? FServerBase->Address() : FDir.filePath(kOwnBase);
}

QString TTestHome::Path(const QString& relative) const {
    return relative.isEmpty() ? FDir.path() : FDir.filePath(relative);
}

QString TTestHome::CreateBase(const QString& name) {
    QString error;
    // Any other name stays a file even on the server engine.
    if (TestsOnServer() && name == kOwnBase) {
        NameEmptyBase();
        if (!CreateServerBase(FServerBase->Address(), error)) qFatal("cannot create a test base: %s", qPrintable(error));
        // The test functions are added only after CreateServerBase, because they need the base's
        // tables in place.
        if (!FServerBase->AddTestFunctions()) qFatal("cannot add the test functions to the server base");
        return FServerBase->Address();
    }
    const QString path = FDir.filePath(name);
    if (!CreateBaseFile(path, error)) qFatal("cannot create a test base: %s", qPrintable(error));
    return path;
}

TdmMain& TTestHome::Data(bool open) {
    if (!FData) {
        FData = std::make_unique<TdmMain>();
        FData->SetPrompt(&Prompt);
        if (open) {
            // The module then opens whatever base its settings name, which on the server engine is
            // the address written to ZARO.ini.
            CreateBase();
            if (!FData->OpenDatabaseFile(FData->Settings().GetDatabase()))
                qFatal("cannot open the test base: %s", qPrintable(Prompt.Errors.join('\n')));
        }
    }
    return *FData;
}

void TTestHome::Reopen() {
    FData->OpenDatabaseFile(FData->Settings().GetDatabase());
}

bool TTestHome::ReopenReadOnly() {
    const QString path = FData->DatabasePath();
    FData->CloseConnection();
    // Root may write anywhere: the opening is told that this base cannot be written.
    TFormBaseData::SetWriteCheck([](const QString&) { return false; });
    const bool opened = FData->OpenDatabaseFile(path);
    TFormBaseData::SetWriteCheck({});
    return opened && FData->IsReadOnly();
}
