/*
 * Holds one shared set of job editor choosers.
 */
#include "editors/widgets/JobEditorChoosers.h"

TJobEditorChoosers& JobEditorChoosers() {
    static TJobEditorChoosers choosers;
    return choosers;
}
