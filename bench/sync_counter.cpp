/*
 * Counts the file syncs SQLite asks for, by putting a VFS of its own in front of the default one.
 * Constructing the counter finds the default VFS, builds the counting one round it and registers
 * that as the new default, so database files opened afterwards without a named VFS go through it.
 * Each such file carries the real file behind it, and its calls are passed on unchanged, with
 * syncs also counted. The count and both VFS structures are shared by the whole process, so one
 * counter may exist at a time.
 */
#include "bench/sync_counter.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace vocalert::bench {

namespace {

// Runs on for the life of the process and is not set back by a new counter: the syncs of one step
// are the difference of two readings. Atomic, since SQLite may sync files on several threads.
std::atomic<std::uint64_t> syncCount{0};
sqlite3_vfs* underlying = nullptr;
sqlite3_vfs counting;

// A file of the counting VFS: the real file follows it in the same allocation.
struct CountingFile {
    sqlite3_file base;
    // The real file begins right after this header, so the header must stay the first part of an
    // allocation of the szOsFile set in the constructor.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CountingFile* of(sqlite3_file* file) {
    return reinterpret_cast<CountingFile*>(file);
}

int fileClose(sqlite3_file* f) {
    sqlite3_file* real = of(f)->real();
    return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
}
int fileRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return of(f)->real()->pMethods->xRead(of(f)->real(), b, n, o);
}
int fileWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return of(f)->real()->pMethods->xWrite(of(f)->real(), b, n, o);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return of(f)->real()->pMethods->xTruncate(of(f)->real(), size);
}
int fileSync(sqlite3_file* f, int flags) {
    // Counted before the call, so a sync that fails counts too. A directory sync the real VFS
    // makes within xDelete or xSync adds nothing of its own.
    ++syncCount;
    return of(f)->real()->pMethods->xSync(of(f)->real(), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return of(f)->real()->pMethods->xFileSize(of(f)->real(), size);
}
int fileLock(sqlite3_file* f, int level) {
    return of(f)->real()->pMethods->xLock(of(f)->real(), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return of(f)->real()->pMethods->xUnlock(of(f)->real(), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return of(f)->real()->pMethods->xSectorSize(of(f)->real());
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
}

// Version 1 methods only: without shared-memory methods SQLite uses no WAL through it,
// which the program does not use anyway.
const sqlite3_io_methods countingMethods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int vfsOpen(sqlite3_vfs* /*vfs*/, sqlite3_filename name, sqlite3_file* file, int flags,
            int* outFlags) {
    CountingFile* counted = of(file);
    // Cleared first, so that a null pMethods after xOpen reliably means the real file set none.
    std::memset(counted->real(), 0, std::size_t(underlying->szOsFile));
    const int rc = underlying->xOpen(underlying, name, counted->real(), flags, outFlags);
    // SQLite calls xClose after a failed open as well if pMethods is set, so the wrapper follows
    // the real file's pointer, not rc.
    counted->base.pMethods = counted->real()->pMethods != nullptr ? &countingMethods : nullptr;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return underlying->xDelete(underlying, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return underlying->xAccess(underlying, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return underlying->xFullPathname(underlying, name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return underlying->xDlOpen(underlying, name);
}
void vfsDlError(sqlite3_vfs*, int n, char* out) {
    underlying->xDlError(underlying, n, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))() {
    return underlying->xDlSym(underlying, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    underlying->xDlClose(underlying, handle);
}
int vfsRandomness(sqlite3_vfs*, int n, char* out) {
    return underlying->xRandomness(underlying, n, out);
}
int vfsSleep(sqlite3_vfs*, int us) {
    return underlying->xSleep(underlying, us);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return underlying->xCurrentTime(underlying, out);
}
int vfsGetLastError(sqlite3_vfs*, int n, char* out) {
    return underlying->xGetLastError != nullptr ? underlying->xGetLastError(underlying, n, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return underlying->xCurrentTimeInt64(underlying, out);
}

} // namespace

SyncCounter::SyncCounter() {
    // Must come before the registering below: looked up afterwards, the default would be the
    // counting VFS itself, and each call would forward to itself without end.
    underlying = sqlite3_vfs_find(nullptr);
    counting = sqlite3_vfs{};
    counting.iVersion = 2;
    // Room for both files: a header of 8 bytes before a real file of 120 asks SQLite for 128.
    counting.szOsFile = int(sizeof(CountingFile)) + underlying->szOsFile;
    counting.mxPathname = underlying->mxPathname;
    counting.zName = "vocalert-bench-sync-counter";
    counting.xOpen = vfsOpen;
    counting.xDelete = vfsDelete;
    counting.xAccess = vfsAccess;
    counting.xFullPathname = vfsFullPathname;
    counting.xDlOpen = vfsDlOpen;
    counting.xDlError = vfsDlError;
    counting.xDlSym = vfsDlSym;
    counting.xDlClose = vfsDlClose;
    counting.xRandomness = vfsRandomness;
    counting.xSleep = vfsSleep;
    counting.xCurrentTime = vfsCurrentTime;
    counting.xGetLastError = vfsGetLastError;
    counting.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    sqlite3_vfs_register(&counting, 1);
}

SyncCounter::~SyncCounter() {
    sqlite3_vfs_unregister(&counting);
}

std::uint64_t SyncCounter::syncs() const {
    return syncCount.load();
}

} // namespace vocalert::bench
