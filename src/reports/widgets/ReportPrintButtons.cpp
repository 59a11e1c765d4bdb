/*
 * Print and PDF buttons that call the owner's content callback at each click, so the output is the
 * report as it stands at that moment.
 */
#include "reports/widgets/ReportPrintButtons.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "model/DmMain.h"
#include "storage/Prompt.h"
#include "storage/SaveFolder.h"

TReportPrintButtons::TReportPrintButtons(TdmMain& data, std::function<TReportPrint()> content, QWidget* parent)
    : QWidget(parent),
      ButtonPrint(new QPushButton(QStringLiteral("Печать"), this)),
      ButtonPdf(new QPushButton(QStringLiteral("PDF"), this)),
      FData(data),
      FContent(std::move(content)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ButtonPrint);
    layout->addWidget(ButtonPdf);
    ButtonPrint->setAutoDefault(false);
    ButtonPdf->setAutoDefault(false);
    ButtonPdf->setToolTip(QStringLiteral("Сохранить в PDF"));
    connect(ButtonPrint, &QPushButton::clicked, this, &TReportPrintButtons::ActionPrintExecute);
    connect(ButtonPdf, &QPushButton::clicked, this, &TReportPrintButtons::ActionPdfExecute);
    // AskPdfName can be replaced; by default it is the desktop's save dialog, filtered to PDF
    // files.
    AskPdfName = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(window(), QStringLiteral("Сохранить в PDF"), suggested,
                                            QStringLiteral("PDF (*.pdf)"));
    };
}

void TReportPrintButtons::ActionPrintExecute() { PrintReport(FContent(), window()); }

void TReportPrintButtons::ActionPdfExecute() {
    const TReportPrint report = FContent();
    // The suggested name is the report's title in the remembered save folder.
    QString path = AskPdfName(QDir(SaveFolder()).filePath(report.Title + QStringLiteral(".pdf")));
    if (path.isEmpty()) return;
    // The folder is remembered even if writing fails afterwards.
    RememberSaveFolder(path);
    // A name typed without the extension gets .pdf added; one ending in .PDF is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    QString reason;
    if (!SaveReportPdf(report, path, &reason))
        FData.Prompt().Error(QStringLiteral("PDF не сохранён (") + reason + QStringLiteral(")"));
}
