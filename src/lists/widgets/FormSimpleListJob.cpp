#include "lists/widgets/FormSimpleListJob.h"

#include "lists/widgets/FrameListJob.h"

TFormSimpleListJob::TFormSimpleListJob(TdmMain& data, QWidget* owner)
    : TFormBase(owner), FJobList(TFrameListJob::CreateJobList(data, this)) {
    resize(820, 300);
    setSizeGripEnabled(true);
}

void TFormSimpleListJob::showEvent(QShowEvent* event) {
    TFormBase::showEvent(event);
    // Shown again after a minimise the list keeps its rows and the current one.
    if (FLoaded) return;
    FLoaded = true;
    FJobList->LoadJobs();
    FJobList->GetGrid()->setFocus();
}
