/*
 * Describes the contact-person list for TFrameListReference: Person joined to its importance name,
 * three shown columns plus a hidden key, the command texts and WM_PERSON_CHANGED as its change
 * message. Edits go through the TPerson editor and deletions through DeletePerson.
 */
#include "lists/widgets/FrameListPersons.h"

#include "model/Person.h"
#include "storage/ChangeMessages.h"

TFrameListPersons::TFrameListPersons(TdmMain& data, QWidget* parent) : TFrameListReference(data, ListInfo(), parent) {}

// The LEFT JOIN keeps persons that have no importance; with no linked messages, only the list's
// own change message reloads it.
TReferenceListInfo TFrameListPersons::ListInfo() {
    return {
        .SelectLine = QStringLiteral("SELECT Person.*, Importance.NameImportance"),
        .FromLine = QStringLiteral("FROM Person Left JOIN Importance ON Importance.IDImportance = Person.FIDImportance"),
        .KeyField = QStringLiteral("IDPerson"),
        .Columns = {{.Field = QStringLiteral("NamePerson"), .Title = QStringLiteral("ФИО"), .Width = 287},
                    {.Field = QStringLiteral("PhonePerson"), .Title = QStringLiteral("Телефон"), .Width = 120},
                    {.Field = QStringLiteral("NameImportance"), .Title = QStringLiteral("Приоритет"), .Width = 100},
                    {.Field = QStringLiteral("IDPerson"), .Visible = false}},
        .DefaultOrder = {QStringLiteral("NamePerson"), QStringLiteral("PhonePerson")},
        .NewText = QStringLiteral("Новый контакт"),
        .EditText = QStringLiteral("Изменить контакт"),
        .DeleteText = QStringLiteral("Удалить контакт"),
        .ChooseCaption = QStringLiteral("Выбрать Контакт"),
        .BrowseCaption = QStringLiteral("Список контактов"),
        .ChangeMessage = WM_PERSON_CHANGED,
        .LinkedMessages = {},
    };
}

int TFrameListPersons::EditRecord(int id) { return EditObjectById<TPerson>(FData, id); }

int TFrameListPersons::DeleteRecord(int id) { return FData.DeletePerson(id); }
