#pragma once
// What the user is told in zone 1 of the frame's status bar when a control refuses what
// was typed: how a value that fits is written, in the program's own words.

#include "runtime/window_description.h"

#include <QString>

namespace vocalert::runtime {

// What fits the control: "Type a date as 12/31/26" (this year's last day, as the picture
// shows it), "Type a time as 5:30PM", "Type a number from 1 to 5"...
QString inputHint(const ControlDescription& control);

// A character that a record cannot hold (outside Windows-1252), refused as it was typed.
QString refusedCharacterMessage(const QString& character);

// Typed or pasted text beyond the `places` characters an entry keeps: what was not kept
// (its start, when it is long).
QString cutTextMessage(int places, const QString& cut);

} // namespace vocalert::runtime
