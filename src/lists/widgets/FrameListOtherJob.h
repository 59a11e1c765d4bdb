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

Q_SIGNALS:
    void RowCountChanged(int count);

private:
    TQueryPtr FJobs;
    TDateTime FDate = 0;
};
