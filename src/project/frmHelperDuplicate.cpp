// The duplicate of a configuration: a new, unlocked configuration without
// sync word in the same or another area, with the design (devices, links
// moved onto the copied devices, walls, floors, metric reference) and the
// pictures of the source, named "Copy (n) of <name>".
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "platform/Numbers.h"
#include "platform/SQLiteTable3.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectNames.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperProject.h"

// Finds the next free copy number for a name within an area. With prefix "Copy (" and infix ") of
// ", the source "Copy (1) of Plan" is reduced to "Plan"; if the area has copies 1 and 3 of "Plan",
// the result is "Copy (4) of Plan". Gaps are not filled, and without earlier copies the number is
// 1.
QString copyName(const QString& source, const QStringList& areaNames, const QString& prefix,
                 const QString& infix) {
  QString base = source;
  if (base.startsWith(prefix)) {
    const int at = base.indexOf(infix);
    // Takes off one copy label, so that a copy of a copy counts on instead of nesting labels. A
    // name with nothing after the label is kept whole, as the base would otherwise be empty.
    if (at >= 0 && at + infix.size() < base.size()) base = base.mid(at + infix.size());
  }
  const QString ending = infix + base;
  int highest = 0;
  for (const QString& name : areaNames) {
    if (!name.startsWith(prefix)) continue;
    const int at = name.indexOf(ending);
    // The ending must close the name exactly and start after the prefix: for base "Plan", "Copy
    // (4) of Plan B" belongs to another base and is not counted.
    if (at < prefix.size() || at + ending.size() != name.size()) continue;
    int k = 0;
    const QString number = name.mid(prefix.size(), at - prefix.size());
    // Whatever stands between prefix and ending must be a whole number; "Copy (x) of Plan" does
    // not take part in the count.
    if (number.isEmpty() || !StrToIntChecked(number, &k)) continue;
    highest = qMax(highest, k);
  }
  return prefix + QString::number(highest + 1) + ending;
}

namespace {

// The copies of the source's rows, in the order they are written. ?1 is the
// copy's id, ?2 the source's; every new device carries the id of the device
// it copies in `download` until the links have been moved onto the copies.
const char* const kCopies[] = {
    "INSERT INTO configurations_pictures (id_cfg, _date, notes, picture) "
    "SELECT ?1, _date, notes, picture FROM configurations_pictures WHERE id_cfg = ?2 ORDER BY id",
    "INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, position, "
    "power, location) SELECT ?1, type, x, y, info, loop_add, id, orientation, position, power, "
    "location FROM devices WHERE id_cfg = ?2 ORDER BY id",
    "INSERT INTO links (id_father, id_child, type, id_cfg, attenuation) "
    "SELECT f.id, c.id, l.type, ?1, l.attenuation FROM links l "
    "JOIN devices f ON f.id_cfg = ?1 AND f.download = l.id_father "
    "JOIN devices c ON c.id_cfg = ?1 AND c.download = l.id_child WHERE l.id_cfg = ?2",
    "INSERT INTO walls (x1, y1, x2, y2, id_cfg, attenuation, type, description) "
    "SELECT x1, y1, x2, y2, ?1, attenuation, type, description FROM walls WHERE id_cfg = ?2 "
    "ORDER BY id",
    "INSERT INTO cfg_floors (x1, y1, x2, y2, xref, yref, id_cfg, attenuation, number, height, info) "
    "SELECT x1, y1, x2, y2, xref, yref, ?1, attenuation, number, height, info FROM cfg_floors "
    "WHERE id_cfg = ?2 ORDER BY id",
    "INSERT INTO cfg_metrics (x1, y1, x2, y2, lenght, id_cfg) "
    "SELECT x1, y1, x2, y2, lenght, ?1 FROM cfg_metrics WHERE id_cfg = ?2",
};

}  // namespace

// Settles the new name first, with reads only, and then writes the whole copy in one transaction,
// so a failure while writing leaves no partial configuration.
bool DuplicateConfiguration(int areaId, int cfgId) {
  if (!CheckProjectOpen()) return false;
  if (AskYesNo(QStringLiteral("Are you sure you want to duplicate the selected configuration ?")) != mrYes)
    return false;
  QString source;
  {
    ProjectQuery q("SELECT name FROM configurations WHERE id = ?", {cfgId});
    // An unknown source ends here, before anything is written.
    if (q.count() == 0) {
      ShowDbError(QString());
      return false;
    }
    source = FieldBase64Text(QStringLiteral("name"));
  }
  QString name;
  try {
    QStringList names;
    // The names come from the target area, not the source's, so a copy placed in another area is
    // numbered by what that area already holds.
    ProjectQuery q("SELECT a.name AS name FROM configurations a JOIN area_cfg c "
                   "ON c.id_cfg = a.id WHERE c.id_area = ?",
                   {areaId});
    for (; !q.eof(); q.next()) names.append(FieldBase64Text(QStringLiteral("name")));
    name = copyName(source, names, Translate(QStringLiteral("Copy ")) + QStringLiteral("("),
                    QStringLiteral(")") + Translate(QStringLiteral(" of ")));
  } catch (const ESQLiteException&) {
    // A database error while collecting names does not stop the duplication; the copy then gets a
    // name without a number, which may already exist in the area.
    name = Translate(QStringLiteral("Copy of ")) + source;
  }

  ProjectWrite w;
  // The row is copied inside the database, except for the three sync columns and signed, which
  // become 0, and the date and name, which are new.
  w.exec("INSERT INTO configurations (channel, bk_channel, dfl_power, sync1, sync2, sync3, _date, "
         "details, signed, name) SELECT channel, bk_channel, dfl_power, 0, 0, 0, ?, details, 0, ? "
         "FROM configurations WHERE id = ?",
         {dbNow(), dbText(name), cfgId});
  const auto id = w.query("SELECT MAX(id) _id FROM configurations");
  if (id->count() == 0 || id->fieldIsNull(QStringLiteral("_id"))) {
    ShowDbError(QString());
    return false;
  }
  const int copyId = dbFieldInt(*id, QStringLiteral("_id"));
  w.exec("INSERT INTO area_cfg (id_area, id_cfg) VALUES (?, ?)", {areaId, copyId});
  // The order of kCopies matters: the links find their new ends through the copied devices. If
  // device 7 is copied as 21 and device 9 as 22, the link from 7 to 9 becomes one from 21 to 22. A
  // link with an end outside the source's devices finds no match and is not copied.
  for (const char* sql : kCopies) w.exec(sql, {copyId, cfgId});
  // Only now may the borrowed column be reset, since the link copy matches on it; the copied
  // devices thus start with download 0, whatever the source devices had.
  w.exec("UPDATE devices SET download = 0 WHERE id_cfg = ?", {copyId});
  w.commit();
  return true;
}
