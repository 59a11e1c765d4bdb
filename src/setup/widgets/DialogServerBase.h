#pragma once

#include "ui/widgets/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TPrompt;

// A base on a PostgreSQL server, entered as its server, port, base and user. "Проверить соединение"
// connects and says the result. No password is typed here: libpq takes it from its own sources, or
// the user is asked for it when the server wants it, and it stays in memory only.
class TDialogServerBase : public TFormBase {
    Q_OBJECT
public:
    // What the base is chosen for: to open it (it must hold a base of the program) or to copy a base
    // into it (any base the server lets in; the copy itself checks that it is empty).
    enum class TPurpose { Open, CopyTarget };
    TDialogServerBase(TPurpose purpose, TPrompt& prompt, QWidget* parent = nullptr);

    QLineEdit* EditHost() const { return FHost; }
    QSpinBox* EditPort() const { return FPort; }
    QLineEdit* EditBase() const { return FBase; }
    QLineEdit* EditUser() const { return FUser; }
    QPushButton* ButtonCheck() const { return FCheck; }
    QPushButton* ButtonChoose() const { return FChoose; }
    QLabel* LabelResult() const { return FResult; }

    // The address the fields make, postgresql://user@host:port/base, never with a password.
    QString Address() const;
    // Fills the fields from a postgresql:// address; other addresses leave them as they are.
    void SetAddress(const QString& address);
    // Connects to the fields' base and shows the result; true when it may be chosen.
    bool CheckConnection();

private:
    void Choose();
    void ShowResult(bool good, const QString& text);

    TPurpose FPurpose;
    TPrompt& FPrompt;
    QLineEdit* FHost;
    QSpinBox* FPort;
    QLineEdit* FBase;
    QLineEdit* FUser;
    QPushButton* FCheck;
    QPushButton* FChoose;
    QLabel* FResult;
};
