#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QDateTime;

// The files of the radio sniffer, all in the user folder and all 8-bit text
// with CR LF line ends. Their names are built from numbers only.
//
// - Log files "sense<N>.log": the header line, then one line per list line,
//   "raw|decoded". A new listening by the user continues in the file above
//   the highest one that exists among 0..98.
// - Exchange files "sensemulti<P>.log", P the COM number of a copy's dongle:
//   a copy started as "sensoutput" appends every log line to its own file, a
//   copy started as "sensinput" collects all of them into its lists.

// "sense<N>.log" in the folder (which ends with "/").
QString SenseLogPath(const QString& userDir, int number);
// 1 + the highest N of 0..98 whose "sense<N>.log" exists; 0 when none does.
int NextSenseLogNumber(const QString& userDir);
// The two column headers joined by "|", without a line end.
QByteArray SniffHeaderLine();

// Appends text to a file, created when missing: up to three attempts to open
// it, 100 ms of program time apart (events run meanwhile). False when the
// text could not be written.
bool AppendSniffText(const QString& path, const QByteArray& text);
// Replaces the file's content with `text`; false when it cannot be written.
bool WriteSniffText(const QString& path, const QByteArray& text);

// What a save writes: each header line, "|" and the decoded header's line of
// the same index, then each raw list line, "|" and its decoded line; every
// line ended by CR LF.
QByteArray SniffSaveText(const QStringList& rawHeader, const QStringList& decodedHeader,
                         const QStringList& rawLines, const QStringList& decodedLines);
// One line as the logs and saves write it, appended: raw, "|", decoded, CR LF.
void AppendSniffLogLine(QByteArray& text, QByteArrayView raw, QByteArrayView decoded);
// The name a save proposes: "Unknown_Sensing_<date stamp>.TXT".
QString SniffSaveName(const QDateTime& when);

// --- exchange between program copies ---
constexpr int kMaxExchangePort = 255;

// "sensemulti<P>.log" in the folder.
QString ExchangeFilePath(const QString& userDir, int port);
// Appends text to an exchange file so that a collecting copy never loses it:
// the append holds the file's lock, and starts again in a new file when the
// collector took the file away between the opening and the lock.
bool AppendExchangeText(const QString& path, const QByteArray& text);
// Deletes every exchange file of ports 1..255 (a collecting copy starts clean).
void RemoveExchangeFiles(const QString& userDir);
// A collected line cut where its raw text ends: after the three fields of a
// marker ("STOP       ||") or the four of a frame (counter, step, channel,
// frame hex). A line without its decoded part gives it empty.
void SplitCollectedLine(const QByteArray& line, QByteArray* raw, QByteArray* decoded);

// The collecting side. Each exchange file changes hands whole: it is first
// renamed to a name of this copy's own (a writer that opens the old name
// afterwards starts a new file), then read under its lock, then deleted. A
// file that cannot be taken or read now is left for the next call; one that
// cannot be deleted is remembered and never read twice.
class SniffExchangeReader {
 public:
  explicit SniffExchangeReader(const QString& userDir);
  // The lines of every exchange file, ports in ascending order, each file's
  // lines in their order; empty lines are dropped.
  QList<QByteArray> Collect();

 private:
  bool readTaken(const QString& taken, QList<QByteArray>& lines);

  QString m_userDir;
  QSet<QString> m_undeletable;
};
