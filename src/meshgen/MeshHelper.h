#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "app/Settings.h"
#include "design/DesignGlobals.h"

// The mesh generator. Given the devices of a design as nodes (node 0 is the
// gateway, node i the i-th entry of the node arrays, never a device id), the
// walls and floors of the area, the links to keep and the limits, one
// MeshHelper::Build chooses a primary and a secondary parent for every node,
// numbers the network slots around the gateway, proposes a repeater position
// where no mesh exists, lays the nodes out as a chain when asked, and reports
// predicted attenuations. It reads only its input and the tables of
// meshgen/MeshGenGlobals.h; no window, no database, no radio.
//
// One object per build: make it (on the heap, it holds fixed tables of the
// model's sizes), call Build once, read the output, delete it. The object keeps
// nothing between builds. Every cost, distance and limit is an int in
// area-picture pixels, truncated toward zero; kMeshNoLink stands for a link
// that is impossible.

constexpr int kMeshNoLink = 2147483647;
// A designed link whose father is this much or more is a secondary link of the
// father (value - kSecondaryFather).
constexpr int kSecondaryFather = 10000;
// The secondary parent given to the node in slot 1, which takes none.
constexpr int kSlotOneMarker = 1000;
// Wall attenuation (dB) of an impassable wall, and of an entry that holds no wall.
constexpr double kWallImpassable = -1.0;
constexpr double kWallNone = -99.0;
// Length of the four in/out lists of a build.
constexpr int kMeshListSize = kMaxLinks;

// Result codes of MeshHelper::Build.
constexpr int kMeshDone = 0;           // a mesh without repeater, a measuring mode, or a chain
constexpr int kMeshNoTree = 1;         // no primary tree reaches every node
constexpr int kMeshNoRepeater = 3;     // a repeater is needed but cannot help or be placed
constexpr int kMeshBadParameters = 4;  // node count, a limit or the scale out of range
constexpr int kMeshRepeater = 5;       // a mesh exists with one repeater at the proposed position
constexpr int kMeshSlotsFailed = 6;    // the slot numbering failed in the second attempt
constexpr int kMeshChainFailed = 7;    // no chain could be laid out
// Result of MeshHelper::AssignSlots when the numbering is not valid.
constexpr int kSlotsInvalid = 2;

// What a build is given. Field names are those of the generator's arguments;
// arrays are indexed by node, wall, floor or link entry.
struct MeshBuildInput {
  int maxCostPx = 0;           // pixels: cap of gateway, secondary and chain links
  int maxPrimaryLength = 0;    // metres
  int maxSecondaryLength = 0;  // metres
  int coefficient = 20;        // distance power-loss coefficient; below 20 counts as 20
  double metresPerPixel = 0.0;
  int nodeCount = 0;  // N, 1 to kMaxDevices
  // Positions relative to the reference point of the node's floor; z is the
  // height above the lowest floor.
  int nodeX[kMaxDevices];
  int nodeY[kMaxDevices];
  int nodeZ[kMaxDevices];
  int nodeFloor[kMaxDevices];
  bool nodeLowMounted[kMaxDevices];     // not ceiling-mounted (MCP, DKM, I/O modules)
  bool nodePreferGateway[kMaxDevices];  // offered to the gateway first, put into slot 1
  int wallX1[kMaxWalls];
  int wallY1[kMaxWalls];
  int wallX2[kMaxWalls];
  int wallY2[kMaxWalls];
  double wallAttenuation[kMaxWalls];  // dB; kWallImpassable; kWallNone = no wall
  int wallFloor[kMaxWalls];
  int floorCount = 0;                   // 0 = a single-level plan
  double floorAttenuation[kMaxFloors];  // dB of the boundary between floor k and k + 1
  double floorHeight[kMaxFloors];       // pixels
  // Links of the design to keep, as node indexes; a secondary link's father is
  // stored + kSecondaryFather; -1 = no link.
  int linkFather[kMaxLinks];
  int linkChild[kMaxLinks];
  int iteration = 0;     // the tool's pass number; 0 = no slot permutation
  int maxChildren = 0;   // child limit of the second tree attempt
  int chainVariant = 0;  // 0 farthest insertion, 1 nearest neighbour, 2 = 1 without the limits
  bool chainMode = false;
  bool evaluateLinks = false;
  bool gatewayFour = false;  // at most 4 gateway children chosen by the tree search
  bool remoteIndicator[kMaxDevices];
  bool costsToLast = false;
  // The settings the generator reads, taken when the input is made: the
  // maximum attenuation in dB (MAXATTES) and the pass scale of the slot
  // permutations (MAX2SLP).
  int maxAttes = cfgMAXATTES;
  int max2Slp = cfgMAX2SLP;
  // Seed of the random slot permutations; every build re-seeds its generator,
  // from this value when set, else from the clock.
  std::optional<std::uint32_t> randomSeed;

  // Every array at its "nothing there" value (positions -1, no walls, no links).
  MeshBuildInput();
};

