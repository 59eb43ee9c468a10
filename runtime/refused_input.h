#pragma once
// Internal to the runtime: entries and spins refuse, as it is typed, a character that the
// record's Windows-1252 text cannot hold, and tell the user so (a Rejected event).

class QLineEdit;

namespace vocalert::runtime {

class EntryControl;

// Connects the line's refusals to the control. `ownValidator`: the line gets a validator
// that refuses such characters, and keeps `places` characters (0: any number), telling the
// user what it cut off; otherwise its owner (a spin box) validates, and puts the refused
// character into the line's "vocalertRefused" property.
void refuseNonAnsiAsTyped(EntryControl& control, QLineEdit* line, bool ownValidator,
                          int places = 0);

} // namespace vocalert::runtime
