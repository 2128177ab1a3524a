// The dongle console's steps without a window: the memory shorthands as the
// exact SEND lines they become, the console words in their order, the help,
// the channel shift, the command box's words and the saved log's name and
// bytes.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "commissioning/UploadRules.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleText.h"
#include "dongle/RadioTables.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "tools/ConsoleBox.h"
#include "tools/ConsoleWords.h"

namespace {

// Refused input leaves exactly this one line; the tests compare the whole list, so an extra line
// fails too.
const QStringList kSyntax{QStringLiteral("Syntax error or command not valid")};

// Runs single lines through the word step. An empty text afterwards means the line was dealt with,
// even if only refused; an unchanged text means that no console word took it.
class ConsoleWords : public ::testing::Test {
 protected:
  // The words confirm through the program's helper, as in the window.
  void SetUp() override { env.helper(); }
  // The word step on one line: what is left of it, and the memo lines.
  QByteArray word(const char* line) {
    // The step edits its argument in place, so it gets a copy whose remainder can be returned.
    QByteArray text(line);
    // Clearing first means memo holds the lines of the latest call only.
    memo.clear();
    RunConsoleWordText(text, &memo);
    return text;
  }

  TestEnv env;
  ScriptedUi ui;
  QStringList memo;
};

// Both shorthands read fixed columns: any single character may separate the fields, and
// hexadecimal digits may be lower case. The EEPROM-style address goes out low byte first, so 0B80
// becomes 80 0B.
TEST_F(ConsoleWords, ShorthandsBecomeTheSendLineOfTheTabsDevice) {
  struct Case {
    const char* line;
    DirectTarget target;
    int timeoutMs;
    const char* sent;
  };
  const DirectTarget tab;  // the design values: 11 22 33, channel 0, address 0
  // Values unlike the defaults show where each one lands: channel 17 appears twice as 11, address
  // 159 twice as 9F, and the sync word as A1 02 FF.
  DirectTarget other;
  other.s1 = 0xA1;
  other.s2 = 0x02;
  other.s3 = 0xFF;
  other.channel = 17;
  other.address = 159;
  // The eighth value after SEND is 9 plus the number of data bytes: 09 for a read or an empty
  // write, 0A for one byte, 0B for two. Data beyond the stated count is dropped, as the 66 is, and
  // a data byte may have a blank for its first digit, so " 5" becomes 05.
  const Case cases[] = {
      {"rEE 0B80", tab, 0, "$3SEND 00 00 00 11 22 33 20 09 11 00 00 00 09 20 80 0B"},
      {"wEE 0010 02 AA 55", tab, 0,
       "$3SEND 00 00 00 11 22 33 20 0B 11 00 00 00 0A 02 10 00 AA 55"},
      {"rEE 1234", other, 0, "$3SEND 00 11 11 A1 02 FF 20 09 11 9F 9F 00 09 20 34 12"},
      {"wEE:ffee:01:7f", other, 0, "$3SEND 00 11 11 A1 02 FF 20 0A 11 9F 9F 00 0A 01 EE FF 7F"},
      {"rEE 0B80", tab, 5000, "SEND 00 00 00 11 22 33 20 09 11 00 00 00 09 20 80 0B"},
      {"wEE 0010 02 AA 55 66", tab, 5000,
       "SEND 00 00 00 11 22 33 20 0B 11 00 00 00 0A 02 10 00 AA 55"},
      {"wEE 0000 00", tab, 0, "$3SEND 00 00 00 11 22 33 20 09 11 00 00 00 0A 00 00 00"},
      {"wEE 0000 01  5", tab, 0, "$3SEND 00 00 00 11 22 33 20 0A 11 00 00 00 0A 01 00 00 05"},
  };
  for (const Case& c : cases) {
    // The timeout decides the start of the line: at 0, the default, it carries the $3 prefix,
    // while a timeout set by the user, here 5000 ms, leaves the prefix out.
    gCmdTimeout = c.timeoutMs;
    QByteArray text(c.line);
    QStringList lines;
    EXPECT_EQ(ExpandConsoleShorthandText(text, c.target, &lines), ConsoleStep::Replaced) << c.line;
    EXPECT_EQ(text.toStdString(), std::string(c.sent)) << c.line;
    EXPECT_TRUE(lines.isEmpty()) << c.line;
  }
}

TEST_F(ConsoleWords, AFullWriteCarriesThirtyTwoBytesAndNoMore) {
  QByteArray text = "wEE 0200 20";
  // The count 20 is hexadecimal for 32 bytes, and the length value becomes 29, which is 41 or 9 +
  // 32.
  QByteArray expected = "$3SEND 00 00 00 11 22 33 20 29 11 00 00 00 0A 20 00 02";
  for (int j = 0; j < kConsoleWriteMax; ++j) {
    text += ' ' + Hex2(j);
    expected += ' ' + Hex2(j);
  }
  QStringList lines;
  // Expansion overwrites its argument, and the unexpanded text is needed again below.
  QByteArray full = text;
  ASSERT_EQ(ExpandConsoleShorthandText(full, DirectTarget{}, &lines), ConsoleStep::Replaced);
  EXPECT_EQ(full, expected);

  QByteArray tooMany = text;
  // Offset 9 is the count field, after "wEE 0200 ". Raising it to 21 and adding a 33rd byte keeps
  // count and data in agreement, so only the limit can be the reason for the refusal.
  tooMany.replace(9, 2, "21");
  tooMany += " 20";
  EXPECT_EQ(ExpandConsoleShorthandText(tooMany, DirectTarget{}, &lines), ConsoleStep::Handled);
  EXPECT_EQ(tooMany, QByteArray());
  EXPECT_EQ(lines, kSyntax);
}

TEST_F(ConsoleWords, ShorthandsThatCannotBeReadAreRefusedAndLookalikesPass) {
  // The cases cover missing or short fields, digits that are not hexadecimal, a count larger than
  // the data that follows, and a bad data byte. A line that starts like a shorthand is emptied
  // rather than passed on half understood.
  const char* refused[] = {"rEE",         "rEE 0B8",        "rEE 0BZ0",          "rEEx-1234",
                           "wEE 0010",    "wEE 0010 0G AA", "wEE 0010 03 AA 55", "wEE 0010 02 AA 5Z",
                           "wEE 0010 2",  "wEE 0010 FF"};
  for (const char* line : refused) {
    QByteArray text(line);
    QStringList lines;
    EXPECT_EQ(ExpandConsoleShorthandText(text, DirectTarget{}, &lines), ConsoleStep::Handled) << line;
    EXPECT_EQ(text, QByteArray()) << line;
    EXPECT_EQ(lines, kSyntax) << line;
  }
  // The shorthand must stand at the very start in its exact case. Anything else comes back
  // untouched and without a memo line, so a later step can still take it.
  const char* passing[] = {"REE 0B80", "ree 0B80", "wee 0010 01 AA", "TC", "SEND 00", "xrEE 0B80"};
  for (const char* line : passing) {
    QByteArray text(line);
    QStringList lines;
    EXPECT_EQ(ExpandConsoleShorthandText(text, DirectTarget{}, &lines), ConsoleStep::Unchanged);
    EXPECT_EQ(text, QByteArray(line));
    EXPECT_TRUE(lines.isEmpty());
  }
}

TEST_F(ConsoleWords, PrefixWordsConfirmInTheMemoAtLevelOneAndInABoxAtLevelZero) {
  // NO_PREFIX empties cfgDCPREF only; the PREFIX words refill it from gDcPrefixSaved, which
  // therefore has to hold the value beforehand.
  gDcPrefixSaved = QStringLiteral("X");
  cfgDCPREF = QStringLiteral("X");
  cfgUSRLVL = 1;
  EXPECT_EQ(word("NO_PREFIX"), QByteArray());
  EXPECT_EQ(cfgDCPREF, QString());
  EXPECT_EQ(memo, QStringList{"Command prefix removed!"});
  // Every other line that contains PREFIX restores it.
  for (const char* line : {"NO_PREFIX2", "SETPREFIX", "PREFIX"}) {
    // Emptied before every word, so that each has to restore the prefix by itself. NO_PREFIX2
    // counts as a restoring word because removal needs the exact word.
    cfgDCPREF.clear();
    EXPECT_EQ(word(line), QByteArray()) << line;
    EXPECT_EQ(cfgDCPREF, QStringLiteral("X")) << line;
    EXPECT_EQ(memo, QStringList{"Command prefix added!"}) << line;
  }
  EXPECT_TRUE(ui.texts().isEmpty());

  // The user level chooses where the confirmation goes: level 1 writes it to the memo, level 0
  // shows it in a box.
  cfgUSRLVL = 0;
  word("NO_PREFIX");
  word("PREFIX");
  EXPECT_TRUE(memo.isEmpty());
  // The boxes gather over both calls, unlike the memo, which word() empties each time.
  EXPECT_EQ(ui.texts(), (QStringList{"Command prefix removed!", "Command prefix added!"}));
  EXPECT_EQ(word("no_prefix"), QByteArray("no_prefix"));  // case counts
}

// The number is read as hexadecimal seconds and stored in milliseconds: 10 is 16 seconds, so
// 16000, and FF gives 255000. A single digit is enough.
TEST_F(ConsoleWords, CommandTimeoutTakesHexadecimalSecondsAndZeroReturnsToTheDefault) {
  const struct {
    const char* line;
    int ms;
  } cases[] = {{"CMDTO 10", 16000}, {"CMDTO 0A", 10000}, {"CMDTO FF", 255000},
               {"CMDTO 5", 5000},   {"CMDTO 00", 0}};
  for (const auto& c : cases) {
    // The odd start value proves that each case writes the timeout, including CMDTO 00, whose
    // result is 0.
    gCmdTimeout = 1234;
    ui.clear();
    EXPECT_EQ(word(c.line), QByteArray()) << c.line;
    EXPECT_EQ(gCmdTimeout, c.ms) << c.line;
    EXPECT_EQ(ui.texts(), QStringList{"Command timeout changed!"}) << c.line;
  }
  // With the default back, the shorthand's SEND lines carry three attempts again.
  QByteArray read = "rEE 0000";
  QStringList lines;
  ExpandConsoleShorthandText(read, DirectTarget{}, &lines);
  // This relies on CMDTO 00 being the last case above, which leaves the timeout at 0 and so brings
  // the $3 prefix back.
  EXPECT_TRUE(read.startsWith("$3SEND ")) << read.constData();

  // A missing number, one that is not hexadecimal and a negative one are all refused, and the
  // timeout keeps its former value.
  for (const char* bad : {"CMDTO", "CMDTO XY", "CMDTO -1"}) {
    gCmdTimeout = 1234;
    ui.clear();
    EXPECT_EQ(word(bad), QByteArray()) << bad;
    EXPECT_EQ(memo, kSyntax) << bad;
    EXPECT_EQ(gCmdTimeout, 1234) << bad;
    EXPECT_TRUE(ui.texts().isEmpty()) << bad;
  }
}

TEST_F(ConsoleWords, GatewayBackupSwitchIsWhatTheUploadAsksAbout) {
  cfgUSRLVL = 0;
  EXPECT_EQ(word("GTW_BK_ON"), QByteArray());
  EXPECT_TRUE(cfgABKGTW);
  // At level 0 the switch alone decides between a backup made without asking and a question, so
  // the word typed in the console reaches the upload through cfgABKGTW.
  EXPECT_EQ(ChooseBackup(cfgVDSVER, false, cfgABKGTW, cfgUSRLVL), BackupChoice::Always);
  EXPECT_EQ(word("GTW_BK_OFF"), QByteArray());
  EXPECT_FALSE(cfgABKGTW);
  EXPECT_EQ(ChooseBackup(cfgVDSVER, false, cfgABKGTW, cfgUSRLVL), BackupChoice::Ask);
  EXPECT_EQ(ui.texts(), (QStringList{"Gateway backup: ON", "Gateway backup: OFF"}));
  EXPECT_EQ(word("GTW_BK_on"), QByteArray("GTW_BK_on"));
  EXPECT_EQ(word("GTW_BK_ON "), QByteArray("GTW_BK_ON "));  // equals: the whole line
}

TEST_F(ConsoleWords, LogWordsSwitchTheDongleLogFile) {
  EXPECT_EQ(word("LOG_ON"), QByteArray());
  EXPECT_TRUE(cfgDFLOG);
  EXPECT_EQ(word("LOG_OFF"), QByteArray());
  EXPECT_FALSE(cfgDFLOG);
  EXPECT_EQ(ui.texts(), (QStringList{"Log enabled!", "Log disabled!"}));
  // Near misses must neither switch the log nor print anything: wrong case, a trailing character,
  // two question marks instead of three.
  for (const char* notWord : {"log_on", "LOG_ON2", "shf", "??", "REE", "TC", "HELLO"}) {
    EXPECT_EQ(word(notWord), QByteArray(notWord)) << notWord;
    EXPECT_TRUE(memo.isEmpty()) << notWord;
  }
  // Still off after the lookalikes, so LOG_ON2 did not count as LOG_ON.
  EXPECT_FALSE(cfgDFLOG);
}

TEST_F(ConsoleWords, HelpPrintsItsEightLines) {
  QString ruler;
  QString packed;
  for (int i = 0; i < 128; ++i) {
    // Two digits with a leading zero for each position from 00 to 7F. The ruler keeps a blank
    // after every number, the last one included; the packed line has none and is 256 characters
    // long.
    ruler += QStringLiteral("%1 ").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    packed += QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
  }
  const QStringList help{"---",
                         ruler,
                         packed,
                         "---",
                         "SHF +0002000 XX XX XX XX XX .... XX (hz base 10, 128 bytes)",
                         "rEE ADDR",
                         "wEE ADDR NN XX XX ... XX (NN = count)",
                         ""};
  EXPECT_EQ(ConsoleHelpLines(), help);
  EXPECT_EQ(word("???"), QByteArray());
  EXPECT_EQ(memo, help);
  // Help needs only the three question marks at the start; the rest of the line is ignored.
  EXPECT_EQ(word("??? and more"), QByteArray());
  EXPECT_EQ(memo, help);
  EXPECT_TRUE(ruler.startsWith("00 01 02 "));
  EXPECT_TRUE(packed.endsWith("7E7F"));
}

// A device's radio register image: the 18 channel words at their nominal
// places, then the other registers.
QList<int> radioImage() {
  // Each channel word takes three bytes, high byte first, so a word 0x123456 would be stored as 12
  // 34 56. The remaining places up to 128 get a varying pattern that shows any byte moved or
  // changed.
  QList<int> image;
  for (int channel = 0; channel < kRadioChannels; ++channel) {
    const int w = kNominalChannelWords[channel];
    image << ((w >> 16) & 0xFF) << ((w >> 8) & 0xFF) << (w & 0xFF);
  }
  for (int i = kChannelImageBytes; i < 128; ++i) image << (i * 7 + 3) % 256;
  return image;
}

// The shift fills eight columns after "SHF ", so the first value starts at offset 13 and each
// further one three columns later.
QByteArray shfLine(const char* shift, const QList<int>& values) {
  QByteArray line = QByteArray("SHF ") + shift;
  for (const int v : values) line += ' ' + Hex2(v);
  return line;
}

// Reverses the split made in radioImage: channel 1 is read from values 3, 4 and 5.
int word3(const QList<int>& v, int channel) {
  return v.at(3 * channel) * 65536 + v.at(3 * channel + 1) * 256 + v.at(3 * channel + 2);
}

TEST_F(ConsoleWords, ShiftChangesOnlyTheFrequencyWords) {
  const QList<int> image = radioImage();
  EXPECT_EQ(word(shfLine("+0002000", image).constData()), QByteArray());
  // Stops the test before at() is used on a memo that is too short.
  ASSERT_EQ(memo.size(), 3);
  EXPECT_EQ(memo.at(0), "Shifted:");
  EXPECT_EQ(memo.at(2), "");
  const QStringList fields = memo.at(1).split(u' ');
  // Splitting 128 values that each end in a blank gives 128 fields and one empty field at the end.
  ASSERT_EQ(fields.size(), 129);  // each value is followed by a blank
  EXPECT_EQ(fields.last(), "");
  QList<int> out;
  for (int i = 0; i < 128; ++i) out << fields.at(i).toInt(nullptr, 16);
  EXPECT_EQ(out.mid(kChannelImageBytes), image.mid(kChannelImageBytes));
  EXPECT_EQ(word3(out, 0), word3(image, 0));  // channel 0 is the reference
  // The size of the step is not fixed here; channel 1 sets it, and channels 2 and up must move by
  // exactly the same amount.
  const int step = word3(out, 1) - word3(image, 1);
  EXPECT_GT(step, 0);
  for (int channel = 2; channel < kRadioChannels; ++channel)
    EXPECT_EQ(word3(out, channel) - word3(image, channel), step) << channel;

  // A negative shift moves the words the other way by as much.
  word(shfLine("-0002000", image).constData());
  // Fields 3 to 5 are channel 1 again. It must lie as far below its nominal word as the positive
  // shift put it above.
  const QStringList back = memo.at(1).split(u' ');
  EXPECT_EQ(back.at(3).toInt(nullptr, 16) * 65536 + back.at(4).toInt(nullptr, 16) * 256 +
                back.at(5).toInt(nullptr, 16),
            word3(image, 1) - step);
}

TEST_F(ConsoleWords, ShiftLinesThatCannotBeReadAreRefused) {
  const QList<int> image = radioImage();
  // In order: one value too few, a letter in the shift, a blank shift, the bare word, and a G
  // written over the second digit of the third value.
  const QByteArray lines[] = {shfLine("+0002000", image.mid(0, 127)), shfLine("+00X2000", image),
                              shfLine("        ", image), QByteArray("SHF"),
                              shfLine("+0002000", image).replace(20, 2, "G1")};
  for (const QByteArray& line : lines) {
    EXPECT_EQ(word(line.constData()), QByteArray()) << line.constData();
    EXPECT_EQ(memo, kSyntax) << line.constData();
  }
}

TEST(ConsoleLine, TheCaretLineIsTrimmedAndADotLineIsTheBareDot) {
  // Trimming removes control characters as well as blanks, and comes before the dot test, so " .x"
  // also ends as a bare dot. The result is Latin-1, with é as the single byte E9.
  const struct {
    QString line;
    QByteArray text;
  } cases[] = {
      {"  rEE 0B80 \t", "rEE 0B80"}, {"   ", ""},       {"", ""},           {".abc", "."},
      {" .x", "."},                  {"\x01HELLO\x1f", "HELLO"}, {"caf\u00e9", "caf\xe9"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConsoleLineText(c.line), c.text) << c.line.toStdString();
}

TEST(ConsoleBox, TypedWordsAsTheBoxTakesThem) {
  TestEnv env;
  const QString code = QStringLiteral("8141357");
  using K = ConsoleBoxKind;
  // Access words must equal the prefix plus the code exactly, with nothing before or after. IN_
  // takes two hexadecimal digits other than 00 and passes them on in upper case; code 03 also gets
  // the label Chamber, the same request as TC. SND_ puts its text behind code FF without checking
  // the digits, so "01 02 x" gets through here. Console words such as CMDTO are errors in the box.
  const struct {
    QByteArray text;
    ConsoleBoxKind kind;
    const char* operation;
  } cases[] = {
      {"", K::SyntaxError, ""},
      {"LOG_ON", K::LogOn, ""},
      {"LOG_OFF", K::LogOff, ""},
      {" LOG_ON", K::SyntaxError, ""},
      {"log_on", K::SyntaxError, ""},
      {"SENSEC_8141357", K::SensingCfg, ""},
      {"SENSE_8141357", K::Sensing, ""},
      {"INFO_8141357", K::InfoSegment, ""},
      {"SENSE_8141357 ", K::SyntaxError, ""},
      {"SENSE_814135", K::SyntaxError, ""},
      {"SENSE_81413570", K::SyntaxError, ""},
      {"sense_8141357", K::SyntaxError, ""},
      {"INFO_", K::SyntaxError, ""},
      {"TC", K::DeviceRequest, "btnOtherDcChamber03Chamber"},
      {"tc", K::DeviceRequest, "btnOtherDcChamber03Chamber"},
      {"Tc", K::SyntaxError, ""},
      {"IN_03", K::DeviceRequest, "btnOtherDcChamber03Chamber"},
      {"IN_0A", K::DeviceRequest, "btnOtherDcChamber0A"},
      {"IN_0a", K::DeviceRequest, "btnOtherDcChamber0A"},
      {"IN_FF", K::DeviceRequest, "btnOtherDcChamberFF"},
      {"IN_3", K::SyntaxError, ""},
      {"IN_003", K::SyntaxError, ""},
      {"IN_00", K::SyntaxError, ""},
      {"IN_ZZ", K::SyntaxError, ""},
      {"in_03", K::SyntaxError, ""},
      {"SND_123", K::SyntaxError, ""},
      {"SND_0102", K::DeviceRequest, "btnOtherDcChamberFF0102"},
      {"SND_01 02 x", K::DeviceRequest, "btnOtherDcChamberFF01 02 x"},
      {"NO_PREFIX", K::SyntaxError, ""},
      {"CMDTO 10", K::SyntaxError, ""},
      {"SHF", K::SyntaxError, ""},
      {"???", K::SyntaxError, ""},
  };
  for (const auto& c : cases) {
    const ConsoleBoxCommand command = ParseConsoleBoxText(c.text, code);
    EXPECT_EQ(command.kind, c.kind) << c.text.constData();
    EXPECT_EQ(command.operationText, QString::fromLatin1(c.operation)) << c.text.constData();
  }
  // Without an access code no access word opens anything.
  EXPECT_EQ(ParseConsoleBoxText("SENSE_", QString()).kind, K::SyntaxError);
  // With an empty code the bare prefix would equal prefix plus code, so this case needs its own
  // refusal.
  EXPECT_EQ(ParseConsoleBoxText("INFO_", QString()).kind, K::SyntaxError);
}

TEST(ConsoleLog, SavedNameAndBytes) {
  TestEnv env;
  // Month, day and time parts are padded to two digits, so 31 January 2024 at 14:25:07 gives
  // 20240131_142507.
  EXPECT_EQ(ConsoleLogFileName(QDateTime(QDate(2024, 1, 31), QTime(14, 25, 7))),
            QStringLiteral("Unknown_Log_20240131_142507.TXT"));
  // Every line, the last one too, ends in CR LF, so an empty line is saved as just that pair.
  // Characters are written as Latin-1, one byte each.
  EXPECT_EQ(ConsoleLogFileText({"rEE 0B80", "caf\u00e9", "", "[OK]"}),
            QByteArray("rEE 0B80\r\ncaf\xe9\r\n\r\n[OK]\r\n"));
  // No lines give no bytes at all, not a lone line end.
  EXPECT_EQ(ConsoleLogFileText({}), QByteArray());
}

}  // namespace