// The lists are read and written by a build. In the measuring modes they say
// what to measure (see Build); after a generation or a chain, entry i (1 to
// N - 1) holds node i in primChild and secChild and its parents in primParent
// and secParent (-1 none, kSlotOneMarker for the node in slot 1).
struct MeshBuildOutput {
  int primChild[kMeshListSize];
  int primParent[kMeshListSize];
  double primAtt[kMeshListSize];  // dB
  int secChild[kMeshListSize];
  int secParent[kMeshListSize];
  double secAtt[kMeshListSize];
  int outRepeaterX = -1;  // pixels, relative to the repeater floor's reference point
  int outRepeaterY = -1;
  int outRepeaterFloor = -1;

  MeshBuildOutput() { clear(); }
  // Lists -1, attenuations -1.0, no repeater.
  void clear();
};

// One node: a record of the node table (record i = node i) or of the slot
// table (record s = the copy of the node record that holds slot s, taken when
// the slot was given).
struct MeshNode {
  int index = 0;  // node index
  int slot = -1;
  int x = 0;
  int y = 0;
  int z = 0;
  int primaryParent = -1;  // node index
  int parentSlot = -1;
  int secondaryParentSlot = -1;
  // Children counted against the limits (primary, designed and secondary
  // children), and the count without the secondary children that the
  // secondary search assigned.
  int childCount = 0;
  int savedChildCount = 0;
  int level = -1;  // 1 = child of the gateway; the gateway 100; below 1 = not in the tree
  int parentSlotSet = 0;
  int floor = 0;
  bool ceiling = false;
  bool remoteIndicator = false;
};

// A point of the cost model (pixels).
struct MeshPoint {
  int x = 0;
  int y = 0;
  int z = 0;
};

class MeshHelper {
 public:
  MeshHelper() = default;
  MeshHelper(const MeshHelper&) = delete;
  MeshHelper& operator=(const MeshHelper&) = delete;

  // The build. Measuring modes, tested first:
  // - costsToLast: primAtt[i] = attenuation from node i to node N - 1 for every
  //   i whose primChild[i] is not 0 and whose cost stays within maxCostPx;
  // - evaluateLinks: primAtt[k] = attenuation of the link primChild[k] -
  //   primParent[k] for k up to the first -1, the same for the sec lists.
  // Entries not computed keep the caller's values. Otherwise a chain
  // (chainMode) or a generation. A result code kMesh...; kMeshBadParameters
  // before any output is written.
  int Build(const MeshBuildInput& in, MeshBuildOutput& out);

  // Steps of Build that come before its modes: limits, walls, nodes and both
  // tables reset. kMeshBadParameters or kMeshDone. Tests call the operations
  // below after it.
  int Prepare(const MeshBuildInput& in);

