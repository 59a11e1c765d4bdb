#pragma once

// A day column on a fresh base, the day at one pixel a minute, and jobs stored from short texts
// (see LayoutTestJobs.h: "1 @09:30 ~ plan=1:00 fact=0:30").

#include <QTest>
#include <QWidget>
#include <memory>

#include "ui/widgets/ChangeEvent.h"
#include "calendar/LayoutTestJobs.h"
#include "calendar/widgets/DayColumn.h"
#include "calendar/widgets/JobBox.h"
#include "model/Job.h"
#include "storage/ChangeMessages.h"
#include "storage/Clock.h"
#include "support/TestHome.h"

// Passes job changes to its columns as the calendar views do: in order, until one has dealt with it.
class TColumnHost : public QWidget {
public:
    bool event(QEvent* event) override {
        if (event->type() != TChangeEvent::EventType()) return QWidget::event(event);
        const auto* change = static_cast<TChangeEvent*>(event);
        if (change->Message == WM_JOB_CHANGED && change->LParam != CHANGE_IN_BOX)
            for (TDayColumn* column : findChildren<TDayColumn*>())
                if (column->JobChanged(int(change->WParam), int(change->LParam))) break;
        return true;
    }
};

class TColumnTestHome {
public:
    // columns side by side in one window, dated kTestDay, kTestDay + 1, ...; "now" lies days before.
    explicit TColumnTestHome(int columns = 1) : data(home.Data()) {
        TChangeEvent::Install();
        TClock::SetNow(kTestDay - 4 + EncodeTime(12, 0));
        data.Settings().DefaultTimeStart = EncodeTime(8, 0);
        data.Settings().MinJobDurationForShowInWorkDay = 0;
        window = std::make_unique<TColumnHost>();
        window->resize(300 * columns, 1440);
        for (int i = 0; i < columns; ++i) {
            auto* column = new TDayColumn(data, window.get());
            column->SetCompact(true);
            column->SetPixelsPerDay(1440);
            column->setGeometry(300 * i, 0, 300, 1440);
            column->SetDate(kTestDay + i);
            this->columns << column;
        }
        window->show();
    }
    ~TColumnTestHome() { SetBroadcastHook({}); }

    TDayColumn& Column(int index = 0) { return *columns[index]; }

    // Stores the job of the text on the date (kTestDay when 0); returns its id.
    int StoreJob(const QString& text, TDateTime date = 0) {
        const TLayoutJob parsed = ParseTestJob(text);
        TJob job(data);
        job.JobDate = date == 0 ? kTestDay : date;
        job.PlanJob = QStringLiteral("Дело ") + text;
        job.TimePlanStart = parsed.TimePlanStart;
        job.TimePlanStartisPlan = parsed.TimePlanStartisPlan;
        job.TimePlanExecution = parsed.TimePlanExecution;
        job.TimeFactExecution = parsed.TimeFactExecution;
        return job.Save();
    }

    TJob Stored(int id) {
        TJob job(data, id);
        job.Load();
        return job;
    }

    TTestHome home;
    TdmMain& data;
    std::unique_ptr<QWidget> window;
    QList<TDayColumn*> columns;
};

// Mouse actions on a box at points given in the window, wherever the box stands by then.
inline QPoint InBox(TJobBox* box, QPoint inWindow) { return box->mapFrom(box->window(), inWindow); }

inline void PressBox(TJobBox* box, QPoint inWindow) { QTest::mousePress(box, Qt::LeftButton, {}, InBox(box, inWindow)); }
inline void MoveBox(TJobBox* box, QPoint inWindow) { QTest::mouseMove(box, InBox(box, inWindow)); }
inline void ReleaseBox(TJobBox* box, QPoint inWindow) { QTest::mouseRelease(box, Qt::LeftButton, {}, InBox(box, inWindow)); }
