#pragma once

#include "ui/widgets/FormBase.h"

class TFrameListJob;
class TdmMain;

// A window filled by one job list. Its user sets the caption and the list's filters; the list is
// loaded when the window is first shown.
class TFormSimpleListJob : public TFormBase {
    Q_OBJECT
public:
    explicit TFormSimpleListJob(TdmMain& data, QWidget* owner = nullptr);

    TFrameListJob* JobList() const { return FJobList; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFrameListJob* FJobList;
    bool FLoaded = false;
};
