#include "app/widgets/MainViews.h"

#include "calendar/widgets/FrameMultyDay.h"
#include "calendar/widgets/FrameSingleDay.h"
#include "lists/widgets/FrameListJobs.h"
#include "lists/widgets/FrameListTasks.h"
#include "storage/Clock.h"

TFrameBaseMain* CreateMainView(int view, TdmMain& data, QWidget* parent) {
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
        days->SetDayCount(view == 2 ? 3 : 7);
        days->SetFirstDate(view == 2 ? today : StartOfTheWeek(today));
        return days;
    }
    case 4: {
        auto* jobs = new TFrameListJobs(data, parent);
        jobs->Init();
        return jobs;
    }
    case 5: {
        auto* tasks = new TFrameListTasks(data, parent);
        tasks->Init();
        return tasks;
    }
    default:
        return nullptr;
    }
}
