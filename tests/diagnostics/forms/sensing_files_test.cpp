// The sniffer dialog's files in a temporary user folder: the numbered log
// files with their header and roll-over, the lists' limit with Autosave, and
// the saved text.
#include <QCheckBox>
#include <QDateTime>

#include "diagnostics/SniffFiles.h"
#include "diagnostics/forms/SensingTestSupport.h"

namespace {

// Feeds frames to the sniffer dialog, some through the simulated dongle and some straight into
// ProcessSniffLine, and reads back the files it leaves in the user folder. A line in a file is the
// raw text, a bar and the decoded text, so rawParts undoes that join where just the raw halves
// matter. Start and stop markers travel the same way as frames. Where list lines are counted after
// feeding by hand, FlushPending runs first so that waiting lines are in.
const QString kHeader = QStringLiteral(
    "ms     |step|ch|data        |YYYY/MM/DD HH:MI:SS|ML|NetStat|SFCN|Phase|RID|SID|PB|CB"
    "       1         2         3  |Application content");

// The raw parts of a log's lines after its header.
QStringList rawParts(const QStringList& log) {
  QStringList parts;
  // Skips the header; a log that is empty or holds just the header gives an empty list.
  for (const QString& line : log.mid(1)) {
    QByteArray raw;
    QByteArray decoded;
    SplitCollectedLine(line.toLatin1(), &raw, &decoded);
    parts << QString::fromLatin1(raw);
  }
  return parts;
}

TEST_F(SensingTest, LogFilesAreNumberedBeginWithTheHeaderAndRollOver) {
  // Three frames per file. The numbering must start above the highest file present, so with 1 and
  // 3 there it goes to 4, not into the gaps at 0 or 2.
  cfgMAXFLOGL = 3;
  env.writeFile(env.userDir(), "sense3.log", "older\r\n");
  env.writeFile(env.userDir(), "sense1.log", "older\r\n");
  listen({hearing(5, 5)});
  TdlgSensing& d = open({5});
  d.cboAutosave->setChecked(true);
  d.btnStart->click();
  // One start marker and five frames.
  ASSERT_TRUE(waitLines(6));
  d.btnStop->click();

  // The markers do not count: the fourth frame opens the next file.
  const QStringList first = fileLines(userFile("sense4.log"));
  // first() on an empty list would abort the whole program, so a missing file has to end the test
  // here.
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(first.first(), kHeader);
  EXPECT_EQ(rawParts(first), (QStringList{"S#05#112233||", frameRaw(0, 5), frameRaw(1, 5),
                                          frameRaw(2, 5)}));
  const QStringList second = fileLines(userFile("sense5.log"));
  ASSERT_FALSE(second.isEmpty());
  EXPECT_EQ(second.first(), kHeader);
  EXPECT_EQ(rawParts(second), (QStringList{frameRaw(3, 5), frameRaw(4, 5), "STOP       ||"}));
  // Every log line is the list line: raw, "|", decoded.
  EXPECT_EQ(first.at(2), raw().at(1) + u'|' + decoded().at(1));
  EXPECT_EQ(second.last(), raw().last() + u'|' + decoded().last());

  // A new start by the button continues above the highest file.
  d.btnStart->click();
  ASSERT_TRUE(pumpUntil([this] { return QFile::exists(userFile("sense6.log")); }));
  d.btnStop->click();
  EXPECT_EQ(fileLines(userFile("sense6.log")).mid(0, 1), QStringList{kHeader});
  EXPECT_EQ(rawParts(fileLines(userFile("sense6.log"))).first(), "S#05#112233||");
  EXPECT_EQ(fileLines(userFile("sense3.log")), QStringList{"older"});
}

TEST_F(SensingTest, TheListsAreClearedAtTheirLimitOnlyWithAutosave) {
  cfgMAXFLOGL = 0;
  TdlgSensing& d = open({5});
  const QByteArray line = sim::sniffLine(0x1000, 5, "065C00013412");
  // Without Autosave nothing else would keep the lines, so passing the limit must not drop them.
  for (int i = 0; i < TdlgSensing::kListLimit; ++i) d.ProcessSniffLine(line);
  d.FlushPending();
  ASSERT_EQ(ListLineCount(d.memSniff), TdlgSensing::kListLimit);
  d.ProcessSniffLine(line);
  d.FlushPending();
  EXPECT_EQ(ListLineCount(d.memSniff), TdlgSensing::kListLimit + 1);
  EXPECT_EQ(ListLineCount(d.memSniffTranslated), TdlgSensing::kListLimit + 1);

  d.btnClearClick();
  d.cboAutosave->setChecked(true);
  for (int i = 0; i < TdlgSensing::kListLimit; ++i) d.ProcessSniffLine(line);
  d.FlushPending();
  EXPECT_EQ(ListLineCount(d.memSniff), TdlgSensing::kListLimit);
  // The line that finds the lists full empties them and is not shown itself: both counts go to 0,
  // not 1. It still goes to the log, which therefore holds the header, kListLimit lines and this
  // one.
  d.ProcessSniffLine(line);
  d.FlushPending();
  EXPECT_EQ(ListLineCount(d.memSniff), 0);
  EXPECT_EQ(ListLineCount(d.memSniffTranslated), 0);
  // The log kept every line.
  EXPECT_EQ(fileLines(userFile("sense0.log")).size(), 1 + TdlgSensing::kListLimit + 1);
  // The headers stay.
  EXPECT_EQ(d.memSniffHeader->toPlainText(), "ms     |step|ch|data        ");
}

TEST_F(SensingTest, TheListsAreSavedAsText) {
  TdlgSensing& d = open({5});
  d.ProcessSniffLine(sim::sniffLine(0x1000, 5, "065C00013412"));
  // Sixteen milliseconds after the first line (0x1010 - 0x1000), which shows as step 0016 in the
  // saved text.
  d.ProcessSniffLine(sim::sniffLine(0x1010, 5, "065C00023412", true));
  const QString path = env.userDir() + "/saved.TXT";
  ui.answerFile(path);
  // The time is passed in so that the proposed file name can be compared in full. No FlushPending
  // runs before this, yet both lines must be in the file.
  d.SaveLogAs(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));

