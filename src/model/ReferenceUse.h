#pragma once

class TdmMain;

// The three reference records that jobs, tasks and each other point to.
enum class TReferenceKind { Customer, Person, Project };

// How many rows still point to one customer, person or project, and the delete that refuses a
// record still in use.
class TReferenceUse {
public:
    enum class TDeleteResult { Deleted, Missing, InUse, Failed };

    // Counts the jobs, tasks, persons (of a customer) and projects (of a customer or person).
    static TReferenceUse Count(TdmMain& data, TReferenceKind kind, int id);
    // Whether the record is stored.
    static bool Exists(TdmMain& data, TReferenceKind kind, int id);
    // Deletes the record only when it exists and nothing points to it; the check and the delete
    // share one write transaction, so no row another program adds meanwhile is left dangling.
    // The counts found are returned in use.
    static TDeleteResult DeleteUnused(TdmMain& data, TReferenceKind kind, int id, TReferenceUse& use);

    int Total() const { return Jobs + Tasks + Persons + Projects; }

    int Jobs = 0;
    int Tasks = 0;
    int Persons = 0;
    int Projects = 0;
};
