#pragma once

#include "ui/widgets/FormBase.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;
class TPrompt;

// Copies the open base to a new file or into an empty base on a server, with a progress bar. The
// copy runs on a thread of its own with connections of its own, so the windows stay alive; the
// window does not close while it runs.
class TFormBaseCopy : public TFormBase {
    Q_OBJECT
public:
    // source: the address of the open base (a file's full path or a server address).
    TFormBaseCopy(const QString& source, TPrompt& prompt, QWidget* parent = nullptr);
    ~TFormBaseCopy() override;

    QLineEdit* EditTarget() const { return FTarget; }
    QPushButton* ButtonFile() const { return FFile; }
    QPushButton* ButtonServer() const { return FServer; }
    QPushButton* ButtonCopy() const { return FCopy; }
    QPushButton* ButtonClose() const { return FClose; }
    QProgressBar* Progress() const { return FProgress; }
    QLabel* LabelResult() const { return FResult; }
    bool IsCopying() const { return FThread != nullptr; }

    // Starts the copy to the target in the field; false when it did not start (no target, or the
    // server's password not given).
    bool StartCopy();

Q_SIGNALS:
    // The copy has ended, well or not.
    void Finished(bool copied);

protected:
    bool CanClose() override { return !IsCopying(); }

private:
    void ChooseFile();
    void ChooseServer();
    void ShowProgress(qint64 done, qint64 total);
    void EndCopy(bool copied, const QString& target, const QString& error, qint64 rows);
    void SetBusy(bool busy);

    QString FSource;
    TPrompt& FPrompt;
    QLineEdit* FTarget;
    QPushButton* FFile;
    QPushButton* FServer;
    QPushButton* FCopy;
    QPushButton* FClose;
    QProgressBar* FProgress;
    QLabel* FResult;
    QThread* FThread = nullptr;
};
