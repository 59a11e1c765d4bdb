/*
 * Builds one dialog with two modes. About mode has the icon, the product lines, the contact and
 * site links, the base label and OK. Splash mode is entered through SetProgressMode, which hides
 * every widget collected in FAboutOnly and shows the loading label, the bar and the status line.
 * Links open through the replaceable OpenLink callback. SetProgress handles pending events itself,
 * so start-up work running on the main thread keeps the splash up to date.
 */
#include "app/widgets/FormAboutZARO.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/MainIcons.h"
#include "storage/Schema.h"

TFormAboutZARO::TFormAboutZARO(const QString& databaseText, QWidget* parent)
    : QDialog(parent),
      OpenLink([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      FLoading(new QLabel(QStringLiteral("Loading ...."), this)),
      FStatus(new QLabel(this)),
      FProgress(new QProgressBar(this)),
      FDatabase(new QLabel(QStringLiteral("База данных: ") + databaseText, this)),
      FOk(new QPushButton(QStringLiteral("OK"), this)) {
    setWindowTitle(QStringLiteral("О программе"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    outer->addLayout(top);
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramIcon().pixmap(64, 64));
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout;
    top->addLayout(layout, 1);

    auto* product = new QLabel(QStringLiteral("ZARO"), this);
    QFont big = product->font();
    // Doubles the inherited point size; for example, 9 pt becomes 18 pt.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product);
    layout->addWidget(new QLabel(QStringLiteral("Версия: ") + kProgramVersion, this));
    layout->addWidget(new QLabel(QStringLiteral("Органайзер для планирования и учёта рабочего времени."), this));
    layout->addWidget(new QLabel(QStringLiteral("© 2026 Разработчики ZARO. Распространяется свободно, без каких-либо гарантий."), this));
    layout->addWidget(new QLabel(QStringLiteral("Автор: команда разработчиков ZARO"), this));
    layout->addSpacing(6);
    FContact = AddLink(QStringLiteral("Написать автору: "), QStringLiteral("mailto:") + ContactAddress(), ContactAddress());
    layout->addWidget(FContact);
    FSite = AddLink(QStringLiteral("Посетить сайт "), SiteAddress(), SiteAddress());
    layout->addWidget(FSite);
    // The path may be long and worth copying.
    FDatabase->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FAboutOnly << FDatabase;
    layout->addWidget(FDatabase);
    layout->addWidget(FLoading);
    layout->addWidget(FProgress);
    layout->addWidget(FStatus);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    FOk->setDefault(true);
    FAboutOnly << FOk;
    outer->addWidget(FOk, 0, Qt::AlignRight);
    FLoading->hide();
    FProgress->hide();
    FStatus->hide();
}

QLabel* TFormAboutZARO::AddLink(const QString& caption, const QString& url, const QString& text) {
    // The caption is HTML-escaped before it is placed into the rich-text label along with the
    // link.
    auto* label = new QLabel(QStringLiteral("%1<a href=\"%2\">%3</a>").arg(caption.toHtmlEscaped(), url, text), this);
    label->setTextFormat(Qt::RichText);
    // Through OpenLink, not Qt's own opening, so the command and the window open addresses alike.
    label->setOpenExternalLinks(false);
    connect(label, &QLabel::linkActivated, this, [this](const QString& link) {
        // OpenLink may be emptied; a click then does nothing.
        if (OpenLink) OpenLink(QUrl(link));
    });
    FAboutOnly << label;
    return label;
}

void TFormAboutZARO::SetProgressMode(int maximum) {
    // Hides every widget collected in FAboutOnly: the two links, the base label and OK. The splash
    // therefore has no button to close it.
    for (QWidget* widget : std::as_const(FAboutOnly)) widget->hide();
    FLoading->show();
    FProgress->show();
    FStatus->show();
    FProgress->setRange(0, maximum);
    FProgress->setValue(0);
    // A frameless window kept above the others. Qt hides a visible widget when its flags change,
    // so the splash must be shown after this call.
    setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
}

void TFormAboutZARO::SetProgress(int position, const QString& status) {
    FProgress->setValue(position);
    FStatus->setText(status);
    // repaint paints at once instead of scheduling it. processEvents then runs the other pending
    // events with user input held back, because the caller keeps this thread busy.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
