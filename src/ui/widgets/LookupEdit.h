#pragma once

#include <QWidget>
#include <functional>

#include "model/DmMain.h"

class QComboBox;
class QKeySequence;
class QShortcut;
class QToolButton;
class TLookupModel;

// A drop-down choice of one row of a dictionary query, with an empty entry for "none". It can
// carry an ellipsis button (F4) that chooses from a full list through Chooser, and a minus button
// (Ctrl+Del) that clears it. Setting the value from code never reports a choice.
class TLookupEdit : public QWidget {
    Q_OBJECT
public:
    // Opens a full list positioned on the current id, filtered by the text when not empty;
    // returns the chosen id, or 0 when nothing was chosen.
    using TChooser = std::function<int(int currentId, const QString& filter)>;

    explicit TLookupEdit(bool withButtons, QWidget* parent = nullptr);

    // Shows the query's rows; the query stays here so that other columns of a row can be read. The
    // value stays when the new rows still list it, else it is cleared.
    void SetQuery(TQueryPtr query, const QString& keyField, const QString& textField);
    TMyQuery* Query() const { return FQuery.get(); }

    int Id() const;
    // An id the list does not offer is kept as the value, shown empty.
    void SetId(int id);
    // An integer column of the row with the current id; 0 when none is chosen.
    int RowValue(const QString& field) const;
    // The query positioned on the row of the id; null when the id is not listed.
    TMyQuery* RowOf(int id) const;

    void SetChooser(TChooser chooser);
    // The key of the minus button (Ctrl+Del unless changed).
    void SetClearKey(const QKeySequence& key);
    // When set, a choice it refuses puts the previous value back.
    std::function<bool(int id)> CanChoose;
    // Any key typed into the field opens the chooser filtered by that character.
    bool ChooseOnKey = false;
    // The value is chosen only through the chooser (and cleared with the minus button).
    bool ChooseOnly = false;

    QComboBox* const Combo;
    QToolButton* const ButtonChoose;
    QToolButton* const ButtonClear;

    void ChooseFromList(const QString& filter = QString());
    void ClearValue();

Q_SIGNALS:
    // The user chose a value (the list, the ellipsis or the minus button).
    void IdChosen(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose(int id);

    TLookupModel* const FModel;
    TQueryPtr FQuery;
    QString FKeyField;
    TChooser FChooser;
    QShortcut* FClearShortcut = nullptr;
    int FLastId = 0;
    int FUnlistedId = 0;
    bool FWithButtons;
};
