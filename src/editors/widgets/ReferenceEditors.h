#pragma once

#include "editors/widgets/JobDialogs.h"

class TdmMain;

// An editor hook that opens the person, customer and project editors for their records and hands
// any other record to next.
TObjectEditor ReferenceEditorHook(TObjectEditor next = {});
// Puts ReferenceEditorHook in front of the prompt's editor hook, and lets the job editor's
// "Проект", "Потребитель" and "Заказчик" choose from the full lists.
void InstallReferenceEditors(TdmMain& data, TObjectEditor& promptEditor);
