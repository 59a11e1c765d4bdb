#pragma once

#include <functional>

class TCustomObject;

using TEventEditorHook = std::function<bool(TCustomObject&)>;

// An editor hook that opens the event editor for calendar events and hands any other record to
// next.
TEventEditorHook EventEditorHook(TEventEditorHook next = {});
// Puts EventEditorHook in front of the prompt's editor hook (TDialogPrompt::Editor), so that
// TCalendarEvent::Edit and EditObjectById open the event editor.
void InstallEventEditor(TEventEditorHook& promptEditor);
