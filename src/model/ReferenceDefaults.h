#pragma once

class TdmMain;
class TPerson;
class TProject;

// The links an editor fills in by itself when a customer or person is chosen: a customer brings
// its priority, a person its customer and priority. Only links that exist are taken, so a
// customer or priority deleted meanwhile never comes back as a dangling link.
class TReferenceDefaults {
public:
    explicit TReferenceDefaults(TdmMain& data) : FData(data) {}

    // Which links the user chose himself; the others may be filled from them.
    struct TChosen {
        bool Customer = false;
        bool Person = false;
        bool Priority = false;
    };

    // A customer chosen for a person: its priority, when it has one, replaces the person's.
    int PersonPriorityFor(int customer, int priority) const;
    // A customer chosen for a project: its priority fills a project that has none.
    int ProjectPriorityFor(int customer, int priority) const;
    // A person chosen for a project: the person's customer, when set, becomes the project's (and
    // brings its priority as ProjectPriorityFor says), then the person's priority, when set,
    // becomes the project's.
    void ProjectTakesPerson(int person, int& customer, int& priority) const;

    // The same rules on a record whose links were just set; a link the user chose himself is
    // never replaced.
    void Apply(TPerson& person, TChosen chosen) const;
    void Apply(TProject& project, TChosen chosen) const;

    // The customer's priority and the person's customer and priority, 0 where none is stored.
    int CustomerPriority(int customer) const;
    int PersonCustomer(int person) const;
    int PersonPriority(int person) const;

private:
    TdmMain& FData;
};
