/*
 * Builds the main window's frame for view numbers 1 to 5. Each frame is initialised before it gets
 * its first content, which is dated from TClock::Today(). Any other number gives null.
 */
#include "app/widgets/MainViews.h"

#include <QCheckBox>

#include "calendar/widgets/FrameMultyDay.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "lists/widgets/FrameListJobs.h"
#include "lists/widgets/FrameListTasks.h"
#include "storage/Clock.h"

TFrameBaseMain* CreateMainView(int view, TdmMain& data, QWidget* parent) {
    // Today is read once from TClock, which --clock can set to another start time.
    const TDateTime today = TClock::Today();
    switch (view) {
    case 1: {
        auto* day = new TFrameSingleDay(data, parent);
        day->Init();
        day->GoToDate(today);
        return day;
    }
    case 2:
    case 3: {
        auto* days = new TFrameMultyDay(data, parent);
        days->Init();
        // Views 2 and 3 share one frame type: view 2 shows three days starting today, and view 3
        // shows seven days from the week's start.
        days->SetDayCount(view == 2 ? 3 : 7);
        days->SetFirstDate(view == 2 ? today : StartOfTheWeek(today));
        return days;
    }
    case 4: {
        auto* jobs = new TFrameListJobs(data, parent);
        jobs->Init();
        jobs->Refresh();
        return jobs;
    }
    case 5: {
        // The view opens as the flat list of open leaf tasks.
        auto* tasks = new TFrameListTasks(data, parent);
        tasks->Init();
        // The leaves-only filter is checked before the first Refresh, so the first load is already
        // filtered.
        tasks->CheckBoxOnlyLeaves->setChecked(true);
        tasks->SetMode(TCustomFrameList::lmBrowse);
        tasks->Refresh();
        return tasks;
    }
    default:
        return nullptr;
    }
}
