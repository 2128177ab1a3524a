// The gateway log report written from an image: its dated name in the user
// folder, its 8-bit CR LF lines, and the images it refuses or cuts short.
#include "app/AppGlobals.h"
#include "diagnostics/GatewayLogTestSupport.h"
#include "app/frmHelperTime.h"
#include "diagnostics/frmHelperGatewayEvents.h"

namespace {

class GatewayLogReport : public ::testing::Test {
 protected:
  void SetUp() override {
    env.helper();
    image = QByteArray(GatewayLog::kImageSize, '\0');
    started.year2 = 24;
    started.month = 1;
    started.day = 31;
    started.hour = 14;
    started.minute = 5;
    started.second = 0;
  }
  // The header and the records as the reader leaves them: the last one
  // marked with link FFFFh.
  void put(const QList<gl::Record>& records, int start = -1, int end = -1) {
    gl::Header header;
    header.start = start >= 0 ? start : records.first().address;
    header.end = end >= 0 ? end : records.last().address;
    write(gl::kHeaderAddress, gl::headerBytes(header));
    for (int i = 0; i < records.size(); ++i) {
      gl::Record r = records.at(i);
      if (r.link < 0) r.link = i + 1 < records.size() ? records.at(i + 1).address : 0xFFFF;
      write(r.address, gl::recordBytes(r));
    }
  }
  void write(int address, const QByteArray& bytes) {
    image.replace(address - gl::kHeaderAddress, int(bytes.size()), bytes);
  }
  bool report(bool isEmpty = false) {
    return ::GatewayLogReport(image, path, false, isEmpty, started,
                                       QDateTime(QDate(2024, 1, 31), QTime(14, 5, 9)));
  }
  QByteArray fileBytes() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
  }
  QList<QByteArray> lines() const {
    QList<QByteArray> out = fileBytes().split('\n');
    out.removeLast();  // after the final line end
    return out;
  }
  void translate(const QStringList& entries) {
    TranslationTable table;
    table.loadLines(entries);
    env.helper().setTranslationTable(table);
    cfgLANG = 3;
  }

  TestEnv env;
  QByteArray image;
  TimeParts started;
  QString path;
};

TEST_F(GatewayLogReport, ADatedFileOfCrLfLinesInTheUserFolder) {
  gl::Record r;
  r.address = 0x1000;
  put({r});
  ASSERT_TRUE(report());
  EXPECT_EQ(path, gUserDir + "gtw_log_20240131_140509.txt");
  const QList<QByteArray> all = lines();
  ASSERT_EQ(all.size(), 3);
  for (const QByteArray& line : all) EXPECT_TRUE(line.endsWith('\r')) << line.constData();
  EXPECT_EQ(all.at(0), "Current local time: 2024/01/31 14:05:00\r");
  EXPECT_EQ(all.at(2), "1|2024/03/15 10:30:05|Status changed; Slot: 00; Status byte: 00 (REJOIN)|02\r");
}

TEST_F(GatewayLogReport, TheEmptyLogForm) {
  gl::Record r;
  r.address = 0x1000;
  put({r});
  ASSERT_TRUE(report(true));
  EXPECT_EQ(fileBytes(), "Current local time: 2024/01/31 14:05:00\r\nLog is empty\r\n");
  // A time that is no date.
  started.month = 13;
  ASSERT_TRUE(report(true));
  EXPECT_TRUE(fileBytes().startsWith("Current local time: ???\r\n"));
}

TEST_F(GatewayLogReport, IndexesCountDownAndDataColumnsFollowTheLength) {
  QList<gl::Record> records;
  const int lengths[] = {19, 12, 20, 127, 128, 200};
  for (int i = 0; i < 6; ++i) {
    gl::Record r;
    r.address = 0x2000 + 0x100 * i;
    r.kind = 9;
    r.length = lengths[i];
    for (int b = 0; b < 109; ++b) r.data.append(char(b + 1));
    records << r;
  }
  put(records);
  ASSERT_TRUE(report());
  const QList<QByteArray> all = lines();
  ASSERT_EQ(all.size(), 8);
  const int columns[] = {0, 0, 1, 108, 109, 109};
  for (int i = 0; i < 6; ++i) {
    const QList<QByteArray> fields = all.at(2 + i).chopped(1).split('|');
    EXPECT_EQ(fields.at(0), QByteArray::number(6 - i));
    EXPECT_EQ(fields.at(3), "09");
    EXPECT_EQ(fields.size(), 4 + columns[i]) << lengths[i];
    if (columns[i] > 0) {
      EXPECT_EQ(fields.at(4), "001");
    }
    if (columns[i] == 109) {
      EXPECT_EQ(fields.last(), "109");
    }
  }
}

TEST_F(GatewayLogReport, TheWalkStopsAtARecordNotReadAndAtACircle) {
  gl::Record a, b, c;
  a.address = 0x3000;
  b.address = 0x3100;
  c.address = 0x3200;
  c.link = 0x0000;  // not read
  put({a, b, c});
  ASSERT_TRUE(report());
  EXPECT_EQ(lines().size(), 2 + 2);

  // Links that run in a circle end where the walk comes back.
  b.link = 0x3000;
  put({a, b});
  ASSERT_TRUE(report());
  EXPECT_EQ(lines().size(), 2 + 2);
}

TEST_F(GatewayLogReport, ImagesAndFoldersItRefuses) {
  gl::Record r;
  r.address = 0x1000;
  put({r}, 0x0B00, 0x1000);  // start pointer before the log area
  EXPECT_FALSE(report());
  EXPECT_TRUE(path.isEmpty());
  put({r}, 0x1000, 0xEC00);
  EXPECT_FALSE(report());
  EXPECT_TRUE(QDir(gUserDir).entryList(QDir::Files).isEmpty());
  // An image too short for its pointers reads zeros past its end.
  put({r});
  image.truncate(0x1005 - gl::kHeaderAddress);
  EXPECT_TRUE(report());

  image = image.leftJustified(GatewayLog::kImageSize, '\0');
  put({r});
  gUserDir = env.userDir() + "missing/";
  EXPECT_FALSE(report());
  EXPECT_TRUE(path.isEmpty());
}

TEST_F(GatewayLogReport, TranslatedWordsAndEightBitText) {
  gl::Record r;
  r.address = 0x1000;
  put({r});
  translate({"00*gtw_log|", "03*registro_gateway|", "00*Current local time:|",
             "03*Ora locale attuale (è):|", "00*Log is empty|", "03*Registro vuoto|"});
  ASSERT_TRUE(report(true));
  EXPECT_EQ(path, gUserDir + "registro_gateway_20240131_140509.txt");
  EXPECT_EQ(fileBytes(), "Ora locale attuale (\xE8): 2024/01/31 14:05:00\r\nRegistro vuoto\r\n");

  // A translation that would leave the user folder is not used as a name.
  for (const char* word : {"../gtw", "logs/gtw", "..", "a\\b"}) {
    translate({"00*gtw_log|", QStringLiteral("03*%1|").arg(word)});
    ASSERT_TRUE(report(true)) << word;
    EXPECT_EQ(path, gUserDir + "gtw_log_20240131_140509.txt") << word;
  }
}

}  // namespace
