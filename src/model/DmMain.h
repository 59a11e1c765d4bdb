#pragma once

#include <QHash>
#include <QList>
#include <functional>
#include <memory>

#include "model/DayTotals.h"
#include "model/ProgramKind.h"
#include "model/TaskDeadlines.h"
#include "reminders/Reminder.h"
#include "storage/FormBaseData.h"
#include "storage/ZAROSettings.h"

class TJob;
class TTask;
class TCustomer;
class TPerson;
class TProject;
class TReminderObject;
class TCalendarEvent;
class TDeletedRows;

using TQueryPtr = std::unique_ptr<TMyQuery>;

// The application's data module: the open base, the settings, and every operation on the data.
// Selectors take an optional query to re-use and return the open query, which the caller owns.
// Id lists are one id or several joined by commas; an empty list means all rows.
class TdmMain : public TFormBaseData {
    Q_OBJECT
public:
    // What the settings start from: the user's files, or the defaults alone for a caller that
    // names its base and reads none of the other settings kept there.
    enum class TSettingsSource { UserFiles, Defaults };
    explicit TdmMain(QObject* parent = nullptr, TSettingsSource source = TSettingsSource::UserFiles);
    ~TdmMain() override;

    TZAROSettings& Settings() { return *FSettings; }

    // The kind of program this is; its deletions are undone by a program of the same kind.
    TProgramKind ProgramKind = TProgramKind::Window;

    // --- Config rows
    QString GetBaseVersion();
    void SetBaseVersion(const QString& version);
    QString GetMinProgramVersion();
    void SetMinProgramVersion(const QString& version);
    TDateTime GetCheckUpdateDate();
    void SetCheckUpdateDate(TDateTime date);
    bool IsDemoBase();
    double GetConfigNumber(const QString& key, double missing = 0);
    void SetConfigNumber(const QString& key, double value);

    // --- Maintenance
    void CheckBaseVersion() override;
    void UpgradeBase();
    bool CompactOpenBase();
    bool CompactBase(const QString& source, const QString& destination, const QString& password);
    void UpdateDemoDates();
    bool CreateBase(const QString& fileName);

    // Zero and NULL rules applied to every job and task row just before it is stored.
    static void JobBeforePost(TMyQuery& query);
    static void TaskBeforePost(TMyQuery& query);

    // --- Records: load, save and delete (ids; 0 when nothing was done or it failed)
    int LoadJob(TJob& job, TMyQuery* dataset = nullptr);
    int SaveJob(TJob& job);
    // Whether the last SaveJob was refused by the base (0 is also returned when a save removes
    // the job together with its series).
    bool SaveJobFailed() const { return FSaveJobFailed; }
    int DeleteJob(TJob& job);
    int DeleteJobById(int id);
    // Deletes the jobs as one deletion, undone at once; the number deleted, 0 when it failed.
    int DeleteJobs(const QList<int>& ids);
    // Deletes the job's whole series: every job of it, their reminders and the rule.
    bool DeleteWholeSeries(TJob& job);
    int LoadTask(TTask& task);
    int SaveTask(TTask& task);
    int DeleteTask(TTask& task);
    int DeleteTaskById(int id);
    int LoadCustomer(TCustomer& customer);
    int SaveCustomer(TCustomer& customer);
    int DeleteCustomer(int id);
    int LoadPerson(TPerson& person);
    int SavePerson(TPerson& person);
    int DeletePerson(int id);
    int LoadProject(TProject& project);
    int SaveProject(TProject& project);
    int DeleteProject(int id);
    int LoadEvent(TCalendarEvent& event);
    int SaveEvent(TCalendarEvent& event);

