// One device's diagnostic registers turned into the result arrays the floor
// plan and the report show, against small designs with saved meshes in a
// real project file.
#include <functional>
#include <limits>

#include "app/Settings.h"
#include "support/DesignTestSupport.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapGlobals.h"
#include "diagnostics/frmHelperDiagResults.h"

namespace {

// What one device reports, in the groups the network table keeps.
struct Report {
  int regs[19];
  int gatewayBlock[46];
  int reg64[17];
  int reg36[4] = {1, 2, 3, 4};
  int regs30[6];
};

// A saved mesh row of a node; absent entries are stored as 255.
struct Saved {
  int slot;
  int nrParent;
  int parents[2];
  int parentDegrees[2];
  int nrChild;
  int children[4];
  int childDegree;
  int descendants[8];
};

// Quality bytes: class in bits 7-6, raw level / 4 in bits 5-0.
constexpr int quality(int qualityClass, int raw) { return (qualityClass << 6) | (raw / 4); }

class DiagResults : public DesignTest {
 protected:
  // The gateway G with A (repeater, slot 1) under it; B (photo, slot 2)
  // under A with G as its backup; R (R. Indicator, slot 3) under A; D (MCP)
  // under G without a saved row. Power indexes: G 30, A 20, B 11, R 7, D 5.
  void SetUp() override {
    DesignTest::SetUp();
    named("A", kTypeRepeater, 2);
    named("B", kTypePhoto, 3);
    named("R", kTypeIndicator, 5);
    named("D", kTypeMcp, 9);
    addLinks("G>A:0,A>B:0,G>B:1,A>R:0,G>D:0");
    setPower("G", 30);
    setPower("A", 20);
    setPower("B", 11);
    setPower("R", 7);
    setPower("D", 5);
    save("A", {1, 1, {0, 255}, {0x40, 255}, 2, {2, 3, 255, 255}, 0x11,
               {0x81, 0x02, 0x83, 0x04, 5, 6, 7, 8}});
    save("B", {2, 2, {1, 0}, {0x41, 0x42}, 0, {255, 255, 255, 255}, 0x12,
               {255, 255, 255, 255, 255, 255, 255, 255}});
    save("R", {3, 1, {1, 255}, {0x43, 255}, 0, {255, 255, 255, 255}, 0x13,
               {0x85, 0x06, 0x87, 0x08, 9, 10, 11, 12}});
    gProjectDb->execSql("INSERT INTO cfg_gateway_saved (id_device, id_cfg, nr_child, nodes_on_net, "
                        "slot_child_1, slot_child_2, slot_child_3) VALUES (?, ?, 2, 3, 1, 2, 255)",
                        {gateway(), cfg()});
    reload();
    std::fill(std::begin(gDiagLinkRssi), std::end(gDiagLinkRssi), -2);
    std::fill(std::begin(gDiagLinkQuality), std::end(gDiagLinkQuality), -1);
  }

