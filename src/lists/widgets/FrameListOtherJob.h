#pragma once

#include "lists/widgets/FrameJobGrid.h"
#include "model/DmMain.h"

// The jobs of a day that the day column does not draw, with the commands on them. The day view
// shows it on its page "Выполнить (n)" (GetCaption) and passes it the change messages.
class TFrameListOtherJob : public TFrameJobGrid {
    Q_OBJECT
public:
    // Opens the jobs of today.
    explicit TFrameListOtherJob(TdmMain& data, QWidget* parent = nullptr);

    void SetDate(TDateTime date);
    TDateTime Date() const { return FDate; }
    void ReloadJobs() override;

    QString GetCaption() override;
    void HandleMessage(int message, long long wParam, long long lParam) override;

    void ActionNewJobExecute() override;
    void ActionEditJobExecute() override;
    void ActionDelJobExecute() override;
    void ActionAddPlanExecute() override;
    void ActionCalcNotDistributedTimeExecute() override;

    // Fits the shown columns into the grid's width: every column but the job's title gets what
    // its title and values need and the title takes the rest, so the narrow grid of the day view
    // shows its times whole without a scroll bar.
    void FitColumns();

Q_SIGNALS:
    void RowCountChanged(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQueryPtr FJobs;
    TDateTime FDate = 0;
};