    // --- Calendar events
    // The where-condition on Events for the days from today (yesterday with withYesterday) to
    // today + daysAhead; the window may span two calendar months, the year end included.
    static QString BuildEventsWindowCondition(int daysAhead, bool withYesterday);
    // Today's events of type 1 and of type 2, as "1/0".
    QString GetEventCountsText();
    TQueryPtr OpenEvents(const QString& ids, TQueryPtr query = nullptr);
    // Events of one type (2, any other value means 1) in a month range, by month, day and name.
    TQueryPtr OpenEventsOfMonths(TQueryPtr query, int type, int monthFrom, int monthTo);
    // Events of one type inside the announcement window of BuildEventsWindowCondition.
    TQueryPtr OpenEventsWhere(TQueryPtr query, int type, bool withYesterday, int daysAhead);
    // The day the coming events were last announced; 0 when never.
    TDateTime GetShowEventsDate();
    void SetShowEventsDate(TDateTime date);
    // True when the row was there and is gone now.
    bool DeleteEvent(int id);

    // --- Job and dictionary queries
    TQueryPtr OpenJobs(const QString& ids, TQueryPtr query = nullptr);
    // condition and order are program text; values from outside go in params.
    TQueryPtr OpenJobsWhere(const QString& condition, const QString& order, TDateTime date,
                            TQueryPtr query = nullptr, const QVariantList& params = {});
    TQueryPtr OpenDayPlacedJobs(int jobId, TDateTime date, TQueryPtr query = nullptr);
    TQueryPtr OpenDayUnplacedJobs(TDateTime date, TQueryPtr query = nullptr);
    TQueryPtr OpenUntimedOpenJobs(TQueryPtr query = nullptr);
    TQueryPtr OpenTasks(const QString& ids, TQueryPtr query = nullptr);
    TQueryPtr OpenPersons(const QString& ids, TQueryPtr query = nullptr);
    TQueryPtr OpenCustomers(const QString& ids, TQueryPtr query = nullptr);
    TQueryPtr OpenProjects(const QString& ids, TQueryPtr query = nullptr);
    TQueryPtr OpenPeriodicities(const QString& ids, TQueryPtr query = nullptr);
    TQueryPtr OpenImportance(TQueryPtr query = nullptr);
    TQueryPtr OpenKindJobs(TQueryPtr query = nullptr);
    TQueryPtr OpenJobPlaces(TQueryPtr query = nullptr);
    TDayTotals GetDayTotals(TDateTime date);
    TTaskDeadlines CountTaskDeadlines();
    bool TaskHasJobs(int taskId);
    bool TaskHasChildren(int taskId);
    void AddUnallocatedTime(int jobId);
    void SubtractPlanTime(int jobId, int splitJobId);
    void PostponeJob(TJob& job, TDateTime date);

    // --- Task hierarchy rules
    int MoveTask(int taskId, int parentId, int oldParentId);
    int InheritTaskAttributes(int taskId, int parentId);
    int PropagateTaskAttributes(int taskId);
    int RollUpTask(int taskId);
    int CheckTaskCompletion(TTask& task);
    int CheckTaskCompletionById(int taskId);
    TDateTime GetChildrenMaxPlanCompletion(int taskId);
    TDateTime GetTaskPlanCompletion(int taskId);
    int TaskChanged(int taskId);

    // --- Repeat series
    bool IsPeriodicityChanged(int periodicityId, const TJob& job);
    TQueryPtr LoadJobPeriodicity(const TJob& job, TQueryPtr query = nullptr);
    int SavePeriodicity(TJob& job);
    TDateTime GetDateSequence();
    // Generates the repeat copies up to date, but never further than HorizonLimit(). False when
    // generating failed (the base busy past the timeout, a full disk): HorizonError() says why, and
    // the horizon stays at the last day whose copies were all stored.
    bool ExtendSeriesHorizon(TDateTime date);
    const QString& HorizonError() const { return FHorizonError; }
    // The farthest day repeat copies are generated up to: ten years from today.
    static TDateTime HorizonLimit();
    void GenerateRepeatingJobs(TDateTime date, bool showProgress = true);
    void GenerateSeriesCopies(const TJob& templateJob, bool showProgress, TDateTime limit, TDateTime after);
    void ExtendSeries(TJob& job);
    void UpdateSeriesCopies(TJob& job);
    void DeleteSeries(TJob& job);
    void DeleteSeriesJobs(TJob& job);
    int GetSeriesCurrentJob(TJob& job);

