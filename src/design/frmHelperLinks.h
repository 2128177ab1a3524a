#pragma once

// --- link edits and hierarchy rules (design/frmHelperLinks.cpp) ---
// The link the user draws, after the hierarchy rules (attenuation in dB).
void AddLink(int cfgId, int fatherId, int childId, int type, double attenuation);
// The mesh generator's links: no rule, no reload (type -1: reload only).
void InsertLink(int cfgId, int fatherId, int childId, int type, double attenuation);
void SetLinkAttenuation(int cfgId, int fatherId, int childId, double attenuation);
// Both ids 0: every link of the configuration; fatherId negative: none.
void DeleteLinks(int cfgId, int fatherId, int childId, bool reload, bool clearIndicatorMasters);
// Every link but those of the R. Indicators.
void DeleteLinksExceptType(int cfgId);
// Flags (50 entries, cleared by the caller) every device reachable from
// the device at `position` along the design's links.
void MarkDesignDescendants(int position, bool flags[]);
