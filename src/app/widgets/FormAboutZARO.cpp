#include "app/widgets/FormAboutZARO.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "storage/Schema.h"

TFormAboutZARO::TFormAboutZARO(const QString& databaseName, QWidget* parent)
    : QDialog(parent),
      FLoading(new QLabel(QStringLiteral("Loading ...."), this)),
      FStatus(new QLabel(this)),
      FProgress(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("О программе"));
    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel(QStringLiteral("ZARO"), this);
    QFont big = product->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product);
    layout->addWidget(new QLabel(QStringLiteral("Версия: ") + kProgramVersion, this));
    layout->addWidget(new QLabel(QStringLiteral("Органайзер для планирования и учёта рабочего времени. Распространяется свободно."), this));
    layout->addWidget(new QLabel(QStringLiteral("Разработчики ZARO"), this));
    auto link = [this](const QString& caption, const QString& url, const QString& text) {
        auto* label = new QLabel(QStringLiteral("%1<a href=\"%2\">%3</a>").arg(caption.toHtmlEscaped(), url, text), this);
        label->setOpenExternalLinks(true);
        FAboutOnly << label;
        return label;
    };
    layout->addWidget(link(QStringLiteral("Написать автору: "), QStringLiteral("mailto:") + ContactAddress(), ContactAddress()));
    layout->addWidget(link(QStringLiteral("Посетить сайт "), SiteAddress(), SiteAddress()));
    auto* base = new QLabel(QStringLiteral("База данных: ") + databaseName, this);
    FAboutOnly << base;
    layout->addWidget(base);
    layout->addWidget(FLoading);
    layout->addWidget(FProgress);
    layout->addWidget(FStatus);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    FAboutOnly << ok;
    layout->addWidget(ok, 0, Qt::AlignRight);
    FLoading->hide();
    FProgress->hide();
    FStatus->hide();
}

void TFormAboutZARO::SetProgressMode(int maximum) {
    for (QWidget* widget : std::as_const(FAboutOnly)) widget->hide();
    FLoading->show();
    FProgress->show();
    FStatus->show();
    FProgress->setRange(0, maximum);
    FProgress->setValue(0);
    setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
}

void TFormAboutZARO::SetProgress(int position, const QString& status) {
    FProgress->setValue(position);
    FStatus->setText(status);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
