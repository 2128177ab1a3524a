#pragma once
#include <QString>

#include "meshgen/MeshHelper.h"

struct MeshToolInput;
class MeshSearch;
class MeshToolView;

// The end of a generation: the solution to use (the mesh found, a chain, a
// repeater suggestion or the best partial solution), its links written into
// the configuration whose links the search removed, and the message that
// names the devices left without parents.
class MeshResultWriter {
 public:
  MeshResultWriter(int cfgId, const MeshToolInput& input, const MeshSearch& search,
                   MeshToolView& view);

  bool maintainPrimary = false;

  // Chooses the solution; false when the user did not accept a chain that
  // leaves the existing primary links out (the run is then undone).
  bool choose();
  // Writes the links of the chosen solution (nothing for result 4) and
  // reloads the design; in administrator mode the generator's slots go onto
  // their devices.
  void writeLinks();
  // The message of the result; a repeater suggestion is marked on the map.
  void report();

  int result() const { return m_result; }
  const MeshBuildOutput& lists() const { return m_lists; }

 private:
  void keptLinksOnly();
  QString entry(int node) const;
  QString devicesPart(const QString& list) const;
  int designIndex(int node) const;

  int m_cfgId;
  const MeshToolInput& m_input;
  const MeshSearch& m_search;
  MeshToolView& m_view;
  MeshBuildOutput m_lists;
  int m_result = kMeshBadParameters;
  bool m_noPartial = false;
  QString m_primaryList;
  QString m_secondaryList;
  int m_secondaryCount = 0;
};
