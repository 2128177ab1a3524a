// The project copy kept in the gateway: built from the open project for the
// configuration upload, read back from a gateway through the dongle, and
// turned into a project file again by the project retrieval wizard.
#include <QBuffer>
#include <QFile>

#include <exception>
#include <memory>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/RadioRequest.h"
#include "dongle/RadioTables.h"
#include "platform/SQLiteTable3.h"
#include "project/GatewayCopy.h"
#include "project/ProjectFiles.h"
#include "dongle/frmHelperFrames.h"
#include "project/frmHelperGatewayCopy.h"
#include "project/frmHelperProject.h"

namespace {

// Both working files have fixed names in the user folder. The compressed one serves building and
// recovery alike, so each removes any old one before writing and removes its own when it ends.
QString reducedPath() { return gUserDir + QStringLiteral("tmpbackup._qmx"); }
QString compressedPath() { return gUserDir + QStringLiteral("tmpbackup_compressed._qmx"); }

// Removes the working files of the copy however the operation ends.
class WorkingFiles {
 public:
  ~WorkingFiles() {
    // The destructor body runs before the members are destroyed, so the database has to be
    // released here, ahead of the removal of its file.
    db.reset();
    ProjectFiles::removeDatabase(reducedPath());
    QFile::remove(compressedPath());
  }
  std::unique_ptr<TSQLiteDatabase> db;
};

// What the gateway does not need to restore a site: other areas and
// configurations, pictures, surveys, diagnostics and the undo copies.
void reduce(TSQLiteDatabase& db, int areaId, int cfgId, bool keepTexts) {
  // One transaction holds all the deletes and updates, so the reduced file changes in a single
  // commit.
  db.beginTransaction();
  const SqlParams area{areaId};
  const SqlParams cfg{cfgId};
  db.execSql("DELETE FROM areas WHERE id <> ?", area);
  db.execSql("DELETE FROM rf_energy_scan;");
  // With OR, a row survives only when both ids match, which leaves just the pairing of the wanted
  // area and configuration.
  db.execSql("DELETE FROM area_cfg WHERE id_area <> ? OR id_cfg <> ?", {areaId, cfgId});
  db.execSql("DELETE FROM configurations WHERE id <> ?", cfg);
  db.execSql("DELETE FROM configurations_pictures;");
  for (const char* sql : {"DELETE FROM devices WHERE id_cfg <> ?", "DELETE FROM links WHERE id_cfg <> ?",
                          "DELETE FROM walls WHERE id_cfg <> ?"})
    db.execSql(sql, cfg);
  // Tables older project files may lack.
  try {
    // A missing table ends only this group: the exception is swallowed, the deletes made so far
    // stay in the transaction and the steps below go on.
    for (const char* sql : {"DELETE FROM addendum_int;", "DELETE FROM addendum_int_undo;",
                            "DELETE FROM addendum_blob;", "DELETE FROM addendum_blob_undo;"})
      db.execSql(sql);
  } catch (const ESQLiteException&) {
  }
  db.execSql("DELETE FROM walls_undo;");
  db.execSql("DELETE FROM cfg_metrics WHERE id_cfg <> ?", cfg);
  db.execSql("DELETE FROM cfg_metrics_undo;");
  db.execSql("DELETE FROM cfg_floors WHERE id_cfg <> ?", cfg);
  db.execSql("DELETE FROM cfg_floors_undo;");
  for (const char* sql : {"DELETE FROM devices_undo;", "DELETE FROM links_undo;",
                          "DELETE FROM rf_link_q_area;", "DELETE FROM diagnostic;",
                          "DELETE FROM diagnostic_device_reg;"})
    db.execSql(sql);
  db.execSql("DELETE FROM cfg_nodes_saved WHERE id_cfg <> ?", cfg);
  db.execSql("DELETE FROM cfg_gateway_saved WHERE id_cfg <> ?", cfg);
  db.execSql("UPDATE areas SET picture = NULL;");
  // Without texts the walls of the kept configuration go too, not just their descriptions.
  if (!keepTexts) {
    for (const char* sql :
         {"DELETE FROM walls;", "UPDATE areas SET details = NULL, surveyors = NULL;",
          "UPDATE cfg_floors SET info = NULL;", "UPDATE configurations SET details = NULL;",
          "UPDATE devices SET info = NULL;", "UPDATE site_information SET details = NULL;",
          "UPDATE walls SET description = NULL;"})
      db.execSql(sql);
  }
  db.commit();
  // Deleted rows only leave free pages behind; VACUUM rebuilds the file without them. SQLite
  // refuses it inside a transaction, so it follows the commit.
  db.execSql("VACUUM;");
}

// One memory read of the gateway, up to three runs; the read bytes, or an
// empty list. A reply that does not parse ends the attempts when
// `stopOnBadReply` (the blocks), else the next run follows (the length).
QList<int> readMemory(int address, int count, bool withWake, bool stopOnBadReply,
                      QString& errorText) {
  RadioRequest request;
  if (withWake)
    request.wake();
  else
    request.pause(cfgDBCRM);
  const int index = request.add(BuildMemoryReadRequest(
      address, count, 0, 0, 0, SyncWordText(kDefaultSync1, kDefaultSync2, kDefaultSync3)));
  QList<int> data;
  // The abort flag is tested before each run, so an abort ends the retries but does not cut short
  // a run from here.
  for (int attempt = 0; attempt < 3 && !gUserAbort; ++attempt) {
    QString runError;
    if (!request.run(QString(), nullptr, runError)) {
      // The text of a failed run stays even if a later run succeeds, so callers judge success by
      // the size of the returned list.
      errorText = runError;
      continue;
    }
    if (request.reply(index, count + 6, 6, data)) return data;
    if (stopOnBadReply) break;
  }
  return {};
}

}  // namespace

