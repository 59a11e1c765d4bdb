/*
 * Copies the open base to a file or a server base on a thread of its own. StartCopy checks the
 * target and logs in to a server target on this thread, so the prompt can ask for a password, then
 * runs TBaseCopy::Run on a QThread. Progress is queued back to ShowProgress, and a queued finished
 * handler deletes the thread and calls EndCopy. FThread is non-null exactly while a copy runs: it
 * blocks a second start, keeps CanClose false and makes the destructor wait.
 */
#include "setup/widgets/FormBaseCopy.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

#include "setup/widgets/DialogServerBase.h"
#include "storage/BaseCopy.h"
#include "storage/DatabaseError.h"
#include "storage/PgConnection.h"
#include "storage/ProgramFolder.h"
#include "storage/Prompt.h"
#include "storage/ServerLogin.h"

namespace {

// What the copy's thread hands back.
struct TCopyOutcome {
    // Shared by the thread's lambda and the finished handler; the thread writes it before
    // finishing, and the handler reads it afterwards.
    bool Copied = false;
    QString Error;
    qint64 Rows = 0;
};

}  // namespace

TFormBaseCopy::TFormBaseCopy(const QString& source, TPrompt& prompt, QWidget* parent)
    : TFormBase(parent), FSource(source), FPrompt(prompt) {
    setWindowTitle(QStringLiteral("Копировать базу"));
    auto* layout = new QVBoxLayout(this);
    auto* what = new QLabel(QStringLiteral("Копируется открытая база: ") + TPgConnection::DisplayAddress(source), this);
    what->setWordWrap(true);
    what->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(what);
    layout->addWidget(new QLabel(QStringLiteral("Куда: новый файл или пустая база на сервере"), this));
    auto* target = new QHBoxLayout;
    FTarget = new QLineEdit(this);
    FTarget->setMinimumWidth(360);
    FFile = new QPushButton(QStringLiteral("Файл…"), this);
    FServer = new QPushButton(QStringLiteral("Сервер…"), this);
    target->addWidget(FTarget, 1);
    target->addWidget(FFile);
    target->addWidget(FServer);
    layout->addLayout(target);
    FProgress = new QProgressBar(this);
    FProgress->setRange(0, 1);
    FProgress->setValue(0);
    layout->addWidget(FProgress);
    FResult = new QLabel(this);
    FResult->setWordWrap(true);
    FResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(FResult);
    auto* buttons = new QDialogButtonBox(this);
    FCopy = buttons->addButton(QStringLiteral("Копировать"), QDialogButtonBox::AcceptRole);
    FClose = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    FCopy->setDefault(true);
    layout->addWidget(buttons);
    connect(FFile, &QPushButton::clicked, this, &TFormBaseCopy::ChooseFile);
    connect(FServer, &QPushButton::clicked, this, &TFormBaseCopy::ChooseServer);
    connect(FCopy, &QPushButton::clicked, this, [this] { StartCopy(); });
    connect(FClose, &QPushButton::clicked, this, &TFormBaseCopy::reject);
}

// The copy's progress callback uses this window, so a running thread is waited for before the
// window goes.
TFormBaseCopy::~TFormBaseCopy() {
    if (!FThread) return;
    FThread->wait();
    delete FThread;
}

void TFormBaseCopy::ChooseFile() {
    // DontConfirmOverwrite keeps the dialog from asking about an existing file. A name without a
    // suffix gets the base extension, so "work" becomes "work." plus
    // TProgramFolder::BaseExtension().
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Копировать в файл"), TProgramFolder::Path(),
                                                QStringLiteral("Базы ZARO (*.zaro);;Все файлы (*)"), nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + TProgramFolder::BaseExtension();
    FTarget->setText(path);
    FResult->clear();
}

void TFormBaseCopy::ChooseServer() {
    TDialogServerBase dialog(TDialogServerBase::TPurpose::CopyTarget, FPrompt, this);
    dialog.SetAddress(FTarget->text());
    if (dialog.exec() != QDialog::Accepted) return;
    FTarget->setText(dialog.Address());
    FResult->clear();
}

