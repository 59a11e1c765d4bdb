#include "app/widgets/FormMain.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

#include "calendar/widgets/FrameCalendarView.h"
#include "model/DmMain.h"
#include "setup/widgets/DialogServerBase.h"
#include "setup/widgets/FormBaseCopy.h"
#include "setup/widgets/FormImport.h"
#include "setup/widgets/FormRestoreBackup.h"
#include "setup/widgets/FormSettings.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "storage/FileSizeText.h"
#include "storage/OldBaseImport.h"
#include "storage/ProgramFolder.h"
#include "storage/Prompt.h"

namespace {

// How often another base named by a later start looks whether the open dialog has closed.
constexpr int kModalPollMs = 500;

}  // namespace

bool TFormMain::ChooseBaseFile(const QString& caption, QString& path) {
    path = caption == QLatin1String("open")
               ? QFileDialog::getOpenFileName(this, QStringLiteral("Открыть"), TProgramFolder::Path(),
                                              QStringLiteral("Базы ZARO (*.zaro *.mdb);;Новые базы (*.zaro);;"
                                                             "Старые базы (*.mdb);;Все файлы (*)"))
               : QFileDialog::getSaveFileName(this, QStringLiteral("Создать"), TProgramFolder::Path(),
                                              QStringLiteral("Базы ZARO (*.zaro);;Все файлы (*)"), nullptr,
                                              QFileDialog::DontConfirmOverwrite);
    return !path.isEmpty();
}

void TFormMain::OpenChosenBase(const QString& path) {
    FData.Settings().SetDatabase(TProgramFolder::StoredBaseName(path));
    OpenBase(true);
    if (FData.IsConnected()) FData.Settings().Save();
}

void TFormMain::ActionOpenExecute() {
    QString path;
    if (!ChooseBaseFile(QStringLiteral("open"), path)) return;
    if (QFileInfo(path).suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0) OpenOldBase(path);
    else OpenChosenBase(path);
}

void TFormMain::ActionOpenServerExecute() {
    TDialogServerBase dialog(TDialogServerBase::TPurpose::Open, FData.Prompt(), this);
    if (FData.IsServerBase()) dialog.SetAddress(FData.DatabasePath());
    if (dialog.exec() == QDialog::Accepted) OpenChosenBase(dialog.Address());
}

void TFormMain::ActionCopyBaseExecute() {
    TFormBaseCopy dialog(FData.DatabasePath(), FData.Prompt(), this);
    dialog.exec();
}

void TFormMain::OpenOldBase(const QString& mdbPath) {
    // The new base takes the old one's name beside it; should that be the open base itself, its
    // file must not be replaced under the connection.
    const bool replacesOpen =
        FData.IsConnected() &&
        QFileInfo(TOldBaseImport::DefaultNewBasePath(mdbPath)) == QFileInfo(FData.DatabasePath());
    if (replacesOpen) {
        FinishBackups();
        FData.CloseConnection();
        SetMainView(0);
    }
    QString newPath;
    if (ImportOldBase(FData, this, mdbPath, newPath)) OpenChosenBase(newPath);
    else if (replacesOpen) OpenBase(false);
}

void TFormMain::ActionCreateExecute() {
    QString path;
    if (!ChooseBaseFile(QStringLiteral("create"), path)) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + TProgramFolder::BaseExtension();
    if (FData.CreateBase(path)) OpenChosenBase(path);
}

void TFormMain::OpenHandedBase(const QString& base) {
    // A dialog waiting for an answer keeps the base it works on: the other base opens after it.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kModalPollMs, this, [this, base] { OpenHandedBase(base); });
        return;
    }
    FData.Settings().SetDatabase(base);
    OpenBase(true);
}

void TFormMain::ActionSettingsExecute() {
    TFormSettings dialog(FData, this);
    dialog.SetSettings(&FData.Settings());
    const int scale = FData.Settings().ScaleCalendarInHour;
    dialog.exec();
    auto* calendar = qobject_cast<TFrameCalendarView*>(FMainFrame.data());
    if (calendar && FData.Settings().ScaleCalendarInHour != scale) calendar->ScaleChanged();
}

void TFormMain::ActionCompactExecute() {
    // A server base is the server's to compact: the data module says so and nothing closes.
    if (FData.IsServerBase()) {
        FData.CompactOpenBase();
        return;
    }
    if (!FData.Prompt().Confirm(QStringLiteral("Сжать базу данных? На время сжатия база будет закрыта."))) return;
    // What the base takes on the disk: the file and its journal.
    const QString path = FData.DatabasePath();
    const auto size = [&path] { return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size(); };
    const qint64 before = size();
    // No copy may hold the base open while it is compacted.
    FinishBackups();
    // A failed compaction has shown its reason and left the base as it was; it is reopened either way.
    const bool compacted = FData.CompactOpenBase();
    const qint64 after = size();
    if (compacted)
        FData.Prompt().Inform(QStringLiteral("База данных сжата успешно, программа будет перезапущена.\n"
                                             "Размер базы: был %1, стал %2.")
                                  .arg(FileSizeText(before), FileSizeText(after)));
    OpenBase(false);
}

void TFormMain::ActionRestoreBackupExecute() {
    // A copy under way is waited for, so that it is listed whole.
    WaitForBackup();
    const TBaseBackup backup = FAutoBackup.Backup();
    TFormRestoreBackup dialog(backup, FData.IsReadOnly(), FData.Prompt(), this);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenCopy().isEmpty()) return;
    RestoreBase(backup, dialog.ChosenCopy());
}

void TFormMain::RestoreBase(const TBaseBackup& backup, const QString& copy) {
    // The restore keeps the base as it is now by itself, so no copy on closing is needed.
    WaitForBackup();
    FData.CloseConnection();
    QString error;
    const bool restored = backup.Restore(copy, DaysToDateTime(TClock::Now()), error);
    OpenBase(false);
    if (!restored) {
        FData.Prompt().Error(QStringLiteral("База не восстановлена и осталась такой, какой была.\n") + error);
        return;
    }
    // A base that would not open again has said why.
    if (!FData.IsConnected()) return;
    // Every open window shows the restored content.
    FData.LoadDueReminders();
    for (int message : {WM_JOB_CHANGED, WM_TASK_CHANGED, WM_REMINDER_CHANGED, WM_PERSON_CHANGED, WM_PROJECT_CHANGED,
                        WM_CUSTOMER_CHANGED})
        BroadcastToForms(message, 0, message == WM_JOB_CHANGED ? CHANGE_SAVED : 0);
    statusBar()->showMessage(QStringLiteral("База восстановлена из копии %1; прежняя база сохранена в папке %2.")
                                 .arg(QFileInfo(copy).fileName(), backup.Folder()));
}
