/*
 * One set of hooks per process, built on first use; Install replaces it whole.
 */
#include "ui/widgets/JobEditorHooks.h"

TJobEditorHooks& TJobEditorHooks::Installed() {
    static TJobEditorHooks hooks;
    return hooks;
}
