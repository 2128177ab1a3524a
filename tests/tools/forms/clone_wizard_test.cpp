// The clone-device wizard offscreen, with devices A and B on the simulated
// bench: the steps, the type list, device A's read, device B's check, write
// and read-back, the failures that keep a step, and closing.
#include <QComboBox>

#include "design/DeviceTypes.h"
#include "sim/SimBench.h"
#include "tools/CloneMerge.h"
#include "tools/forms/ToolWizardTestSupport.h"
#include "tools/forms/dlgClonewizardU.h"

using sim::SimBench;

namespace {

constexpr int kBrand = 7;

// A device of the type with segments B and C filled from `seed`, reporting
// `kind` and `brand`.
sim::SimDevice device(int type, int kind, int brand, int seed) {
  sim::SimDevice d;
  d.type = type;
  for (int bank = 0; bank < 4; ++bank)
    for (int i = 0; i < 128; ++i) d.banks[bank][i] = static_cast<unsigned char>(seed + 3 * i + bank);
  d.banks[2][CloneMerge::kKindByte] = static_cast<unsigned char>(kind);
  d.banks[2][CloneMerge::kBrandByte] = static_cast<unsigned char>(brand);
  return d;
}

QList<int> values(const QByteArray& bytes) {
  QList<int> out;
  for (char c : bytes) out << quint8(c);
  return out;
}

// The bank write of a device at loop address 0 with the default identity:
// kind byte, then bank B (60h) or C (A0h) and the first register.
QByteArray writeFrame(int kind, const char* bankAndFirst) {
  return QByteArray("SEND 00 00 00 11 22 33 20 28 1") + QByteArray::number(kind) +
         " 00 00 00 03 " + bankAndFirst;
}

class CloneWizard : public ToolWizardTest {
 protected:
  void SetUp() override {
    ToolWizardTest::SetUp();
    cfgDELBWRE = 20;
    const int palette[] = {kTypePhoto, kTypePtir, kTypeIoSupervised, kTypeIoUnsupervised,
                           kTypeSounder, kTypeSounderStrobe};
    gOfferedTypeCount = 6;
    for (int k = 0; k < 6; ++k) gOfferedTypes[k] = palette[k];
  }

  // Chooses the type and runs Next up to the given step, powering A for
  // step 5 and B for step 10 as the steps tell the engineer.
  void walkTo(TdlgCloneWizard& w, int step) {
    while (w.step() < step) {
      if (w.step() == kCloneReadStep) bench.power(SimBench::A);
      if (w.step() == 6) bench.power(SimBench::None);
      if (w.step() == kCloneWriteStep) bench.power(SimBench::B);
      const int before = w.step();
      w.btnNext->click();
      if (w.step() == before) return;
    }
  }
  void choose(TdlgCloneWizard& w, int type) {
    w.cboOtherTypes->setCurrentIndex(w.cboOtherTypes->findData(type));
  }
  QList<QByteArray> writes() const {
    QList<QByteArray> out;
    for (const QByteArray& t : dongle.commandTexts())
      if (t.startsWith("SEND ") && t.mid(41, 2) == "03") out << t;
    return out;
  }
  // What B must hold after the clone, from both devices' segments before it.
  static void merged(const sim::SimDevice& a, const sim::SimDevice& b, QList<int>& newB,
                     QList<int>& newC) {
    int aB[128], aC[128], bB[128], bC[128], nB[128], nC[128];
    for (int i = 0; i < 128; ++i) {
      aB[i] = a.banks[1][i];
      aC[i] = a.banks[2][i];
      bB[i] = b.banks[1][i];
      bC[i] = b.banks[2][i];
    }
    CloneMerge::MergeSegments(aB, aC, bB, bC, nB, nC);
    newB = QList<int>(nB, nB + 128);
    newC = QList<int>(nC, nC + 128);
  }

