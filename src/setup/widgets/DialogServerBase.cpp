#include "setup/widgets/DialogServerBase.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

#include "storage/DatabaseError.h"
#include "storage/PgConnection.h"
#include "storage/ServerLogin.h"

namespace {

constexpr int kDefaultPort = 5432;

// Percent-encodes every character that is not URL-unreserved, so an '@', ':' or '/' inside a name
// cannot be taken for a separator; Decoded undoes it.
QString Encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString Decoded(QStringView text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

}  // namespace

TDialogServerBase::TDialogServerBase(TPurpose purpose, TPrompt& prompt, QWidget* parent)
    : TFormBase(parent), FPurpose(purpose), FPrompt(prompt) {
    setWindowTitle(purpose == TPurpose::Open ? QStringLiteral("Открыть базу на сервере")
                                             : QStringLiteral("База на сервере, в которую копировать"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    FHost = new QLineEdit(this);
    FHost->setPlaceholderText(QStringLiteral("localhost"));
    FHost->setToolTip(QStringLiteral("Имя или адрес сервера PostgreSQL; папка его сокета, если он на этой машине"));
    FPort = new QSpinBox(this);
    FPort->setRange(1, 65535);
    FPort->setValue(kDefaultPort);
    FBase = new QLineEdit(this);
    FUser = new QLineEdit(this);
    FUser->setToolTip(QStringLiteral("Пароль программа не хранит: он берётся из файла ~/.pgpass или "
                                     "спрашивается, когда сервер его просит"));
    fields->addRow(QStringLiteral("Сервер:"), FHost);
    fields->addRow(QStringLiteral("Порт:"), FPort);
    fields->addRow(QStringLiteral("База:"), FBase);
    fields->addRow(QStringLiteral("Пользователь:"), FUser);
    layout->addLayout(fields);
    FResult = new QLabel(this);
    FResult->setWordWrap(true);
    FResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FResult->setMinimumWidth(360);
    layout->addWidget(FResult);
    auto* buttons = new QDialogButtonBox(this);
    FCheck = buttons->addButton(QStringLiteral("Проверить соединение"), QDialogButtonBox::ActionRole);
    FChoose = buttons->addButton(purpose == TPurpose::Open ? QStringLiteral("Открыть") : QStringLiteral("Выбрать"),
                                 QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    FChoose->setDefault(true);
    connect(FCheck, &QPushButton::clicked, this, [this] { CheckConnection(); });
    connect(FChoose, &QPushButton::clicked, this, &TDialogServerBase::Choose);
    connect(cancel, &QPushButton::clicked, this, &TDialogServerBase::reject);
    layout->addWidget(buttons);
    // A result told is about the fields as they were.
    for (QLineEdit* edit : {FHost, FBase, FUser}) connect(edit, &QLineEdit::textEdited, FResult, &QLabel::clear);
    connect(FPort, &QSpinBox::valueChanged, FResult, &QLabel::clear);
}

QString TDialogServerBase::Address() const {
    const QString host = FHost->text().trimmed();
    const QString user = FUser->text().trimmed();
    QString address = QStringLiteral("postgresql://");
    if (!user.isEmpty()) address += Encoded(user) + QLatin1Char('@');
    // A socket folder's slashes are encoded; an IPv6 address goes in brackets.
    address += host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : Encoded(host);
    address += QLatin1Char(':') + QString::number(FPort->value());
    return address + QLatin1Char('/') + Encoded(FBase->text().trimmed());
}

void TDialogServerBase::SetAddress(const QString& address) {
    QStringView rest = QStringView(address).trimmed();
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme < 0 || !TPgConnection::IsServerAddress(address)) return;
    rest = rest.mid(scheme + 3);
    if (const qsizetype question = rest.indexOf(QLatin1Char('?')); question >= 0) rest = rest.left(question);
    QString base;
    if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
        base = Decoded(rest.mid(slash + 1));
        rest = rest.left(slash);
    }
    QString user;
    if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QStringView login = rest.left(at);
        const qsizetype colon = login.indexOf(QLatin1Char(':'));
        user = Decoded(colon < 0 ? login : login.left(colon));
        rest = rest.mid(at + 1);
    }
    QStringView host = rest;
    QStringView port;
    // A bracketed host may hold colons itself, so only a ':' right after the ']' starts the port;
    // otherwise the last ':' splits host from port.
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        host = close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
        if (close >= 0 && rest.mid(close + 1).startsWith(QLatin1Char(':'))) port = rest.mid(close + 2);
    } else if (const qsizetype colon = rest.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        host = rest.left(colon);
        port = rest.mid(colon + 1);
    }
    FHost->setText(Decoded(host));
    // A missing port gives 5432; a port that is not a number reads as 0, which the spin box's
    // range lifts to 1.
    FPort->setValue(port.isEmpty() ? kDefaultPort : port.toInt());
    FBase->setText(base);
    FUser->setText(user);
    FResult->clear();
}

bool TDialogServerBase::CheckConnection() {
    if (FBase->text().trimmed().isEmpty()) {
        ShowResult(false, QStringLiteral("Укажите имя базы на сервере."));
        FBase->setFocus();
        return false;
    }
    ShowResult(true, QStringLiteral("Соединение…"));
    // The connection below blocks the event loop, so the label is painted now; otherwise
    // "Соединение…" would never show.
    FResult->repaint();
    try {
        TPgConnection connection;
        TServerLogin::Open(connection, Address(), FPrompt);
        // A Config table with columns marks a base that holds the program's data, and such a base
        // passes for either purpose.
        if (!connection.ReadTableInfo(QStringLiteral("Config")).Columns.isEmpty()) {
            ShowResult(true, QStringLiteral("Соединение установлено, в базе есть данные программы."));
            return true;
        }
        // Without that table only a copy target passes, whether the base is empty or not; for
        // opening, the same text shows in red and false is returned.
        const bool empty = connection.HasNoTables();
        ShowResult(FPurpose == TPurpose::CopyTarget,
                   empty ? QStringLiteral("Соединение установлено, база пуста.")
                         : QStringLiteral("Соединение установлено, но данных программы в базе нет."));
        return FPurpose == TPurpose::CopyTarget;
    } catch (const EDatabaseError& error) {
        ShowResult(false, error.Message());
        return false;
    }
}

// Accepted is set before TryClose so the dialog closes as accepted; a failed check leaves it open
// with the reason shown.
void TDialogServerBase::Choose() {
    if (!CheckConnection()) return;
    FCloseResult = QDialog::Accepted;
    TryClose();
}

void TDialogServerBase::ShowResult(bool good, const QString& text) {
    // Failures are shown in dark red; a good result returns the label to the default style.
    FResult->setStyleSheet(good ? QString() : QStringLiteral("color: #b00000;"));
    FResult->setText(text);
}