  // --- link cost model ---
  // Euclidean distance, truncated; the squares summed in 64 bits.
  static int Distance(const MeshPoint& a, const MeshPoint& b);
  // 0.0 below 1.0, else log10(x).
  static double SafeLog10(double x);
  // Whether two segments cross; parallel and collinear never, touching ends do.
  static bool SegmentsCross(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // Whether the link A-B passes wall w (as prepared).
  bool CrossesWall(const MeshPoint& a, const MeshPoint& b, int w) const;
  // Cost of the link between nodes i and j, with the primary length limit and
  // the wall-loss cache; kMeshNoLink when impossible.
  int LinkCost(int i, int j);
  // The same between the nodes holding slots a and b (slot table copies), with
  // the secondary length limit.
  int SlotLinkCost(int a, int b);
  // Cost without length limit and without cache; db = the predicted
  // attenuation (at most 199.0; -1.0 for i equal to j).
  int LinkAttenuation(int i, int j, double& db);

  // --- primary tree and slot numbering ---
  // 0 = every node is in the tree; 1 = some node is not. Writes the primary
  // lists of the nodes below N (-1 for a node left out).
  int BuildPrimaryTree(int childLimit, int* primChild, int* primParent);
  // 0 or kSlotsInvalid.
  int AssignSlots(int* primChild, int* primParent);
  bool IsPairAllowed(int father, int child) const;
  void ExcludePair(int father, int child);
  // The slots of the level's nodes that are not remote indicators, in node order.
  std::vector<int> CollectLevelSlots(int level) const;
  bool PermuteLevelSlots(std::vector<int>& slots, int level);
  void ApplyLevelSlots(const std::vector<int>& slots, int level);

  // --- secondary parents and repeater suggestion ---
  // 0 = every slot of the levels up to `level` has a secondary parent; else
  // the lowest slot left without one.
  int AssignSecondaryParents(int level);
  // Where a repeater could give the first slot without secondary parent a
  // second path; x, y and z stay as given when every slot has one.
  void SuggestRepeater(int& x, int& y, int& z, int& floor) const;

  // --- chain topology ---
  bool BuildTour(std::vector<int>& tour);
  int FarthestOutside() const;
  void InsertIntoTour(int k);
  int TourLinkCost(int a, int b);
  int TourAttenuationCost(int a, int b);

  // --- what the operations work on ---
  MeshNode& node(int i) { return m_nodes[i]; }
  MeshNode& slotRecord(int s) { return m_slots[s]; }
  int nodeCount() const { return m_nodeCount; }
  int maxLevel() const { return m_maxLevel; }
  int nodesOnLevel(int level) const { return m_nodesPerLevel[level]; }
  int firstNode() const { return m_firstNode; }
  int wallCount() const { return m_wallCount; }
  double wallAttenuation(int w) const { return m_wallAtt[w]; }
  int wallBottom(int w) const { return m_wallBottom[w]; }
  int wallTop(int w) const { return m_wallTop[w]; }
  int maxPrimaryPx() const { return m_maxPrimaryPx; }
  int maxSecondaryPx() const { return m_maxSecondaryPx; }
  // After a generation: whether its output is record A (attempt 1 or trial
  // 1) rather than record B (attempt 2 or trial 2), and the repeater
  // suggestions of the two attempts (made: the attempt failed a level).
  bool recordASelected() const { return m_recordA; }
  const MeshPoint& suggestion(int attempt) const { return m_suggestion[attempt]; }
  bool suggestionMade(int attempt) const { return m_suggestionMade[attempt]; }
  // The node holding slot s (a search of the node table); -1 when none.
  int NodeHoldingSlot(int s) const;
  // Both tables back to their state before an attempt.
  void ResetNodes();
  void ResetSlots();

 private:
  struct Record {
    int primary[kMaxDevices];
    int secondary[kMaxDevices];
  };
  enum class Stage { Tree, Slots, Secondary, Complete };

  int PairCost(const MeshNode& a, const MeshNode& b, int distanceLimit, int* cache, double* db);
  int WallLoss(const MeshNode& a, const MeshNode& b, double& exact, int& whole) const;
  void PrepareWalls(const MeshBuildInput& in);
  static int CostFromLoss(double pathLoss, double metresPerPixel);

  int Generate(MeshBuildOutput& out);
  Stage Attempt(int childLimit, Record& r, MeshBuildOutput& out, int& failedSlot);
  bool SecondaryLevels(int& failedSlot);
  void TakePrimaries(Record& r) const;
  void TakeSecondaries(Record& r) const;
  void AssembleOutput(MeshBuildOutput& out, int nodeCount0, bool generation, const Record& r);

  int QuadrantWinner(int quadrant, const bool* candidate) const;
  int FirstNodeOfLevel(int level, int childBound) const;
  void GiveSlot(int node);
  void SweepLevel(int level, int firstNode, bool* visited, bool toGateway);
  void PermuteLevel(int level);
  int NumberLeftovers(bool sameLevelRule);
  void SecondaryPass(const std::vector<int>& order, int level, bool exclude);
  int FailedSlot(int total) const;

  int ChainTopology();
  bool RankWalk(const Record& r, long long* rank);

  // Nodes and slots.
  MeshNode m_nodes[kMaxDevices];
  MeshNode m_slots[kMaxDevices];
  int m_nodeX[kMaxDevices] = {};
  int m_nodeY[kMaxDevices] = {};
  int m_nodeZ[kMaxDevices] = {};
  int m_nodeFloor[kMaxDevices] = {};
  bool m_lowMounted[kMaxDevices] = {};
  bool m_preferGateway[kMaxDevices] = {};
  bool m_remoteIndicator[kMaxDevices] = {};
  int m_nodeCount = 0;
  int m_root = 0;

  // Walls and floors, as prepared.
  int m_wallX1[kMaxWalls] = {};
  int m_wallY1[kMaxWalls] = {};
  int m_wallX2[kMaxWalls] = {};
  int m_wallY2[kMaxWalls] = {};
  int m_wallBottom[kMaxWalls] = {};
  int m_wallTop[kMaxWalls] = {};
  double m_wallAtt[kMaxWalls] = {};
  int m_wallFloor[kMaxWalls] = {};
  int m_wallCount = 0;
  double m_floorAtt[kMaxFloors] = {};
  int m_floorCount = 0;

  // Designed links.
  int m_linkFather[kMaxLinks] = {};
  int m_linkChild[kMaxLinks] = {};
  int m_linkCount = 0;

  // Scale and limits.
  double m_metresPerPixel = 1.0;
  int m_coefficient = 20;
  int m_maxCost = 0;
  int m_maxPrimaryPx = 0;
  int m_maxSecondaryPx = 0;

  // Tree search and numbering.
  int m_slotCounter = 0;
  int m_maxLevel = 0;
  int m_nodesPerLevel[kMaxDevices + 1] = {};
  int m_firstNode = -1;
  bool m_hasSecondary[kMaxDevices] = {};
  bool m_gatewayFour = false;
  int m_passNumber = 0;
  int m_max2Slp = 96;
  int m_maxChildren = 0;
  long long m_cacheFills = 0;
  bool m_recordA = false;
  MeshPoint m_suggestion[2];
  bool m_suggestionMade[2] = {};  // entries of the wall-loss cache this object filled
  std::mt19937 m_random;

  // Chain topology.
  int m_chainVariant = 0;
  std::vector<int> m_chain;
  int m_tourSuccessor[kMaxDevices] = {};
  int m_tourDistance[kMaxDevices] = {};
  int m_tourStart = 0;
  long long m_tourLength = 0;
  int m_tourStep = 0;
  Record m_chainRecord = {};
};