  void setPower(const QString& name, int power) {
    gProjectDb->execSql("UPDATE devices SET power = ? WHERE id = ?", {power, id(name)});
  }
  void save(const QString& name, const Saved& s) {
    SqlParams p{cfg(), id(name), s.slot, s.nrParent, s.parents[0], s.parents[1],
                s.parentDegrees[0], s.parentDegrees[1], s.nrChild};
    for (int c : s.children) p.push_back(c);
    for (int d : s.descendants) p.push_back(d);
    p.push_back(s.childDegree);
    gProjectDb->execSql(
        "INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot, nr_parent, slot_parent_1, "
        "slot_parent_2, parent_deg_1, parent_deg_2, nr_child, slot_child_1, slot_child_2, "
        "slot_child_3, slot_child_4, descendant_1, descendant_2, descendant_3, descendant_4, "
        "descendant_5, descendant_6, descendant_7, descendant_8, child_deg) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        p);
    m_saved[name] = s;
  }

  // What a device reports when all is well: attached, good batteries, its
  // address and kind, and its saved mesh.
  Report goodReport(const QString& name) {
    Report r;
    std::fill(std::begin(r.regs), std::end(r.regs), 0);
    std::fill(std::begin(r.gatewayBlock), std::end(r.gatewayBlock), -1);
    r.regs[0] = 0x20;
    r.regs[1] = 50;
    for (int b = 8; b <= 11; ++b) r.regs[b] = 250;
    for (int q = 13; q <= 18; ++q) r.regs[q] = 255;
    const int i = index(name);
    const int type = gDevType[i];
    r.regs30[0] = gDevAddress[i] + (type == kTypeIndicator ? 160 : 0);
    r.regs30[1] = 0x31;
    r.regs30[2] = kTypeKindCode[type];
    r.regs30[3] = 0x33;
    r.regs30[4] = 0x34;
    r.regs30[5] = 0x35;
    const Saved s = m_saved.value(name);
    const int mesh[17] = {s.parents[0], s.parentDegrees[0], s.parents[1], s.parentDegrees[1],
                          s.children[0], s.children[1], s.children[2], s.children[3],
                          s.childDegree, s.descendants[0], s.descendants[1], s.descendants[2],
                          s.descendants[3], s.descendants[4], s.descendants[5],
                          s.descendants[6], s.descendants[7]};
    std::copy(std::begin(mesh), std::end(mesh), r.reg64);
    return r;
  }
  void apply(const QString& name, const Report& r, int cfgId = -2) {
    ApplyDeviceDiagnostic(cfgId == -2 ? cfg() : cfgId, index(name), r.regs,
                                   r.gatewayBlock, r.reg64, r.reg36, r.regs30);
  }
  static QList<int> deviceValues(int i) {
    return {gDiagCfgMismatch[i], gDiagStatusBit7[i], gDiagStatusWord[i], gDiagBattery[i],
            gDiagTamper[i],      gDiagReed[i],       gDiagReplyByte4[i]};
  }

  QMap<QString, Saved> m_saved;
};

TEST_F(DiagResults, NothingIsComparedWithoutASelectedConfiguration) {
  gDiagCfgMismatch[index("A")] = 7;
  Report r = goodReport("A");
  r.regs[15] = quality(3, 100);
  apply("A", r, kNoId);
  EXPECT_EQ(deviceValues(index("A")), QList<int>(7, -1));
  EXPECT_EQ(gDiagLinkRssi[linkIndex("A", "B")], -2);
  Report g = goodReport("G");
  g.gatewayBlock[0] = quality(3, 100);
  apply("G", g, kNoId);
  EXPECT_EQ(gDiagLinkRssi[linkIndex("G", "A")], -2);
}

TEST_F(DiagResults, AMatchingReportFillsTheDeviceValues) {
  apply("A", goodReport("A"));
  // mismatch, bit 7, status word, battery, tamper, reed, register 34
  EXPECT_EQ(deviceValues(index("A")), (QList<int>{0, 0, 50, 0, 0, 0, 0x34}));
  apply("R", goodReport("R"));
  EXPECT_EQ(gDiagCfgMismatch[index("R")], 0);
}

TEST_F(DiagResults, MismatchRules) {
  const struct {
    const char* what;
    const char* device;
    std::function<void(Report&)> change;
    int mismatch;
  } cases[] = {
      {"loop address", "B", [](Report& r) { r.regs30[0] += 1; }, 1},
      {"kind code", "B", [](Report& r) { r.regs30[2] = 0; }, 1},
      {"registers without expected values", "B",
       [](Report& r) {
         r.regs30[1] = r.regs30[3] = r.regs30[5] = 0;
         r.reg36[0] = 99;
       },
       0},
      {"parent slot", "B", [](Report& r) { r.reg64[0] = 4; }, 1},
      {"child degree", "A", [](Report& r) { r.reg64[8] = 0; }, 1},
      {"descendant 1, bit 7", "A", [](Report& r) { r.reg64[9] ^= 0x80; }, 1},
      {"descendant 8", "A", [](Report& r) { r.reg64[16] += 1; }, 1},
      // An R. Indicator: descendants 1-4 in their low 7 bits, 5-8 not at all.
      {"indicator descendant 1-4, bit 7 only", "R",
       [](Report& r) {
         for (int v = 9; v <= 12; ++v) r.reg64[v] ^= 0x80;
       },
       0},
      {"indicator descendant 2, low bits", "R", [](Report& r) { r.reg64[10] ^= 0x01; }, 1},
      {"indicator descendants 5-8", "R",
       [](Report& r) {
         for (int v = 13; v <= 16; ++v) r.reg64[v] = 0;
       },
       0},
      {"indicator address without its 160", "R", [](Report& r) { r.regs30[0] -= 160; }, 1},
  };
  for (const auto& c : cases) {
    Report r = goodReport(c.device);
    c.change(r);
    apply(c.device, r);
    EXPECT_EQ(gDiagCfgMismatch[index(c.device)], c.mismatch) << c.what;
  }
  // The design's slot against the saved one.
  gDevSlot[index("B")] = 6;
  apply("B", goodReport("B"));
  EXPECT_EQ(gDiagCfgMismatch[index("B")], 1);
}

TEST_F(DiagResults, StatusBitsAndBattery) {
  const struct {
    int reg1;
    int bit7, tamper, reed, battery;
  } bits[] = {
      {0x20, 0, 0, 0, 0},    {0x00, 0, 3, 0, 0},    {0xA0, 1, 0, 0, 0},
      {0x30, 0, 0, 3, 0},    {0x60, 0, 0, 0, 4},    {0xFF, 1, 0, 3, 4},
      {0x1F20, 0, 0, 0, 0},  // only the low byte counts
  };
  for (const auto& c : bits) {
    Report r = goodReport("B");
    r.regs[0] = c.reg1;
    apply("B", r);
    const int i = index("B");
    EXPECT_EQ(QList<int>({gDiagStatusBit7[i], gDiagTamper[i], gDiagReed[i], gDiagBattery[i]}),
              QList<int>({c.bit7, c.tamper, c.reed, c.battery}))
        << c.reg1;
  }

  cfgBATT0 = 200;
  const struct {
    const char* device;
    int reg;  // 9..12
    int level;
    int battery;
  } levels[] = {
      {"B", 9, 200, 4},  {"B", 9, 201, 0},  {"B", 10, 200, 4}, {"B", 11, 120, 4},
      {"B", 12, 200, 4}, {"R", 9, 10, 0},   {"R", 11, 10, 0},  {"R", 10, 200, 4},
      {"R", 12, 199, 4}, {"R", 12, 201, 0},
  };
  for (const auto& c : levels) {
    Report r = goodReport(c.device);
    r.regs[c.reg - 1] = c.level;
    apply(c.device, r);
    EXPECT_EQ(gDiagBattery[index(c.device)], c.battery) << c.device << ' ' << c.reg << ' ' << c.level;
  }
}

TEST_F(DiagResults, LinkLevelsFromBothEnds) {
  const int ab = linkIndex("A", "B");
  // A hears B (its child 1, register 16) at 120, B hears A (its parent 1,
  // register 14) at 160: the weaker level wins, whichever reports first.
  Report a = goodReport("A");
  a.regs[15] = quality(3, 120);
  Report b = goodReport("B");
  b.regs[13] = quality(3, 160);
  apply("A", a);
  EXPECT_EQ(gDiagLinkRssi[ab], 120);
  apply("B", b);
  EXPECT_EQ(gDiagLinkRssi[ab], 160);
  apply("A", a);
  EXPECT_EQ(gDiagLinkRssi[ab], 160);
  // A primary link keeps the lower quality level, with the power index of
  // the device that sent what was heard: level 3 with B's power (A heard B),
  // then level 2 with A's power (B heard A).
  EXPECT_EQ(gDiagLinkQuality[ab], 2 + 10000 * 20);

  // Unusable stays unusable.
  const int ar = linkIndex("A", "R");
  gDiagLinkRssi[ar] = -2;
  gDiagLinkQuality[ar] = -1;
  Report r = goodReport("R");
  r.regs[13] = 255;
  apply("R", r);
  EXPECT_EQ(gDiagLinkRssi[ar], -1);
  a.regs[16] = quality(3, 40);
  apply("A", a);
  EXPECT_EQ(gDiagLinkRssi[ar], -1);
  // R heard A (power 20) as class 0; A's level 3 for R is not lower.
  EXPECT_EQ(gDiagLinkQuality[ar], 0 + 10000 * 20);
}

TEST_F(DiagResults, ASecondaryLinkKeepsTheHigherLevel) {
  const int gb = linkIndex("G", "B");
  Report b = goodReport("B");
  b.regs[14] = quality(3, 160);  // parent 2 (the gateway): level 2
  apply("B", b);
  EXPECT_EQ(gDiagLinkQuality[gb], 2 + 10000 * 30);
  b.regs[14] = quality(3, 100);  // level 3, higher: it wins
  apply("B", b);
  EXPECT_EQ(gDiagLinkQuality[gb], 3 + 10000 * 30);
  EXPECT_EQ(gDiagLinkRssi[gb], 160);  // the level still keeps the weaker
  b.regs[14] = quality(2, 100);  // capped at level 2: lower, kept out
  apply("B", b);
  EXPECT_EQ(gDiagLinkQuality[gb], 3 + 10000 * 30);
}

TEST_F(DiagResults, TheGatewaySetsItsChildLinks) {
  Report g = goodReport("G");
  g.gatewayBlock[0] = quality(3, 80);  // child 1: A
  g.gatewayBlock[1] = 255;             // child 2: B, unusable
  gDiagLinkQuality[linkIndex("G", "A")] = 3 + 10000 * 20;
  gDiagLinkRssi[linkIndex("G", "B")] = -2;
  const QList<int> before = deviceValues(0);
  apply("G", g);
  EXPECT_EQ(gDiagLinkRssi[linkIndex("G", "A")], 80);
  EXPECT_EQ(gDiagLinkQuality[linkIndex("G", "A")], -1);
  EXPECT_EQ(gDiagLinkRssi[linkIndex("G", "B")], -2);
  EXPECT_EQ(gDiagLinkQuality[linkIndex("G", "B")], -1);
  EXPECT_EQ(gDiagLinkRssi[linkIndex("G", "D")], -2);  // not a saved child
  EXPECT_EQ(deviceValues(0), before);  // the gateway's own values stay
}

TEST_F(DiagResults, ADeviceWithoutASavedRowIsComparedWithNothing) {
  gDiagLinkRssi[linkIndex("G", "D")] = -2;
  Report d = goodReport("D");
  d.regs[0] = 0x00;
  d.regs[13] = quality(3, 100);
  apply("D", d);
  const int i = index("D");
  EXPECT_EQ(gDiagCfgMismatch[i], -1);
  EXPECT_EQ(gDiagTamper[i], 3);
  EXPECT_EQ(gDiagStatusWord[i], 50);
  EXPECT_EQ(gDiagLinkRssi[linkIndex("G", "D")], -2);
  EXPECT_EQ(gDiagLinkQuality[linkIndex("G", "D")], -1);
}

}  // namespace

// A project may hold any power index: the link's value carries one past the
// power table (read back as the default level) or -1, never an overflowed
// product.
TEST_F(DiagResults, PowerIndexesAtTheIntegerLimitsStayOffThePowerTable) {
  const int ab = linkIndex("A", "B");
  const struct {
    int stored;
    int carried;
  } cases[] = {{kPowerLevels - 1, kPowerLevels - 1},
               {std::numeric_limits<int>::max(), kPowerLevels},
               {std::numeric_limits<int>::min(), -1}};
  for (const auto& c : cases) {
    setPower("B", c.stored);
    reload();
    gDiagLinkRssi[ab] = -2;
    gDiagLinkQuality[ab] = -1;
    Report a = goodReport("A");
    a.regs[15] = quality(3, 120);  // A heard B, level 3, with B's power
    apply("A", a);
    EXPECT_EQ(gDiagLinkQuality[ab], 3 + 10000 * c.carried) << c.stored;
  }
}
