#pragma once
// How the reminders lie on a PostgreSQL server shared by the stations of an office: the
// same table and keys as the reminder file (every field in a column of its own, strings as
// bytea of their full width, word_key the capitalised text or NULL for a blank one), and
// beside it the scan's side tables, the recordings (each wave file by its name), the
// version of this layout, and the one-row table whose lock is the write lock of every
// station.

#include "pq/connection.h"

#include <QString>

namespace vocalert::stations {

inline constexpr int ServerSchemaVersion = 1;

// The columns every read selects, in this order (as the file's).
inline constexpr const char* ServerColumns =
    "recno, wordid, word, word_key, wavefile, repeat, repeatnum, mirroredrepeatnum, date, "
    "mirroreddate, time, mirroredtime, deletereminder";

// The channel every write notifies, so that other stations read again at once.
inline constexpr const char* ChangeChannel = "vocalert_reminders";

// What an opening finds on the server.
enum class ServerVerdict {
    Valid,   // our tables at our version, nothing that changes what a write does
    Empty,   // none of our tables yet: made by createServerSchema
    NotOurs, // another version, or objects that would change what our writes do
    Failed,  // the server failed to answer (message)
};
struct ServerCheck {
    ServerVerdict verdict = ServerVerdict::Valid;
    // Failed: the server's text. NotOurs: which, for whoever looks after the server
    // ("newer schema version 2 (this program's is 1)", "table write_lock missing", "a
    // foreign table reminder", "the reminder tables have a trigger t").
    QString message;
};

// Looks at the server's tables: the version table, and on our tables no triggers, rules,
// policies or unique, partial or expression indexes besides our own keys. A server of our
// version made before the tables added since (the recurrence rules) gets them here.
ServerCheck checkServerSchema(pq::Connection& connection);

// Makes every table in one transaction (another station making them at the same time
// waits for it, then finds them made). The failure's text, or empty on success.
QString createServerSchema(pq::Connection& connection);

} // namespace vocalert::stations
