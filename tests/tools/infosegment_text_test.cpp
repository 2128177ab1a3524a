// The info-segment editor's texts without a window: how a byte is drawn, the
// colours, the description file, the cell editor's check and the values a
// write takes from the grid.
#include <gtest/gtest.h>

#include <QBrush>

#include "support/TestEnv.h"
#include "tools/InfoSegment.h"
#include "tools/InfoSegmentModel.h"

using namespace InfoSegment;

// Checks the editor's window-less functions against fixed texts and numbers: drawn cells, colours,
// descriptions, typed values and the values for a write. The grid's content is a list of 512 lines
// "byte=value", numbered through four segments of 128, so segment n starts at byte n * 128. A
// typed value is checked before it enters a line, and SegmentValues later turns the lines of one
// segment into numbers. The last test sees the same rules at work through InfoSegmentModel.
TEST(InfoSegmentText, PadRightAndBitDigits) {
  EXPECT_EQ(PadRight(QStringLiteral("ab"), 5), QStringLiteral("ab   "));
  EXPECT_EQ(PadRight(QStringLiteral("abcdef"), 3), QStringLiteral("abcdef"));  // never cut
  EXPECT_EQ(PadRight(QString(), 0), QString());
  EXPECT_EQ(BitDigits(5, 8), QStringLiteral("00000101"));
  EXPECT_EQ(BitDigits(0x80, 8), QStringLiteral("10000000"));
  EXPECT_EQ(BitDigits(255, 8), QStringLiteral("11111111"));
  // The second argument sets how many digits come out, here three for 6 = 4 + 2.
  EXPECT_EQ(BitDigits(6, 3), QStringLiteral("110"));
}

TEST(InfoSegmentText, TitleRow) {
  // The 11 letters and 49 blanks make 60 columns, so the bar stands above the bars of the byte
  // rows.
  EXPECT_EQ(TitleText(0), QStringLiteral("Description") + QString(49, u' ') +
                              QStringLiteral("|#offset"));
  EXPECT_EQ(TitleText(1), QStringLiteral("DEC|HEX|BIN 76543210"));
}

TEST(InfoSegmentText, CellsOfAByte) {
  // Byte 0 without a description: 60 blanks, the bar, a blank, 00, " (0  )".
  EXPECT_EQ(CellText(0, 0, QStringLiteral("0"), QString()),
            QString(60, u' ') + QStringLiteral("| 00 (0  )"));
  // The bits begin in column 12, as "76543210" does in the title row, so each digit stands below
  // its bit number.
  EXPECT_EQ(CellText(1, 0, QStringLiteral("5"), QString()),
            QStringLiteral("5  | 05|    00000101"));
  // Byte 258 is offset 2 of segment C; the description's first character
  // also stands in the offset column.
  EXPECT_EQ(CellText(0, 258, QStringLiteral("221"), QStringLiteral("Kind code")),
            QStringLiteral("Kind code") + QString(51, u' ') + QStringLiteral("|K 02 (2  )"));
  // Byte 511 is the last of the last segment: 511 - 3 * 128 = 127, or 7F.
  EXPECT_EQ(CellText(0, 511, QStringLiteral("1"), QString()),
            QString(60, u' ') + QStringLiteral("| 7F (127)"));
  EXPECT_EQ(CellText(1, 3, QStringLiteral("255"), QString()),
            QStringLiteral("255| FF|    11111111"));
  // A value kept as typed shows as typed, with its number beside it.
  EXPECT_EQ(CellText(1, 3, QStringLiteral("007"), QString()),
            QStringLiteral("007| 07|    00000111"));
}

TEST(InfoSegmentText, LongDescriptionPushesTheOffsetRight) {
  const QString longText(70, u'x');
  // 70 characters are more than the 60 columns, so no blank is added and the bar moves along. The
  // offset still counts within the segment: 129 - 128 = 1.
  EXPECT_EQ(CellText(0, 129, QStringLiteral("0"), longText),
            longText + QStringLiteral("|x 01 (1  )"));
  // At most 255 characters are drawn.
  EXPECT_EQ(CellText(0, 1, QStringLiteral("0"), QString(400, u'y')).size(), kMaxDrawnChars);
}

