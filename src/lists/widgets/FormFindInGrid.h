#pragma once

#include <functional>

#include "lists/widgets/GridFinder.h"
#include "ui/widgets/FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog of a list grid: the text, the column, how the cell has to agree and the
// direction; "Найти далее" moves to the next row that agrees and the dialog stays open.
class TFormFindInGrid : public TFormBase {
    Q_OBJECT
public:
    // The columns offered, as their numbers in the grid and their titles.
    TFormFindInGrid(const QList<QPair<int, QString>>& columns, QWidget* parent = nullptr);

    void SetColumn(int column);
    TGridFindRequest Request() const;
    // Searches once; called by "Найти далее" and Enter.
    void FindNext();

    // Does the search in the grid; false when nothing agrees.
    std::function<bool(const TGridFindRequest&)> OnFind;

    QLineEdit* const EditText;
    QComboBox* const ComboColumn;
    QComboBox* const ComboMatch;
    QRadioButton* const RadioDown;
    QRadioButton* const RadioUp;
    QPushButton* const ButtonFind;
    QPushButton* const ButtonClose;
    QLabel* const LabelResult;
};