  ASSERT_EQ(ui.fileRequests().size(), 1);
  const FileDialogRequest& request = ui.fileRequests().first();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.fileName, "Unknown_Sensing_20240506_070809.TXT");
  EXPECT_EQ(request.filter, "TXT files (*.TXT)|*.TXT");
  EXPECT_EQ(request.title, "Save log into TXT file");
  EXPECT_EQ(request.defaultExtension, "TXT");
  EXPECT_EQ(ui.texts(), QStringList{"File saved!"});
  const QStringList saved = fileLines(path);
  ASSERT_EQ(saved.size(), 3);
  EXPECT_EQ(saved.at(0), kHeader);
  EXPECT_EQ(saved.at(1), raw().at(0) + u'|' + decoded().at(0));
  EXPECT_EQ(saved.at(2), "0001010|0016|05|065C00023412|" + decoded().at(1));
  // The first 19 characters are the date and time of day, which differ from run to run.
  EXPECT_TRUE(decoded().at(1).mid(19).startsWith("|crc*06|normal |"));

  // Cancelled: nothing; a folder that does not exist: the failure box.
  ui.clear();
  // An empty path is the answer of a cancelled file dialog.
  ui.answerFile(QString());
  d.btnSave->click();
  EXPECT_TRUE(ui.texts().isEmpty());
  ASSERT_EQ(ui.fileRequests().size(), 1);
  // The button takes the current time, so just the fixed start of the name can be checked.
  EXPECT_TRUE(ui.fileRequests().first().fileName.startsWith("Unknown_Sensing_"));
  ui.answerFile(env.userDir() + "/missing/saved.TXT");
  d.btnSave->click();
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed!"});
  EXPECT_EQ(ListLineCount(d.memSniff), 2);
}

}  // namespace
