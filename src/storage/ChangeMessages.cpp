/*
 * Keeps one broadcast hook in a function-local static; broadcasting calls it when one is installed
 * and otherwise does nothing.
 */
#include "storage/ChangeMessages.h"

namespace {
TBroadcastHook& Hook() {
    static TBroadcastHook hook;
    return hook;
}
}  // namespace

void BroadcastToForms(int message, long long wParam, long long lParam) {
    if (Hook()) Hook()(message, wParam, lParam);
}

void SetBroadcastHook(TBroadcastHook hook) { Hook() = std::move(hook); }
