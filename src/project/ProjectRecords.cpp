/*
 * Turns the text of a grid cell into a record id, with kNoId standing for empty or unparsable
 * text.
 */
#include "project/ProjectRecords.h"

#include "platform/Numbers.h"

int gridId(const QString& cell) {
  int id = kNoId;
  if (cell.isEmpty() || !StrToIntChecked(cell, &id)) return kNoId;
  return id;
}