bool BuildGatewayCopy(QByteArray& copy, int areaId, int cfgId, bool keepTexts) {
  copy.clear();
  if (!IsProjectOpen()) return false;
  // Declared outside the try block, so the files opened inside it are closed before this object
  // removes them on any way out.
  WorkingFiles files;
  try {
    ProjectFiles::removeDatabase(reducedPath());
    // The working copy is the source, so changes not yet saved to the project file are included.
    ProjectFiles::copyReplacing(ProjectFiles::workingCopyPath(), reducedPath());
    files.db = std::make_unique<TSQLiteDatabase>(reducedPath());
    reduce(*files.db, areaId, cfgId, keepTexts);
    // The database is closed before its file is read as plain bytes below.
    files.db.reset();

    QFile::remove(compressedPath());
    QFile reduced(reducedPath());
    QFile compressed(compressedPath());
    if (!reduced.open(QIODevice::ReadOnly) || !compressed.open(QIODevice::WriteOnly) ||
        !GatewayCopy::deflateStream(reduced, compressed) || !compressed.flush())
      return false;
    compressed.close();

    QFile stored(compressedPath());
    // The limit applies to the compressed size, which is known only now that the output is flushed
    // and closed.
    if (!stored.open(QIODevice::ReadOnly) || stored.size() > GatewayCopy::kMaxBytes) return false;
    const QByteArray bytes = stored.readAll();
    if (bytes.size() != stored.size()) return false;
    copy = bytes;
    return true;
  } catch (const std::exception&) {
    copy.clear();
    return false;
  }
}

bool ReadGatewayCopy(QByteArray& copy, QString& errorText, ProgressView* view) {
  copy.clear();
  errorText.clear();
  const ProgressScope progress(QStringLiteral("Reading..."), view);

  // An abort left over from an earlier operation would otherwise keep the first read from running
  // at all.
  gUserAbort = false;
  const QList<int> lengthBytes =
      readMemory(GatewayCopy::kLengthAddress, 2, true, false, errorText);
  if (lengthBytes.size() != 2) {
    if (errorText.isEmpty()) errorText = Translate(QStringLiteral("Invalid data."));
    return false;
  }
  // The high byte comes first: 19 and 224 give 19 * 256 + 224 = 5088.
  const int length = lengthBytes.at(0) * 256 + lengthBytes.at(1);
  // Bytes that hold no usable length also end here: 255 and 255 give 65535, far above the limit.
  if (length == 0 || length > GatewayCopy::kMaxBytes) {
    errorText = Translate(QStringLiteral("No project is stored in gateway EEPROM."));
    return false;
  }
  QByteArray buffer;
  // The last block is read whole, also beyond the length.
  for (int offset = 0; offset <= length - 1; offset += GatewayCopy::kBlockBytes) {
    // Progress runs from 10 to below 100: at offset 500 of 1000 it is 500 * 90 / 1000 + 10 = 55.
    progress.set(offset * 90 / length + 10);
    const QList<int> block = readMemory(GatewayCopy::kCopyAddress + offset,
                                        GatewayCopy::kBlockBytes, false, true, errorText);
    if (block.size() != GatewayCopy::kBlockBytes) {
      if (errorText.isEmpty()) errorText = Translate(QStringLiteral("Invalid data."));
      return false;
    }
    for (int b : block) buffer.append(char(b));
  }
  // Cuts off what the last block read beyond the length. The caller's copy is filled only here, so
  // a failed block leaves it empty rather than partial.
  copy = buffer.left(length);
  return true;
}

bool SaveRecoveredProject(const QByteArray& copy, QString& path) {
  path.clear();
  const QString stamp = GatewayCopy::FileDateStamp();
  // Declared before the QFile objects and so destroyed after them: the file is closed by the time
  // it is removed.
  struct RemoveCompressed {
    ~RemoveCompressed() { QFile::remove(compressedPath()); }
  } removeCompressed;

  QFile::remove(compressedPath());
  QFile compressed(compressedPath());
  if (!compressed.open(QIODevice::WriteOnly) || compressed.write(copy) != copy.size() ||
      !compressed.flush())
    return false;
  compressed.close();

  // Inflated in memory and checked first: only a whole database of sensible
  // size becomes a file.
  QFile in(compressedPath());
  QByteArray database;
  {
    // The inner scope ends the buffer's use of the array before the header is checked.
    QBuffer out(&database);
    out.open(QIODevice::WriteOnly);
    if (!in.open(QIODevice::ReadOnly) ||
        !GatewayCopy::inflateStream(in, out, GatewayCopy::kMaxInflatedBytes))
      return false;
  }
  if (!GatewayCopy::hasDatabaseHeader(database)) return false;

  const QString target = gUserDir + QStringLiteral("recovered_") + stamp + QStringLiteral(".qmx");
  QFile output(target);
  if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      output.write(database) != database.size() || !output.flush()) {
    // The output is closed first, then removed, so a short write leaves no partial project behind.
    output.close();
    QFile::remove(target);
    return false;
  }
  output.close();
  try {
    TSQLiteDatabase check(target, TSQLiteDatabase::OpenMode::ReadOnly);
    // A matching header does not prove a readable database; this query makes SQLite read the
    // schema. If it throws, the connection is destroyed before the handler removes the file.
    check.getTable("SELECT COUNT(*) FROM sqlite_master");
  } catch (const ESQLiteException&) {
    ProjectFiles::removeDatabase(target);
    return false;
  }
  // The path is set only after every check has passed, so it stays empty on failure.
  path = target;
  return true;
}
