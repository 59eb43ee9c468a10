#pragma once
// What vocalert-stations ends with, for scripts that run it.

enum class ExitCode : int {
    Done = 0,
    Usage = 2,       // the command line cannot be run: a usage text follows
    Refused = 3,     // the target already holds reminders and --replace was not given
    StoreFailed = 4, // a store failed (its own text, for a server the server's)
};
