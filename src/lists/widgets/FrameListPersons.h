#pragma once

#include "lists/widgets/FrameListReference.h"

// The contact persons with their phones and priorities.
class TFrameListPersons : public TFrameListReference {
    Q_OBJECT
public:
    explicit TFrameListPersons(TdmMain& data, QWidget* parent = nullptr);

    static TReferenceListInfo ListInfo();

protected:
    int EditRecord(int id) override;
    int DeleteRecord(int id) override;
};
