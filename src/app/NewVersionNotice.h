#pragma once

#include <QString>

class TdmMain;
class TCheckNewVer;

// The once-a-day question for a newer program version, tied to the open base, where the day of
// the last successful check is kept.

// Whether a check is due: a notice is wanted, an address is set, a base is open and no check
// succeeded in it today.
bool ShouldCheckNewVersion(TdmMain& data);

// What the result of a check does: a failure ("-1") changes nothing, so the next opening asks
// again; otherwise today is recorded in the base and a newer version is announced.
void NewVersionCheckDone(TdmMain& data, const QString& result);

// Starts a check for the open base when one is due and none runs for it yet; returns the running
// check (a child of the data module that frees itself when done), or nullptr when none was
// started. A check still running for another base is dropped. Its result is applied only if the
// same base is still open when the answer arrives.
TCheckNewVer* StartNewVersionCheck(TdmMain& data);
