/*
 * Opens the record's editor through the data module's prompt, skipping records without an editor
 * class.
 */
#include "model/CustomObject.h"

#include "model/DmMain.h"
#include "storage/Prompt.h"

int TCustomObject::Edit() {
    if (EditFormClass().isEmpty()) return 0;
    FData.Prompt().EditObject(*this);
    return ID;
}
