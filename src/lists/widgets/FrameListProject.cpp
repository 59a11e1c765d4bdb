/*
 * Describes the project list for TFrameListReference: each project with its customer, person and
 * importance names, four shown columns plus a hidden key, and its command texts. Edits go through
 * the TProject editor and deletions through DeleteProject.
 */
#include "lists/widgets/FrameListProject.h"

#include "model/Project.h"
#include "storage/ChangeMessages.h"

TFrameListProject::TFrameListProject(TdmMain& data, QWidget* parent) : TFrameListReference(data, ListInfo(), parent) {}

// LEFT JOINs keep projects without a customer, person or importance. Person and customer changes
// reload the list because it shows their names, and ReloadAfterEdit makes the new and edit
// commands re-read it after the editor closes.
TReferenceListInfo TFrameListProject::ListInfo() {
    return {
        .SelectLine = QStringLiteral(
            "SELECT Project.*, Customer.NameCustomer, Person.NamePerson, Importance.NameImportance"),
        .FromLine = QStringLiteral("FROM Project LEFT JOIN Customer ON Customer.idCustomer = Project.FIDCustomer"
                                   " LEFT JOIN Person ON Person.idPerson = Project.FIDPerson"
                                   " LEFT JOIN Importance ON Importance.idImportance = Project.FIDImportance"),
        .KeyField = QStringLiteral("IDProject"),
        .Columns = {{.Field = QStringLiteral("NameProject"), .Title = QStringLiteral("Название"), .Width = 287},
                    {.Field = QStringLiteral("NamePerson"), .Title = QStringLiteral("Потребитель"), .Width = 120},
                    {.Field = QStringLiteral("NameCustomer"), .Title = QStringLiteral("Заказчик"), .Width = 100},
                    {.Field = QStringLiteral("NameImportance"), .Title = QStringLiteral("Приоритет"), .Width = 100},
                    {.Field = QStringLiteral("IDProject"), .Visible = false}},
        .DefaultOrder = {QStringLiteral("NameProject"), QStringLiteral("NamePerson"), QStringLiteral("NameCustomer"),
                         QStringLiteral("NameImportance")},
        .NewText = QStringLiteral("Новый проект"),
        .EditText = QStringLiteral("Изменить проект"),
        .DeleteText = QStringLiteral("Удалить проект"),
        .ChooseCaption = QStringLiteral("Выбрать Проект"),
        .BrowseCaption = QStringLiteral("Список проектов"),
        .ChangeMessage = WM_PROJECT_CHANGED,
        .LinkedMessages = {WM_PERSON_CHANGED, WM_CUSTOMER_CHANGED},
        .ReloadAfterEdit = true,
    };
}

int TFrameListProject::EditRecord(int id) { return EditObjectById<TProject>(FData, id); }

int TFrameListProject::DeleteRecord(int id) { return FData.DeleteProject(id); }