  SimBench bench{dongle};
};

TEST_F(CloneWizard, WalksTheFourteenStepsAndBHoldsTheMerge) {
  const sim::SimDevice a = device(kTypePhoto, 84, kBrand, 10);
  const sim::SimDevice b = device(kTypePhoto, 84, kBrand, 101);
  bench.place(a, b);
  TdlgCloneWizard w;
  EXPECT_EQ(w.windowTitle(), "Clone mesh device");
  QStringList types;
  for (int i = 0; i < w.cboOtherTypes->count(); ++i) types << w.cboOtherTypes->itemText(i);
  EXPECT_EQ(types, (QStringList{"Photo", "PTIR", "I/O Mod. Sup.", "I/O Mod. Uns.", "Sounder",
                                "Sounder-str"}));
  EXPECT_EQ(w.cboOtherTypes->currentIndex(), 0);

  const char* pictures[] = {"img5", "img2", "img3", "img4", "img5", "img2", "img2",
                            "img3", "img4", "img5", "img2", "img7b", "img9", "img5"};
  for (int step = 1; step <= kCloneStepCount; ++step) {
    ASSERT_EQ(w.step(), step);
    EXPECT_EQ(w.lblStep->text(), QStringLiteral("Step %1 of 14").arg(step));
    EXPECT_EQ(w.memNotes->toPlainText(), plain(CloneStepInstruction(step)));
    EXPECT_FALSE(shownPicture(w).isNull()) << step;
    EXPECT_EQ(shownPicture(w), picture(w, pictures[step - 1])) << step;
    EXPECT_EQ(w.cboOtherTypes->isEnabled(), step == 1) << step;
    EXPECT_EQ(w.btnNext->isHidden(), step == kCloneStepCount) << step;
    if (step < kCloneStepCount) walkTo(w, step + 1);
  }
  EXPECT_EQ(w.memNotes->toPlainText(), "The procedure is complete.\n\nDevice (B) is ready to be mounted.");
  EXPECT_TRUE(ui.messages().isEmpty()) << qPrintable(ui.texts().join('|'));

  // A was read without wake-ups on the identity of an un-commissioned device.
  const QList<QByteArray> sent = dongle.commandTexts();
  ASSERT_GE(sent.size(), 6);
  EXPECT_EQ(sent.at(0), "SEND 00 00 00 11 22 33 20 08 10 00 00 00 02 70 00");
  EXPECT_EQ(sent.at(3), "SEND 00 00 00 11 22 33 20 08 10 00 00 00 02 B0 00");
  EXPECT_EQ(writes().size(), 8);

  QList<int> newB, newC;
  merged(a, b, newB, newC);
  EXPECT_EQ(values(bench.bank(SimBench::B, 1)), newB);
  EXPECT_EQ(values(bench.bank(SimBench::B, 2)), newC);
  // A is untouched; B's segment B bytes 44 to 65 read FFh, C bytes 0 to 11 are B's own.
  EXPECT_EQ(bench.bank(SimBench::A, 1), QByteArray(reinterpret_cast<const char*>(a.banks[1]), 128));
  EXPECT_EQ(bench.bank(SimBench::B, 1).mid(44, 22), QByteArray(22, char(0xFF)));
  EXPECT_EQ(bench.bank(SimBench::B, 2).left(12),
            QByteArray(reinterpret_cast<const char*>(b.banks[2]), 12));
  EXPECT_TRUE(w.FormCloseQuery());
}

struct PairCase {
  const char* name;
  int aType, aKind, bType, bKind;
  int kindAfter, toneAfterFromA;
};

class ClonePairs : public CloneWizard, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ClonePairs, BTakesWhatTheMergeGivesIt) {
  const PairCase& c = GetParam();
  const sim::SimDevice a = device(c.aType, c.aKind, kBrand, 20);
  const sim::SimDevice b = device(c.bType, c.bKind, kBrand, 200);
  bench.place(a, b);
  TdlgCloneWizard w;
  choose(w, c.aType);
  walkTo(w, 11);
  ASSERT_EQ(w.step(), 11) << qPrintable(ui.texts().join('|'));
  const QByteArray bC = bench.bank(SimBench::B, 2);
  EXPECT_EQ(quint8(bC.at(2)), c.kindAfter);
  const unsigned char* toneFrom = c.toneAfterFromA ? a.banks[2] : b.banks[2];
  EXPECT_EQ(quint8(bC.at(91)), toneFrom[91]);
  EXPECT_EQ(quint8(bC.at(93)), toneFrom[93]);
  QList<int> newB, newC;
  merged(a, b, newB, newC);
  EXPECT_EQ(values(bC), newC);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClonePairs,
    ::testing::Values(PairCase{"SupervisedModuleIntoUnsupervised", kTypeIoSupervised, 228,
                               kTypeIoUnsupervised, 227, 228, false},
                      PairCase{"Sounder", kTypeSounder, 214, kTypeSounder, 214, 214, true},
                      PairCase{"SounderStrobe", kTypeSounderStrobe, 215, kTypeSounderStrobe, 215,
                               215, false}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

TEST_F(CloneWizard, AWrongTypeOrNoAnswerKeepsStepFive) {
  bench.place(device(kTypePhoto, 84, kBrand, 10), device(kTypePhoto, 84, kBrand, 101));
  TdlgCloneWizard w;
  choose(w, kTypePtir);  // Photo chosen wrongly as PTIR: the same radio kind
  walkTo(w, 5);
  w.btnNext->click();  // nobody powered
  EXPECT_EQ(w.step(), 5);
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: NO ANSWER"});
  bench.power(SimBench::A);
  w.btnNext->click();
  EXPECT_EQ(w.step(), 5);
  EXPECT_EQ(ui.texts().last(), "Operation failed: Device wrong type!");
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_TRUE(w.btnOk->isEnabled());
  EXPECT_FALSE(w.cboOtherTypes->isEnabled());
  // The engineer fits the right device (a PTIR): Next reads it again.
  bench.setByte(SimBench::A, 2, CloneMerge::kKindByte, 96);
  w.btnNext->click();
  EXPECT_EQ(w.step(), 6);
  EXPECT_EQ(ui.messages().size(), 2);
}

TEST_F(CloneWizard, ABrandMismatchWritesNothingAndStepTenRetries) {
  const sim::SimDevice b = device(kTypePhoto, 84, kBrand + 1, 101);
  bench.place(device(kTypePhoto, 84, kBrand, 10), b);
  TdlgCloneWizard w;
  walkTo(w, 10);
  ASSERT_EQ(w.step(), 10);
  bench.power(SimBench::B);
  w.btnNext->click();
  EXPECT_EQ(w.step(), 10);
  EXPECT_EQ(ui.texts(), QStringList{"Devices have different OEM code or are not the same type."});
  EXPECT_TRUE(writes().isEmpty());
  EXPECT_EQ(bench.bank(SimBench::B, 1), QByteArray(reinterpret_cast<const char*>(b.banks[1]), 128));
  EXPECT_EQ(bench.bank(SimBench::B, 2), QByteArray(reinterpret_cast<const char*>(b.banks[2]), 128));
  // Another device B of the right brand: the retry reads B only, A is kept.
  bench.setByte(SimBench::B, 2, CloneMerge::kBrandByte, kBrand);
  dongle.clearLog();
  w.btnNext->click();
  EXPECT_EQ(w.step(), 11);
  EXPECT_EQ(writes().size(), 8);
  // B read, two wake-ups and the writes, B read back: A is not read again.
  EXPECT_EQ(dongle.commandTexts().size(), 6 + 2 + 8 + 6);
}

TEST_F(CloneWizard, AFailedWriteShowsOnlyItsOwnError) {
  bench.place(device(kTypeMcp, 195, kBrand, 10), device(kTypeMcp, 195, kBrand, 101));
  gOfferedTypes[0] = kTypeMcp;
  TdlgCloneWizard w;
  walkTo(w, 10);
  ASSERT_EQ(w.step(), 10);
  // The link sends a failed line again before it gives up.
  dongle.scriptReply(writeFrame(1, "60 20"), sim::SimDongle::error("NO ANSWER"), 3);
  bench.power(SimBench::B);
  w.btnNext->click();
  EXPECT_EQ(w.step(), 10);
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: NO ANSWER"});
  EXPECT_TRUE(w.btnOk->isEnabled());
  w.btnNext->click();
  EXPECT_EQ(w.step(), 11);
}

TEST_F(CloneWizard, AReadBackThatDiffersKeepsStepTen) {
  const sim::SimDevice a = device(kTypePhoto, 84, kBrand, 10);
  bench.place(a, device(kTypePhoto, 84, kBrand, 101));
  TdlgCloneWizard w;
  walkTo(w, 10);
  ASSERT_EQ(w.step(), 10);
  // B acknowledges its first block of segment B but keeps its own bytes.
  dongle.scriptReply(writeFrame(0, "60 00"),
                     sim::SimNetwork::replyText(0x50, {0x00, 0x00, 0x10, 0x00, 0x83, 0x90}));
  bench.power(SimBench::B);
  w.btnNext->click();
  EXPECT_EQ(w.step(), 10);
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: Wrong data received"});
  EXPECT_NE(bench.bank(SimBench::B, 1).left(32),
            QByteArray(reinterpret_cast<const char*>(a.banks[1]), 32));
  w.btnNext->click();
  EXPECT_EQ(w.step(), 11);
  EXPECT_EQ(bench.bank(SimBench::B, 1).left(44),
            QByteArray(reinterpret_cast<const char*>(a.banks[1]), 44));
}

TEST_F(CloneWizard, ClosingIsRefusedWhileADeviceIsRead) {
  bench.place(device(kTypePhoto, 84, kBrand, 10), device(kTypePhoto, 84, kBrand, 101));
  TdlgCloneWizard w;
  w.show();
  walkTo(w, 5);
  bench.power(SimBench::A);
  expectCloseRefusedDuringNext(w, dongle, 90);
  EXPECT_EQ(w.step(), 6);
  w.btnOk->click();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(CloneWizard, OneStepOnScreen) {
  bench.place(device(kTypePhoto, 84, kBrand, 10), device(kTypePhoto, 84, kBrand, 101));
  TdlgCloneWizard w;
  expectNoOverlap(w);
  // With QV_SHOT_DIR set: one picture of each step.
  for (int step = 1; step <= kCloneStepCount && w.step() == step; ++step) {
    shot(w, QStringLiteral("clone_wizard_step%1").arg(step, 2, 10, QLatin1Char('0')));
    walkTo(w, step + 1);
  }
  EXPECT_EQ(w.step(), kCloneStepCount);
}

}  // namespace
