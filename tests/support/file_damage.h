#pragma once
// Reaching into REMINDER in the current folder behind the program's back, for the tests of
// what the program does with a file that was damaged or changed meanwhile: SQL through a
// connection of its own, the file's bytes, a copy put in its place, and the damage to a key
// that only the full check finds.

#include <QByteArray>

namespace vocalert::testing {

// Runs `sql` on the file through a connection of its own (the program's closed); the file
// is made when it is missing. Fails the test when the statement fails.
void sqlExec(const char* sql);

// The first page of the table or index `name` in the file; 0 when it has none.
int rootPage(const char* name);

// The file's bytes as they stand.
QByteArray fileBytes();

// Puts these bytes in place of REMINDER as a new file (a copy brought in from elsewhere,
// or what a later run of the program meets): within one run a file that was once found
// sound is not checked in full again.
void replaceFile(const QByteArray& bytes);

// The bytes with one byte of REM:KEY2's entry of "alpha" changed, so that the entry no
// longer matches its record (still in order, but no record has it).
QByteArray withTextKeyDamaged(QByteArray bytes);

// The file, as a new one, with that damage.
void damageTextKey();

} // namespace vocalert::testing
