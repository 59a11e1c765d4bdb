/*
 * Refills an editor's reference drop-downs when a change message names their list. Refill matches
 * each message to one lookup and reopens its full list by id and name column. RefillAll passes
 * each of the four messages through Refill and ignores the results.
 */
#include "editors/widgets/ReferenceLookups.h"

#include "ui/widgets/LookupEdit.h"
#include "storage/ChangeMessages.h"

bool TReferenceLookups::Refill(TdmMain& data, int message) const {
    switch (message) {
        case WM_TASK_CHANGED:
            if (Task)
                Task->SetQuery(data.OpenTasks(QString()), QStringLiteral("IDTask"),
                               QStringLiteral("NameTask"));
            // The pointer becomes the result, so a known message for a lookup this editor lacks
            // also returns false.
            return Task;
        case WM_PERSON_CHANGED:
            if (Person)
                Person->SetQuery(data.OpenPersons(QString()), QStringLiteral("IDPerson"),
                                 QStringLiteral("NamePerson"));
            return Person;
        case WM_PROJECT_CHANGED:
            if (Project)
                Project->SetQuery(data.OpenProjects(QString()), QStringLiteral("IDProject"),
                                  QStringLiteral("NameProject"));
            return Project;
        case WM_CUSTOMER_CHANGED:
            if (Customer)
                Customer->SetQuery(data.OpenCustomers(QString()), QStringLiteral("IDCustomer"),
                                   QStringLiteral("NameCustomer"));
            return Customer;
        default:
            return false;
    }
}

void TReferenceLookups::RefillAll(TdmMain& data) const {
    // Lookups left null are skipped inside Refill, so an editor with only some of them can still
    // call this.
    for (int message :
         {WM_TASK_CHANGED, WM_PERSON_CHANGED, WM_PROJECT_CHANGED, WM_CUSTOMER_CHANGED})
        Refill(data, message);
}
