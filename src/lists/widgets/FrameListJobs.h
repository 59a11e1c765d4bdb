#pragma once

#include <array>

#include "lists/widgets/FrameBaseMain.h"
#include "model/DmMain.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolButton;
class TFrameListJob;
class TLookupEdit;

// The main window's view of jobs: a filter panel over pages listing the jobs of yesterday, today,
// tomorrow, next Monday and the rest of the week, or of a chosen period with the periods of the
// same length before and after it. A changed filter is applied at once; a typed name filter on
// Enter, on a click on the panel or on the next refresh. Only the page shown reads its jobs; the
// others catch up when they are shown.
class TFrameListJobs : public TFrameBaseMain {
    Q_OBJECT
public:
    explicit TFrameListJobs(TdmMain& data, QWidget* parent = nullptr);

    // Fills the lookups and the places and sets the panel to this week and the relative pages.
    void Init() override;
    // Puts the panel's filters and the pages' periods into the lists, loads them and focuses the
    // page's grid; false, after telling the user, when the name filter has one or two characters
    // besides '*'.
    bool ApplyFilters();
    // Re-reads the lists; applies the panel first when it changed or today's pages are of another day.
    void Refresh() override;
    void RefreshToday() override;
    void HandleMessage(int message, long long wParam, long long lParam) override;

    void LocateId(int id) override;
    int GetCurrentId() override;
    QWidget* GetGrid() override;
    QString GetCaption() override { return QStringLiteral("Дела"); }
    void EditCurrent() override;
    QLineEdit* GetFilterControl() override { return EditFiltr; }

    // The list of the page shown.
    TFrameListJob* CurrentList() const;
    bool FilterApplied() const { return FFilterApplied; }

    QWidget* const PanelTop;
    QCheckBox* const CheckBoxToDay;
    QDateEdit* const DateTimePickerStart;
    QDateEdit* const DateTimePickerEnd;
    QCheckBox* const CheckBoxComplited;
    QListWidget* const CheckListBoxPlace;
    TLookupEdit* const DBLookupComboboxEhCustomer;
    TLookupEdit* const DBLookupComboboxEhProject;
    QLineEdit* const EditFiltr;
    QToolButton* const BitBtnEraseFiltr;
    QTabWidget* const PageControl1;

protected:
    // The view's focus goes to the grid of the page shown.
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pages in their order on the tab bar.
    enum TPage { pgYesterday, pgToday, pgTomorrow, pgMonday, pgWeek, kPageCount };

    void BuildPanel();
    void ConnectFilters();
    // ApplyFilters without moving the focus.
    bool ApplyPanel();
    void FilterChanged();
    void StartChanged();
    void EndChanged();
    void FillPlaces();
    void RefreshLookups();
    // Re-runs the statement of the page shown; the others re-run theirs when they are shown.
    void ReloadShown();
    // Reads the page's jobs when its filters or the base changed since it last did.
    void ShowPage(int page);
    // After a change elsewhere: never asks; a refused name filter leaves the applied filters in place.
    void RefreshQuietly();
    bool RelativePagesOutdated() const;

    TdmMain& FData;
    std::array<QWidget*, kPageCount> FPages{};
    std::array<TFrameListJob*, kPageCount> FLists{};
    // A page is read when it is shown: a year's jobs on each of three pages would triple the wait.
    enum TPageState { psNone, psLoad, psReload, psLoaded };
    std::array<TPageState, kPageCount> FState{};
    bool FFilterApplied = false;
    // The day the relative pages were computed for.
    TDateTime FAppliedToday = 0;
};
