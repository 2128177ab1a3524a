/*
 * Converts the masters of a device between a typed list of labels and the single int that stores
 * them, in both directions. The first master's number is the low byte of that word and the second
 * is multiplied by 256. ParseLabelList reads the text and MastersText writes it, both by way of
 * the labels in gAddressLabel, which is indexed by device number. Two tables run against the
 * default labels, and the last tests change the label table after creating a TestEnv.
 */
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "support/TestEnv.h"
#include "design/frmHelperAddresses.h"

namespace {

struct ParseCase {
  const char* text;
  bool ok;
  int word;
};

// GoogleTest finds this overload through the type's own namespace, so it has to stay beside
// ParseCase; a failure then shows the typed text.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LabelLists : public ::testing::TestWithParam<ParseCase> {
 protected:
  TestEnv m_env;
};

TEST_P(LabelLists, ParseIntoAMastersWord) {
  const ParseCase& c = GetParam();
  // Starting at -1 shows that a refused list also writes the word, as 0, and does not leave it
  // alone.
  int word = -1;
  EXPECT_EQ(ParseLabelList(QString::fromUtf8(c.text), word), c.ok);
  EXPECT_EQ(word, c.word);
}

// The order typed is kept, so "50;2" gives 50 + 512 = 562. A third label is accepted but does not
// enter the word. One closing ";" is allowed, while an empty item before another label, or a
// space, refuses the whole list. Labels 1 and 51 are refused too.
INSTANTIATE_TEST_SUITE_P(
    DefaultLabels, LabelLists,
    ::testing::Values(ParseCase{"", true, 0}, ParseCase{"7", true, 7},
                      ParseCase{"7;12", true, 7 + 12 * 256}, ParseCase{"7;12;20", true, 7 + 12 * 256},
                      ParseCase{"7;", true, 7}, ParseCase{"50;2", true, 50 + 2 * 256},
                      ParseCase{"7;;12", false, 0}, ParseCase{";7", false, 0},
                      ParseCase{"1", false, 0}, ParseCase{"51", false, 0},
                      ParseCase{"7; 12", false, 0}, ParseCase{" 7", false, 0},
                      ParseCase{"7;x", false, 0}, ParseCase{"x", false, 0}));

struct TextCase {
  int word;
  const char* text;
  const char* label1;
  const char* label2;
  int number1;
  int number2;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.word; }

class MastersTexts : public ::testing::TestWithParam<TextCase> {
 protected:
  TestEnv m_env;
};

TEST_P(MastersTexts, NameTheMastersByTheirLabels) {
  const TextCase& c = GetParam();
  // The outputs start with old values, so the empty texts and the -1 in the table prove that
  // MastersText overwrites them.
  QString text = QStringLiteral("old");
  QString labels[2] = {QStringLiteral("x"), QStringLiteral("y")};
  int numbers[2] = {5, 5};
  MastersText(c.word, text, labels, numbers);
  EXPECT_EQ(text, QLatin1String(c.text));
  EXPECT_EQ(labels[0], QLatin1String(c.label1));
  EXPECT_EQ(labels[1], QLatin1String(c.label2));
  EXPECT_EQ(numbers[0], c.number1);
  EXPECT_EQ(numbers[1], c.number2);
}

// A low byte of 0 empties everything, even with 12 in the high byte. Number 60 has no label but is
// still reported as a number, and the text then holds only "9", without a separator.
INSTANTIATE_TEST_SUITE_P(
    DefaultLabels, MastersTexts,
    ::testing::Values(TextCase{7 + 12 * 256, "7;12", "7", "12", 7, 12},
                      TextCase{0, "", "", "", -1, -1}, TextCase{-5, "", "", "", -1, -1},
                      TextCase{12 * 256, "", "", "", -1, -1},  // a second master without a first
                      TextCase{60, "", "", "", 60, -1}, TextCase{60 + 9 * 256, "9", "", "9", 60, 9},
                      TextCase{1, "1", "1", "", 1, -1}));

TEST(AddressLabels, BrandLabelsAreSearchedExactlyFromTheLowestNumber) {
  TestEnv env;
  gAddressLabel[1] = QStringLiteral("GW");
  gAddressLabel[4] = QStringLiteral("A3");
  gAddressLabel[9] = QStringLiteral("A3");
  gAddressLabel[12] = QStringLiteral("B 1");
  // Numbers 4 and 9 share the label, and the lower one is returned.
  EXPECT_EQ(DeviceNumberOfLabel(QStringLiteral("A3")), 4);
  EXPECT_EQ(DeviceNumberOfLabel(QStringLiteral("a3")), -1);
  EXPECT_EQ(DeviceNumberOfLabel(QStringLiteral("GW")), -1);  // the gateway is never a master
  int word = 0;
  EXPECT_TRUE(ParseLabelList(QStringLiteral("B 1;A3"), word));
  // The numbers follow the typed order and are not sorted: 12 + 1024 = 1036. The space in "B 1"
  // belongs to the label.
  EXPECT_EQ(word, 12 + 4 * 256);
  QString text;
  QString labels[2];
  int numbers[2];
  MastersText(word, text, labels, numbers);
  EXPECT_EQ(text, "B 1;A3");
}

// A table with an empty label: an empty item of a typed list still names no device.
TEST(AddressLabels, AnEmptyItemIsInvalidEvenWhenALabelIsEmpty) {
  TestEnv env;
  // With this entry a plain search for an empty item would find device 5, so the refusals below
  // must come from the item being empty.
  gAddressLabel[5] = QString();
  for (const char* text : {";7", ";", ";7;12"}) {
    int word = -1;
    EXPECT_FALSE(ParseLabelList(QString::fromUtf8(text), word)) << text;
    EXPECT_EQ(word, 0) << text;
  }
  int word = -1;
  EXPECT_TRUE(ParseLabelList(QStringLiteral("7;"), word));  // the closing ";" stays fine
  EXPECT_EQ(word, 7);
}

}  // namespace
