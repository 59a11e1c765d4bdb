#pragma once

class TDialogPrompt;
class TdmMain;

// Connects the editors to the parts that open them: records' Edit through the prompt, the day
// column's commands, the date question of postponing.
void InstallEditors(TdmMain& data, TDialogPrompt& prompt);
