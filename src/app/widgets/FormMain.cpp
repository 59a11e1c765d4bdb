#include "app/widgets/FormMain.h"

#include <QLabel>
#include <QStatusBar>

#include "model/DmMain.h"
#include "storage/Clock.h"
#include "storage/ProgramFolder.h"

TFormMain::TFormMain(TdmMain& data, QWidget* parent) : QMainWindow(parent), FData(data), FState(new QLabel(this)) {
    setWindowTitle(QStringLiteral("ZARO"));
    resize(781, 446);
    FState->setAlignment(Qt::AlignCenter);
    setCentralWidget(FState);
    statusBar();
}

void TFormMain::OpenBase(bool) {
    if (FData.OpenDatabaseFile(FData.Settings().GetDatabase())) {
        FState->setText(QStringLiteral("База: ") + FData.DatabasePath());
        FData.CarryOverUnfinishedJobs();
        FData.CalcFirstStartToday();
        FData.CalcDayFactTime();
        FData.StartReminderTimer(60000);
    } else {
        FState->setText(QStringLiteral("База не открыта"));
    }
    statusBar()->showMessage(DaysToDate(TClock::Today()).toString(QStringLiteral("dd.MM.yy dddd")));
}
