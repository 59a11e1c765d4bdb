#pragma once

#include "ui/widgets/FormBaseEdit.h"

class QLineEdit;
class TLookupEdit;

// The editor of a project: name, the person it serves, its customer and priority. A chosen
// person brings their customer and priority; a chosen customer brings its priority when the
// project has none.
class TFormProject : public TFormBaseEdit {
    Q_OBJECT
public:
    explicit TFormProject(TdmMain& data, QWidget* parent = nullptr);

    QLineEdit* const EditName;
    TLookupEdit* const LookupPerson;
    TLookupEdit* const LookupCustomer;
    TLookupEdit* const LookupImportance;

protected:
    bool event(QEvent* event) override;
    void LoadFromObject() override;
    bool SaveToObject() override;

private:
    void PersonChosen();
    void CustomerChosen();
    void RefreshLookup(int message);
};
