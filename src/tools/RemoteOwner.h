#pragma once
#include <sys/types.h>

#include <QString>

// The trust rule of the remote control. Its files can make the program flash
// the dongle, so they are taken only from the user who runs the program: the
// folder that holds them belongs to that user and no other user can write to
// it, and a file is a regular file (not a link) of that user. Each check
// returns "" when the rule holds, else the reason (translated).

// A folder for files that steer the program.
QString TrustedFolderRefusal(const QString& folder, uid_t user);

// A file already open (`fd`, opened without following a link).
QString TrustedFileRefusal(int fd, uid_t user);

// A file by its path: its folder and the file itself. A missing file is no
// refusal here (the caller tells "missing" apart); a link is.
QString TrustedPathRefusal(const QString& path, uid_t user);

// Opens a file for reading without following a link and without blocking on
// a pipe; -1 with errno set on failure (ELOOP for a link).
int OpenWithoutLink(const QString& path);
