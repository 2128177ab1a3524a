#pragma once

// A file layer for SQLite connections that read or write whole databases in
// one pass (the project check, the compacted copy of a save): SQLite itself
// reads and writes one page per system call, which for a file of pictures
// means hundreds of thousands of calls. This layer sits on SQLite's own file
// layer and keeps its locking; it only
//  - reads a window of bytes at once and serves the next pages from it, as
//    long as the connection holds its lock (nobody can write meanwhile), and
//  - gathers consecutive page writes and hands them on in one call, before
//    anything else touches the file (a read, a sync, a size, a lock change).
// The bytes that reach the disk, and when they are synced, do not change.
namespace SqliteBulkVfs {

// Registers the layer with SQLite once; returns the name to open a
// connection with (sqlite3_open_v2's VFS argument).
const char* name();

}  // namespace SqliteBulkVfs
