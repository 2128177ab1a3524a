#include "platform/SqliteBulkVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace SqliteBulkVfs {

namespace {

// SQLite's own file layer reads and writes at most 128 KiB in one call.
constexpr int kBlock = 64 * 1024;

sqlite3_vfs* gBase = nullptr;  // the layer below (SQLite's default)
sqlite3_vfs gVfs;

// One open file: ours first, the file of the layer below right after it.
struct File {
  sqlite3_file base;
  sqlite3_file* below;
  bool readWindowed;  // a database opened read-only: reads come from the window
  unsigned char* window;
  sqlite3_int64 windowStart;
  int windowLength;
  sqlite3_int64 size;  // -1: not known (asked again after every lock change)
  unsigned char* pending;
  sqlite3_int64 pendingStart;
  int pendingLength;
};

File* fileOf(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
const sqlite3_io_methods& below(File* f) { return *f->below->pMethods; }

void forgetWindow(File* f) {
  f->windowLength = 0;
  f->size = -1;
}

int flush(File* f) {
  if (f->pendingLength == 0) return SQLITE_OK;
  const int length = f->pendingLength;
  f->pendingLength = 0;
  return below(f).xWrite(f->below, f->pending, length, f->pendingStart);
}

int xClose(sqlite3_file* file) {
  File* f = fileOf(file);
  const int flushed = flush(f);
  const int closed = below(f).xClose(f->below);
  sqlite3_free(f->window);
  sqlite3_free(f->pending);
  f->window = f->pending = nullptr;
  return flushed != SQLITE_OK ? flushed : closed;
}

int xRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  File* f = fileOf(file);
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  if (!f->readWindowed || amount > kBlock) return below(f).xRead(f->below, out, amount, offset);
  if (offset < f->windowStart || offset + amount > f->windowStart + f->windowLength) {
    if (f->size < 0 && below(f).xFileSize(f->below, &f->size) != SQLITE_OK) f->size = -1;
    if (!f->window) f->window = static_cast<unsigned char*>(sqlite3_malloc(kBlock));
    const sqlite3_int64 rest = f->size - offset;
    // Near the end of the file, or without memory, the layer below answers
    // (with its own rules for reads past the end).
    if (!f->window || f->size < 0 || rest < amount)
      return below(f).xRead(f->below, out, amount, offset);
    const int length = rest < kBlock ? int(rest) : kBlock;
    f->windowLength = 0;
    if (below(f).xRead(f->below, f->window, length, offset) != SQLITE_OK) {
      forgetWindow(f);  // the file is not what it seemed: the layer below answers alone
      return below(f).xRead(f->below, out, amount, offset);
    }
    f->windowStart = offset;
    f->windowLength = length;
  }
  std::memcpy(out, f->window + (offset - f->windowStart), size_t(amount));
  return SQLITE_OK;
}

int xWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  File* f = fileOf(file);
  forgetWindow(f);
  if (f->pendingLength > 0 && offset == f->pendingStart + f->pendingLength &&
      f->pendingLength + amount <= kBlock) {
    std::memcpy(f->pending + f->pendingLength, data, size_t(amount));
    f->pendingLength += amount;
    return SQLITE_OK;
  }
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  if (!f->pending) f->pending = static_cast<unsigned char*>(sqlite3_malloc(kBlock));
  if (!f->pending || amount > kBlock) return below(f).xWrite(f->below, data, amount, offset);
  std::memcpy(f->pending, data, size_t(amount));
  f->pendingStart = offset;
  f->pendingLength = amount;
  return SQLITE_OK;
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
  File* f = fileOf(file);
  forgetWindow(f);
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  return below(f).xTruncate(f->below, size);
}

int xSync(sqlite3_file* file, int flags) {
  File* f = fileOf(file);
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  return below(f).xSync(f->below, flags);
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
  File* f = fileOf(file);
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  return below(f).xFileSize(f->below, size);
}

// Another connection may write only once this one has let go of its lock:
// whatever the window holds is forgotten at every lock change.
int xLock(sqlite3_file* file, int level) {
  File* f = fileOf(file);
  forgetWindow(f);
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  return below(f).xLock(f->below, level);
}

int xUnlock(sqlite3_file* file, int level) {
  File* f = fileOf(file);
  forgetWindow(f);
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  return below(f).xUnlock(f->below, level);
}

int xCheckReservedLock(sqlite3_file* file, int* out) {
  File* f = fileOf(file);
  return below(f).xCheckReservedLock(f->below, out);
}

int xFileControl(sqlite3_file* file, int op, void* arg) {
  File* f = fileOf(file);
  forgetWindow(f);
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  return below(f).xFileControl(f->below, op, arg);
}

int xSectorSize(sqlite3_file* file) {
  File* f = fileOf(file);
  return below(f).xSectorSize(f->below);
}

int xDeviceCharacteristics(sqlite3_file* file) {
  File* f = fileOf(file);
  return below(f).xDeviceCharacteristics(f->below);
}

int xShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  File* f = fileOf(file);
  if (below(f).iVersion < 2) return SQLITE_IOERR_SHMMAP;
  return below(f).xShmMap(f->below, page, size, extend, out);
}

int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
  File* f = fileOf(file);
  forgetWindow(f);
  if (below(f).iVersion < 2) return SQLITE_IOERR_SHMLOCK;
  return below(f).xShmLock(f->below, offset, n, flags);
}

void xShmBarrier(sqlite3_file* file) {
  File* f = fileOf(file);
  if (below(f).iVersion >= 2) below(f).xShmBarrier(f->below);
}

int xShmUnmap(sqlite3_file* file, int deleteFlag) {
  File* f = fileOf(file);
  if (below(f).iVersion < 2) return SQLITE_OK;
  return below(f).xShmUnmap(f->below, deleteFlag);
}

int xFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  File* f = fileOf(file);
  *out = nullptr;
  if (const int rc = flush(f); rc != SQLITE_OK) return rc;
  if (below(f).iVersion < 3) return SQLITE_OK;
  return below(f).xFetch(f->below, offset, amount, out);
}

int xUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  File* f = fileOf(file);
  if (below(f).iVersion < 3) return SQLITE_OK;
  return below(f).xUnfetch(f->below, offset, page);
}

const sqlite3_io_methods kMethods = {
    3,         xClose,        xRead,      xWrite,       xTruncate,   xSync,
    xFileSize, xLock,         xUnlock,    xCheckReservedLock,        xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap,    xShmLock,    xShmBarrier,
    xShmUnmap, xFetch,        xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* f = fileOf(file);
  std::memset(f, 0, sizeof(File));
  f->size = -1;
  f->below = reinterpret_cast<sqlite3_file*>(f + 1);
  f->readWindowed = (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READONLY);
  const int rc = gBase->xOpen(gBase, name, f->below, flags, outFlags);
  // Once the layer below has methods, SQLite closes the file through ours.
  file->pMethods = f->below->pMethods ? &kMethods : nullptr;
  return rc;
}

}  // namespace

const char* name() {
  static const bool registered = [] {
    gBase = sqlite3_vfs_find(nullptr);
    gVfs = *gBase;
    gVfs.pNext = nullptr;
    gVfs.zName = "qv-bulk";
    gVfs.szOsFile = int(sizeof(File)) + gBase->szOsFile;
    gVfs.xOpen = xOpen;
    return sqlite3_vfs_register(&gVfs, 0) == SQLITE_OK;
  }();
  return registered ? gVfs.zName : nullptr;
}

}  // namespace SqliteBulkVfs
