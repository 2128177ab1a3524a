#pragma once
#include <QString>

#include <stdexcept>
#include <vector>

#include "design/DesignGlobals.h"

// Pieces of the mesh validation shared by its steps and the model builders;
// they read the validation model of DesignGlobals.h.

// A mesh the model builders cannot describe; the message is the translated
// reason the validation reports.
class EInvalidMesh : public std::runtime_error {
 public:
  explicit EInvalidMesh(const QString& message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  QString message() const { return m_message; }

 private:
  QString m_message;
};

// No link of that kind leads to the node.
constexpr int kNoParent = -3;

// The father of the node's last primary (or secondary) link, in link order.
int LastParent(int node, bool primary);
// The slot of a node (0 for the gateway, 255 for anything else).
int ValSlotOf(int node);

// The rank walk: orders the nodes by their greatest depth below the gateway
// and then by the moment they were last reached; a node whose primary parent
// ranks after its secondary parent makes the walk restart from the secondary
// parent (at most 125 times per node). The walk as a whole takes at most
// 2^24 steps, so a mesh whose paths explode ends as invalid, not as a hang.
// Links that close a loop (a link into the gateway among them) end it
// before it begins.
class RankWalk {
 public:
  static constexpr qint64 kStepBudget = 16777216;
  static constexpr int kRewalkLimit = 125;

  RankWalk();
  void RankNodes(int node, int depth);
  bool RankOrderOk(int node) const;

  qint64 rank(int node) const;
  int rewalks(int node) const { return m_rewalks[size_t(node)]; }
  bool budgetSpent() const { return m_steps >= kStepBudget; }
  // Whether the links close a loop (and the walk ranked nothing).
  bool loopFound() const { return m_loop; }
  // The steps taken, one per node reached (restarts included).
  qint64 steps() const { return m_steps; }

 private:
  bool HasLoop() const;

  std::vector<qint64> m_rank;
  std::vector<int> m_rewalks;
  std::vector<int> m_lastDepth;
  std::vector<int> m_primaryParent;
  std::vector<int> m_secondaryParent;
  // Children of each node (and, last, of the gateway) in link order.
  std::vector<std::vector<int>> m_primaryChildren;
  std::vector<std::vector<int>> m_secondaryChildren;
  qint64 m_steps = 0;
  bool m_loop = false;
  qint64 m_order = 1;
};
