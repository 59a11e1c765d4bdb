/*
 * Fills in a person's or project's customer and priority from the records the user picked. Each
 * default is read with one single-value query against the linked Customer or Person row. The
 * TChosen flags say which fields the user set, and only the fields left unset are derived.
 */
#include "model/ReferenceDefaults.h"

#include "model/DmMain.h"
#include "model/Person.h"
#include "model/Project.h"

int TReferenceDefaults::CustomerPriority(int customer) const {
    // Ids of 0 or below give 0 without a query. The join returns a priority only when its
    // Importance row exists.
    if (customer <= 0) return 0;
    return FData
        .SelectValue(QStringLiteral("select Importance.IDImportance from Customer join Importance on "
                                    "Importance.IDImportance=Customer.FIDImportance where Customer.IDCustomer=?"),
                     {customer})
        .toInt();
}

int TReferenceDefaults::PersonCustomer(int person) const {
    if (person <= 0) return 0;
    return FData
        .SelectValue(QStringLiteral("select Customer.IDCustomer from Person join Customer on "
                                    "Customer.IDCustomer=Person.FIDCustomer where Person.IDPerson=?"),
                     {person})
        .toInt();
}

int TReferenceDefaults::PersonPriority(int person) const {
    if (person <= 0) return 0;
    return FData
        .SelectValue(QStringLiteral("select Importance.IDImportance from Person join Importance on "
                                    "Importance.IDImportance=Person.FIDImportance where Person.IDPerson=?"),
                     {person})
        .toInt();
}

// The customer's own priority wins over the given one. For example, a customer with priority 3 and
// a given 2 yield 3; a customer without one yields 2.
int TReferenceDefaults::PersonPriorityFor(int customer, int priority) const {
    const int fromCustomer = CustomerPriority(customer);
    return fromCustomer > 0 ? fromCustomer : priority;
}

// The reverse of the person's rule: a given priority stays, and only when it is 0 or below does
// the customer's priority fill it in.
int TReferenceDefaults::ProjectPriorityFor(int customer, int priority) const {
    return priority > 0 ? priority : CustomerPriority(customer);
}

// The person's customer replaces the customer only when the person has one; the person's own
// priority then overrides any priority found so far.
void TReferenceDefaults::ProjectTakesPerson(int person, int& customer, int& priority) const {
    const int personCustomer = PersonCustomer(person);
    if (personCustomer > 0) {
        customer = personCustomer;
        priority = ProjectPriorityFor(customer, priority);
    }
    const int personPriority = PersonPriority(person);
    if (personPriority > 0) priority = personPriority;
}

void TReferenceDefaults::Apply(TPerson& person, TChosen chosen) const {
    // A priority picked by the user is never replaced.
    if (chosen.Customer && !chosen.Priority)
        person.FIDImportance = PersonPriorityFor(person.FIDCustomer, person.FIDImportance);
}

void TReferenceDefaults::Apply(TProject& project, TChosen chosen) const {
    if (chosen.Customer && !chosen.Priority)
        project.FIDImportance = ProjectPriorityFor(project.FIDCustomer, project.FIDImportance);
    // Nothing more to derive when no person was picked or the project has none.
    if (!chosen.Person || project.FIDPerson <= 0) return;
    int customer = project.FIDCustomer;
    int priority = project.FIDImportance;
    if (chosen.Customer) {
        // The customer given stays; only the person's own priority may still come along.
        const int personPriority = PersonPriority(project.FIDPerson);
        if (personPriority > 0) priority = personPriority;
    } else {
        ProjectTakesPerson(project.FIDPerson, customer, priority);
    }
    project.FIDCustomer = customer;
    // The customer is written back in both branches; it is unchanged when the user picked it.
    if (!chosen.Priority) project.FIDImportance = priority;
}