    // --- Reminders
    TQueryPtr OpenReminders(const QString& ids, TQueryPtr query = nullptr);
    int SetJobReminder(int jobId, int leadIndex);
    int DeleteReminder(int reminderId);
    int DeleteJobReminder(int jobId);
    int LoadReminder(TReminderObject& reminder);
    int SaveReminder(TReminderObject& reminder);
    void LoadDueReminders();
    // Hands every due entry to the installed hook (the window's pop-up), except those the user
    // closed at their present moment.
    void ShowDueReminders();
    // The user closed the pop-up on the reminder due at that moment: it is not offered again
    // until it is due at another moment (snoozed, moved, or the next of its series).
    void DismissReminder(int reminderId, TDateTime moment) { FDismissedReminders.insert(reminderId, moment); }
    bool IsReminderDismissed(const TReminder& reminder) const {
        return FDismissedReminders.value(reminder.FReminderId, -1) == reminder.FTime;
    }
    void SetShowReminderHook(std::function<void(const TReminder&)> hook) { FShowReminder = std::move(hook); }
    const QList<TReminder>& Reminders() const { return FReminders; }
    void StartReminderTimer(int intervalMs);
    // The moment a reminder points at: its own moment when free-standing, its job's start
    // otherwise. False when the reminder is gone.
    bool ReminderTarget(int reminderId, TDateTime& target);
    // Moves a reminder to now + the lead time of that index, in the base and in the due list.
    // False when the row is gone (the entry is then dropped from the list).
    bool SnoozeReminder(int reminderId, int leadIndex);
    // Deletes the reminder (clearing its job's RemindFor) and drops its entry from the due list;
    // returns the job id, 0 for a free-standing or vanished one. With deleted the user deleted it
    // rather than stopping it, and a free-standing one can be brought back.
    int StopReminder(int reminderId, bool deleted = false);
    // Notes a free-standing reminder about to be deleted in the deletion log (inside the deleting
    // transaction); a job's reminder goes and comes back with its job.
    void NoteFreeReminderDeletion(int reminderId);

    // --- Day totals and the day change
    void CalcFirstStartToday();
    void SetFirstStartToday(TDateTime time);
    TDateTime CalcDayFactTimeAll();
    void CalcDayFactTime();
    void CarryOverUnfinishedJobs();
    void TimerTick() override;

    TDateTime FCurrentDay = 0;
    TDateTime FFirstStartToday = 0;
    TDateTime FDayFactTime = 0;
    TDateTime FUnallocatedTime = 0;

    // --- Deletions
    // Inside the caller's transaction: the job and its reminder noted in rows and deleted, its series
    // kept going. Returns the reminder's id, 0 without one.
    int RemoveJobRows(TJob& job, TDeletedRows& rows);
    // Inside the caller's transaction: the whole series deleted and noted in the deletion log.
    void RemoveSeries(TJob& job);

    // Called when the job editor must open for a further job planned in addition to another
    // (the window installs it; without it no editor opens).
    std::function<void(int baseJobId)> PlanMoreHook;

Q_SIGNALS:
    // A deletion was noted in the log or undone; sent after the transaction has ended.
    void DeletionLogChanged();

protected:
    void AfterConnect() override;
    QString GetPassword() const override;
    QString DescribeOpenError(const QString& error) const override;

private:
    // After a rollback the due list may name reminders of copies that were never stored.
    void ReloadRemindersAfterRollback();
    QString DueListMark();
    QString GetConfigText(const QString& key, const QString& missing);
    void SetConfigText(const QString& key, const QString& value);

    std::unique_ptr<TZAROSettings> FSettings;
    QList<TReminder> FReminders;
    // What the base looked like when the due list was read (see DueListMark).
    QString FDueListMark;
    std::function<void(const TReminder&)> FShowReminder;
    // Reminders the user closed, with the moment each was closed at.
    QHash<int, TDateTime> FDismissedReminders;
    // Set while series copies are being saved: their rows go in through it, and a copy's failed
    // save lets its error through, so the whole generation rolls back and is reported only once.
    class TJobWriter* FCopyWriter = nullptr;
    bool FSaveJobFailed = false;
    QString FHorizonError;
};