TEST(InfoSegmentText, ColoursPerSegmentAndTitleRow) {
  const QColor white(Qt::white);
  const QColor yellow(255, 255, 225);
  // The cases are the first and last byte of each segment, where a border off by one would show:
  // segments 0 and 2 are white, 1 and 3 yellow.
  const struct {
    int byte;
    QColor background;
  } cases[] = {{0, white}, {127, white}, {128, yellow}, {255, yellow},
               {256, white}, {383, white}, {384, yellow}, {511, yellow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(ColoursOf(c.byte, false).background, c.background);
    EXPECT_EQ(ColoursOf(c.byte, false).text, QColor(Qt::black));
  }
  // Byte 0 is white in the loop above, so the title flag takes precedence over the byte number.
  EXPECT_EQ(ColoursOf(0, true).background, QColor(192, 192, 192));
  EXPECT_EQ(ColoursOf(0, true).text, QColor(Qt::black));
  EXPECT_EQ(TitleFrameLight(), QColor(Qt::white));
  EXPECT_EQ(TitleFrameDark(), QColor(128, 128, 128));
}

TEST(InfoSegmentText, CellEditorCheck) {
  // A decimal reading comes before a hexadecimal one: "255" is accepted, though as hex it would be
  // 597. "1F" is no decimal number and becomes 31. Hex results must also fit a byte, so "abc"
  // (2748) and "0x100" (256) are refused. Decimal text keeps its form, as "007" and "+7" show,
  // while hex is stored as a decimal number.
  const struct {
    const char* typed;
    bool accepted;
    const char* stored;
  } cases[] = {
      {"0", true, "0"},        {"255", true, "255"},    {"007", true, "007"},  // decimal as typed
      {"+7", true, "+7"},      {"0x1F", true, "31"},    {"0X1f", true, "31"},
      {"1F", true, "31"},      {"fe", true, "254"},     {"1g", true, "1"},  // leading hex digits
      {" 7", true, "7"},       {"0x", false, ""},       {"256", false, ""},
      {"-1", false, ""},       {"xyz", false, ""},      {"", false, ""},
      {"0x100", false, ""},    {"abc", false, ""},      {"99999999999", false, ""},
      {"-1F", false, ""},      {"FFFFFFFFFFFF", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const EditCheck check = CheckEditedValue(QString::fromLatin1(c.typed));
    EXPECT_EQ(check.accepted, c.accepted);
    // For refused input the stored text is not compared; the empty strings in the table only fill
    // the column.
    if (c.accepted) {
      EXPECT_EQ(check.text, QString::fromLatin1(c.stored));
    }
  }
}

TEST(InfoSegmentText, WriteTakesNumbersOnly) {
  QStringList lines = ClearedLines();
  ASSERT_EQ(lines.size(), kBytes);
  EXPECT_EQ(lines.at(0), QStringLiteral("0=0"));
  EXPECT_EQ(lines.at(511), QStringLiteral("511=0"));
  // Byte 130 is entry 2 of segment 1 (130 - 128), and byte 255 below is its last entry, 127.
  lines[130] = QStringLiteral("130=007");
  lines[255] = QStringLiteral("255=255");
  int values[kSegmentBytes];
  int bad = -1;
  ASSERT_TRUE(SegmentValues(lines, 1, values, &bad));
  EXPECT_EQ(values[2], 7);  // "007" is written as 7
  EXPECT_EQ(values[127], 255);
  // The cell editor would turn "1F" into 31, but a write takes decimal text only. The byte
  // reported is counted over the whole grid, so it is 300 and not the offset 44.
  lines[300] = QStringLiteral("300=1F");
  EXPECT_FALSE(SegmentValues(lines, 2, values, &bad));
  EXPECT_EQ(bad, 300);
  lines[300] = QStringLiteral("300=256");
  EXPECT_FALSE(SegmentValues(lines, 2, values, &bad));
  lines.removeAt(400);  // no line for byte 400
  EXPECT_FALSE(SegmentValues(lines, 3, values, &bad));
  EXPECT_EQ(bad, 400);
}

TEST(InfoSegmentDescriptions, FileLinesNormalisedAndLookedUp) {
  const QStringList raw{QStringLiteral(" 5 =\t\"Quoted\"\tname  "),
                        QStringLiteral("5=second line of the same key"),
                        QStringLiteral("no separator here"),
                        QStringLiteral("512=outside"),
                        QStringLiteral("-1=negative"),
                        QStringLiteral("abc=not a number"),
                        QStringLiteral("07=leading zero"),
                        QStringLiteral("511=last = with an equals sign")};
  const QStringList lines = NormaliseDescriptionLines(raw);
  ASSERT_EQ(lines.size(), raw.size());  // every line stays in the list
  // Blanks around key and text are gone, and so are the quotes. Two blanks are left between the
  // words, where the closing quote and the tab stood.
  EXPECT_EQ(lines.at(0), QStringLiteral("5=Quoted  name"));
  EXPECT_EQ(lines.at(2), QStringLiteral("no separator here"));
  const QVector<QString> d = DescriptionsOf(lines);
  ASSERT_EQ(d.size(), kBytes);
  EXPECT_EQ(d.at(5), QStringLiteral("Quoted  name"));  // the first line of a key wins
  // Only the first equals sign separates; later ones belong to the text.
  EXPECT_EQ(d.at(511), QStringLiteral("last = with an equals sign"));
  // A key with a leading zero is not taken for byte 7.
  EXPECT_EQ(d.at(7), QString());
  // "abc" is not read as key 0 either.
  EXPECT_EQ(d.at(0), QString());
}

TEST(InfoSegmentDescriptions, EncodingsAndMissingFile) {
  TestEnv env;
  const QString text = QStringLiteral("1=Größe\r\n2=Tür\r\n");
  const QByteArray utf8 = "\xEF\xBB\xBF" + text.toUtf8();
  QByteArray utf16 = "\xFF\xFE";
  // Low byte first, to match the FF FE mark: "ü" (00FC) becomes FC 00.
  for (const QChar c : text) {
    utf16.append(static_cast<char>(c.unicode() & 0xFF));
    utf16.append(static_cast<char>(c.unicode() >> 8));
  }
  // The Latin-1 bytes come without a mark, and their F6 for "ö" is not valid UTF-8, so the reader
  // must tell them apart by content.
  for (const QByteArray& bytes : {utf8, utf16, text.toLatin1()}) {
    const QString path = env.writeFile(env.resDir(), QStringLiteral("info_segment.txt"), bytes);
    const QVector<QString> d = LoadDescriptions(path);
    EXPECT_EQ(d.at(1), QStringLiteral("Größe"));
    EXPECT_EQ(d.at(2), QStringLiteral("Tür"));
  }
  // A missing file still gives kBytes empty texts, so callers can index by byte without a check.
  const QVector<QString> none = LoadDescriptions(env.resDir() + QStringLiteral("missing.txt"));
  EXPECT_EQ(none, QVector<QString>(kBytes));
}

TEST(InfoSegmentDescriptions, ShippedFileNamesTheKnownBytes) {
  const QVector<QString> d = LoadDescriptions(shippedRes(QStringLiteral("info_segment.txt")));
  // Three bytes of segment 1 (offsets 2 to 4) and four of segment 2 (offsets 2, 3, 91 and 93).
  for (int byte : {130, 131, 132, 258, 259, 347, 349}) EXPECT_FALSE(d.at(byte).isEmpty()) << byte;
  EXPECT_TRUE(d.at(0).isEmpty());
}

TEST(InfoSegmentModelTest, ShowsAndEditsTheLines) {
  InfoSegmentModel model;
  ASSERT_EQ(model.rowCount(), kBytes);
  // One entry for 512 rows: the list may be shorter than the grid.
  model.setDescriptions(QVector<QString>{QStringLiteral("First")});
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(),
            QStringLiteral("First") + QString(55, u' ') + QStringLiteral("|F 00 (0  )"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), TitleText(1));
  EXPECT_TRUE(model.flags(model.index(3, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(model.index(3, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.setData(model.index(3, 1), QStringLiteral("0x1F"), Qt::EditRole));
  EXPECT_EQ(model.lines().at(3), QStringLiteral("3=31"));
  // A refused edit returns false and leaves the line with its former value.
  EXPECT_FALSE(model.setData(model.index(3, 1), QStringLiteral("xyz"), Qt::EditRole));
  EXPECT_EQ(model.lines().at(3), QStringLiteral("3=31"));
  const int values[2] = {9, 200};
  // The two values fall on either side of a segment border: 9 goes to byte 127 and 200 to byte
  // 128, the first yellow row.
  model.setValues(127, values, 2);
  EXPECT_EQ(model.valueText(128), QStringLiteral("200"));
  EXPECT_EQ(model.data(model.index(128, 0), Qt::BackgroundRole).value<QBrush>().color(),
            QColor(255, 255, 225));
}
