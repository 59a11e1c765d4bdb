#pragma once

#include "lists/widgets/FrameListReference.h"

// The customers with their phones and priorities; the priority column sorts by the priority's weight.
class TFrameListCustomer : public TFrameListReference {
    Q_OBJECT
public:
    explicit TFrameListCustomer(TdmMain& data, QWidget* parent = nullptr);

    static TReferenceListInfo ListInfo();

protected:
    int EditRecord(int id) override;
    int DeleteRecord(int id) override;
};
