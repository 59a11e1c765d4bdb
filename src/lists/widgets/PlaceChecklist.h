#pragma once

class QListWidget;
class TdmMain;

// Fills a check list with the job places, none ticked, each carrying its id, and makes it three
// whole rows high.
void FillPlaceChecklist(QListWidget* list, TdmMain& data);