bool TFormBaseCopy::StartCopy() {
    if (FThread) return false;
    QString target = FTarget->text().trimmed();
    // Red is set first so that every early failure below shows in red; it is reset once the copy
    // starts.
    FResult->setStyleSheet(QStringLiteral("color: #b00000;"));
    if (target.isEmpty()) {
        FResult->setText(QStringLiteral("Укажите, куда копировать базу: новый файл или базу на сервере."));
        return false;
    }
    if (TPgConnection::IsServerAddress(target)) {
        // The password, when the server wants one, is asked for here: the copy's own connections
        // find it in memory.
        try {
            TPgConnection login;
            TServerLogin::Open(login, target, FPrompt);
        } catch (const EDatabaseError& error) {
            FResult->setText(QStringLiteral("База не скопирована: ") + error.Message());
            return false;
        }
    } else {
        // A file target goes through ResolveBaseName, and that result is what the copy and the
        // closing message use.
        target = TProgramFolder::ResolveBaseName(target);
    }
    FResult->setStyleSheet(QString());
    FResult->setText(QStringLiteral("Копирование…"));
    // A range of 0 to 0 makes a busy bar until the first progress report gives real numbers.
    FProgress->setRange(0, 0);
    SetBusy(true);
    auto outcome = std::make_shared<TCopyOutcome>();
    // The lambda takes the source and target by value. Progress is posted with
    // Qt::QueuedConnection, so ShowProgress runs on this window's thread and never on the copy's.
    FThread = QThread::create([this, source = FSource, target, outcome] {
        outcome->Copied = TBaseCopy::Run(source, target, outcome->Error, outcome->Rows, [this](qint64 done, qint64 total) {
            QMetaObject::invokeMethod(this, [this, done, total] { ShowProgress(done, total); }, Qt::QueuedConnection);
        });
    });
    // A copy of the pointer lets the handler delete exactly this thread. The queued handler waits
    // for it to stop fully and clears FThread, so IsCopying is already false when Finished is
    // emitted.
    QThread* thread = FThread;
    connect(thread, &QThread::finished, this, [this, thread, outcome, target] {
        thread->wait();
        delete thread;
        FThread = nullptr;
        EndCopy(outcome->Copied, target, outcome->Error, outcome->Rows);
    }, Qt::QueuedConnection);
    FThread->start();
    return true;
}

void TFormBaseCopy::ShowProgress(qint64 done, qint64 total) {
    // A report queued before the end but handled after it is ignored, so it cannot overwrite
    // EndCopy's final bar.
    if (!FThread) return;
    // The bar counts in thousandths, whatever the number of rows.
    FProgress->setRange(0, 1000);
    // 250 done of 1000 gives 250, 3 of 7 gives 428, and a total of 0 gives 0.
    FProgress->setValue(total > 0 ? int(done * 1000 / total) : 0);
}

void TFormBaseCopy::EndCopy(bool copied, const QString& target, const QString& error, qint64 rows) {
    SetBusy(false);
    FProgress->setRange(0, 1000);
    if (copied) {
        FProgress->setValue(1000);
        FResult->setStyleSheet(QString());
        FResult->setText(QStringLiteral("Скопировано записей: %1 в %2").arg(rows).arg(TPgConnection::DisplayAddress(target)));
    } else {
        FProgress->setValue(0);
        const QString text = QStringLiteral("База не скопирована: ") + error;
        FResult->setStyleSheet(QStringLiteral("color: #b00000;"));
        FResult->setText(text);
        // A failure is also told through the prompt, besides the red label.
        FPrompt.Error(text);
    }
    Q_EMIT Finished(copied);
}

void TFormBaseCopy::SetBusy(bool busy) {
    // All five inputs, Закрыть included, are disabled while busy.
    for (QWidget* widget : {static_cast<QWidget*>(FTarget), static_cast<QWidget*>(FFile),
                            static_cast<QWidget*>(FServer), static_cast<QWidget*>(FCopy), static_cast<QWidget*>(FClose)})
        widget->setEnabled(!busy);
}
