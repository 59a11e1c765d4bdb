/*
 * Describes the customer list to TFrameListReference: the query with each customer's priority
 * name, the key, the columns, the default order, the captions and the change message, while
 * editing and deleting go to the customer object and the data module. The left join keeps
 * customers that have no priority in the list.
 */
#include "lists/widgets/FrameListCustomer.h"

#include "model/Customer.h"
#include "storage/ChangeMessages.h"

TFrameListCustomer::TFrameListCustomer(TdmMain& data, QWidget* parent) : TFrameListReference(data, ListInfo(), parent) {}

TReferenceListInfo TFrameListCustomer::ListInfo() {
    // SortMapping makes a click on the priority column sort by the priority's Weight, not by its
    // name.
    return {
        .SelectLine = QStringLiteral("SELECT Customer.*, Importance.NameImportance"),
        .FromLine = QStringLiteral("FROM Customer Left JOIN Importance ON Importance.IDImportance = Customer.FIDImportance"),
        .KeyField = QStringLiteral("IDCustomer"),
        .Columns = {{.Field = QStringLiteral("NameCustomer"), .Title = QStringLiteral("ФИО"), .Width = 287},
                    {.Field = QStringLiteral("PhoneCustomer"), .Title = QStringLiteral("Телефон"), .Width = 120},
                    {.Field = QStringLiteral("NameImportance"), .Title = QStringLiteral("Приоритет"), .Width = 100},
                    {.Field = QStringLiteral("IDCustomer"), .Visible = false}},
        .DefaultOrder = {QStringLiteral("NameCustomer"), QStringLiteral("PhoneCustomer")},
        .SortMapping = {{QStringLiteral("NameImportance"), QStringLiteral("Weight")}},
        .NewText = QStringLiteral("Новый заказчик"),
        .EditText = QStringLiteral("Изменить заказчика"),
        .DeleteText = QStringLiteral("Удалить заказчика"),
        .ChooseCaption = QStringLiteral("Выбрать Заказчика"),
        .BrowseCaption = QStringLiteral("Список Заказчиков"),
        .ChangeMessage = WM_CUSTOMER_CHANGED,
        .LinkedMessages = {},
    };
}

// Opens the generic editor of a TCustomer for the id and returns its result.
int TFrameListCustomer::EditRecord(int id) { return EditObjectById<TCustomer>(FData, id); }

int TFrameListCustomer::DeleteRecord(int id) { return FData.DeleteCustomer(id); }
