#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <functional>

// The file channel of the remote control (file listening mode): another
// program of the same user writes one command into "input.txt" in the
// program folder and collects the answer from "output.txt". The channel reads
// and deletes the command file and replaces the answer file whole (through
// "output.txt.tmp"), and records every exchange as a console line ("#>#" for
// what came in, "#<#" for what went out). Console lines go to the memo only,
// never to "dongle.log".
//
// Only the user who runs the program is trusted (the channel can flash the
// dongle): "input.txt" is taken only as a regular file of that user, never
// through a link, and the answer file is created fresh beside it.
class RemoteChannel {
 public:
  using LineSink = std::function<void(const QString& line)>;

  // `folder` ends with "/" (gExeDir); `console` receives each line.
  RemoteChannel(const QString& folder, LineSink console, uid_t user);

  // The command of "input.txt" (PollingCommand), "" when there is none. A
  // file the writer still holds open, or one that cannot be read, is logged
  // and left for the next tick. A command whose file cannot be deleted is
  // given once: while the file keeps its content and time it is not given
  // again.
  QByteArray ReadPollingInput();
  // Replaces "output.txt" with the answer and CR LF; false (logged, no
  // ".tmp" left) when that fails.
  bool WritePollingOutput(const QByteArray& answer);

  // The command text of a file's bytes: UTF-8 or UTF-16 through their
  // byte-order mark, else 8-bit; line breaks as CR LF, upper-cased, blanks
  // and control characters trimmed at both ends, 8-bit (Latin-1).
  static QByteArray CommandFromFile(const QByteArray& bytes);

  // Deletes a file (0 or -1 with errno, as unlink); replaceable in tests.
  std::function<int(const char* path)> removeFile = [](const char* path) { return ::unlink(path); };

  QString inputPath() const { return m_folder + QStringLiteral("input.txt"); }
  QString outputPath() const { return m_folder + QStringLiteral("output.txt"); }

 private:
  void log(const char* marker, const QString& text) const;

  QString m_folder;
  LineSink m_console;
  uid_t m_user;
  // The command of an "input.txt" that could not be deleted, and the file's
  // modification time then (nanoseconds).
  QByteArray m_keptContent;
  qint64 m_keptTime = -1;
  bool m_kept = false;
};
