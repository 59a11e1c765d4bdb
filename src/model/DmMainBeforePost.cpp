/*
 * Normalises a job or task row just before it is posted. JobBeforePost normalises the time
 * columns, keeps only the day of JobDate and turns zero links into nulls. TaskBeforePost turns
 * zero links into nulls and clears start and completion dates that have no day part. Both reach
 * fields by name and skip any column the query lacks, so they also work on partial selects.
 */
#include "model/DmMain.h"
#include "storage/TimeHelpers.h"

namespace {

// Sets the field only when the value changes: a save writes no column it leaves as it was.
void Change(TMyQuery& query, int field, const QVariant& value) {
    // Values are compared as doubles, so 5 and 5.0 count as equal and leave the field untouched. A
    // null against a non-null always counts as a change.
    const QVariant& current = query.Value(field);
    if (current.isNull() != value.isNull() || (!value.isNull() && current.toDouble() != value.toDouble()))
        query.SetValue(field, value);
}

// Stores null in place of a zero link so that "no reference" is kept in one form. A null stays
// null.
void ZeroToNull(TMyQuery& query, const QString& column) {
    const int field = query.FieldIndex(column);
    if (field < 0) return;
    const QVariant& value = query.Value(field);
    if (!value.isNull() && value.toDouble() == 0) query.SetValue(field, QVariant());
}

}  // namespace

void TdmMain::JobBeforePost(TMyQuery& query) {
    for (const char* column : {"TimeFactExecution", "TimePlanExecution", "TimePlanStart"}) {
        const int field = query.FieldIndex(QLatin1String(column));
        // A missing or already null column is left alone.
        if (field < 0 || query.Value(field).isNull()) continue;
        const double value = query.Value(field).toDouble();
        // Durations of a whole number of days (exactly 24 hours among them) carry no time.
        const double time = NormaliseTime(value);
        // The normalised time is written only when the value has a time-of-day part and the
        // normalised value is non-zero. Otherwise null goes through Change, which writes nothing
        // if the field is already null.
        Change(query, field, TimeOfDayMs(value) != 0 && time != 0 ? QVariant(time) : QVariant());
    }
    const int date = query.FieldIndex(QStringLiteral("JobDate"));
    // JobDate keeps only the day that DateOf gives for it. Change skips the write when the value
    // had no time part to begin with.
    if (date >= 0 && !query.Value(date).isNull()) Change(query, date, DateOf(query.Value(date).toDouble()));
    for (const char* column : {"FIDJobPlace", "FIDKindJob", "FIDTask", "FidImportance", "FidCustomer",
                               "FidPerson", "FidProject", "Modified", "FidPeriodicity"})
        ZeroToNull(query, QLatin1String(column));
}

void TdmMain::TaskBeforePost(TMyQuery& query) {
    for (const char* column : {"FIDTaskSource", "FIDExecutionplace", "FIDParentTask", "FIDPerson",
                               "FIDCustomer", "FIDImportance", "FIDProject"})
        ZeroToNull(query, QLatin1String(column));
    for (const char* column : {"DatePlanCompletion", "DateFactCompletion", "DatePlanStart", "DateFactStart"}) {
        const int field = query.FieldIndex(QLatin1String(column));
        // A start or completion date whose day part, as DateOf gives it, is zero is cleared rather
        // than stored as a date.
        if (field >= 0 && !query.Value(field).isNull() && DateOf(query.Value(field).toDouble()) == 0)
            query.SetValue(field, QVariant());
    }
}
