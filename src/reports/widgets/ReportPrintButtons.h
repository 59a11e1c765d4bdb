#pragma once

#include <QWidget>
#include <functional>

#include "reports/widgets/ReportPrint.h"

class QPushButton;
class TdmMain;

// "Печать" and "PDF" for a report window: both take what the window shows at that moment.
class TReportPrintButtons : public QWidget {
    Q_OBJECT
public:
    TReportPrintButtons(TdmMain& data, std::function<TReportPrint()> content, QWidget* parent);

    void ActionPrintExecute();
    void ActionPdfExecute();

    // The name for the PDF (empty when cancelled); the desktop's save dialog unless replaced.
    std::function<QString(const QString& suggested)> AskPdfName;

    QPushButton* const ButtonPrint;
    QPushButton* const ButtonPdf;

private:
    TdmMain& FData;
    std::function<TReportPrint()> FContent;
};
