#pragma once

// --- mesh queries and model builders (design/frmHelperMeshQueries.cpp) ---
// On the validation model (DesignGlobals.h): node n is design device n + 1.
int NodeBySlot(int slot);  // -1 none
void BuildGatewayModel();
// Raises EInvalidMesh (design/MeshValidation.h) with the translated reason.
void BuildNodeModel(int node);
// An R. Indicator's parents and masters in slot terms into words[1..4]
// (set to 255 by the caller), +128 for a device that is not a sensor.
bool IndicatorParents(int node, int words[5], bool withKinds);
// An R. Indicator's primary and secondary parent and its two masters as
// slots of the design into entries[0..3]; entries without one are kept.
void GetParents(int position, int entries[4]);
// The display order of the design's links: by father, primary first, by child.
void SortLinks(int order[], int count);
// Adds 1 to counts[child] for every path from `node` (-1 the gateway)
// over the validation model's links (a count stops at the largest int);
// loopFlag, and counts left as they were, when a path runs past 128 (a
// link adds its place among its father's links) or round a loop.
void MarkDescendants(int node, int counts[], bool& loopFlag, int counter);
