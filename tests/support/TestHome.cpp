#include "support/TestHome.h"

#include <QSettings>
#include <QTest>

#include "storage/Clock.h"
#include "storage/ProgramFolder.h"
#include "storage/Schema.h"

TTestHome::TTestHome() {
    TProgramFolder::SetOverride(FDir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.filePath(QStringLiteral("user")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FDir.filePath(QStringLiteral("user")));
}

TTestHome::~TTestHome() {
    FData.reset();
    TProgramFolder::SetOverride(QString());
    TClock::Reset();
}

QString TTestHome::Path(const QString& relative) const {
    return relative.isEmpty() ? FDir.path() : FDir.filePath(relative);
}

QString TTestHome::CreateBase(const QString& name) {
    QString error;
    const QString path = FDir.filePath(name);
    if (!CreateBaseFile(path, error)) qFatal("cannot create a test base: %s", qPrintable(error));
    return path;
}

TdmMain& TTestHome::Data(bool open) {
    if (!FData) {
        FData = std::make_unique<TdmMain>();
        FData->SetPrompt(&Prompt);
        if (open) {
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
