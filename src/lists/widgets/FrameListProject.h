#pragma once

#include "lists/widgets/FrameListReference.h"

// The projects with the person they serve, their customer and priority.
class TFrameListProject : public TFrameListReference {
    Q_OBJECT
public:
    explicit TFrameListProject(TdmMain& data, QWidget* parent = nullptr);

    static TReferenceListInfo ListInfo();

protected:
    int EditRecord(int id) override;
    int DeleteRecord(int id) override;
};
