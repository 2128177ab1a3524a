// Builds the empty project template from its schema at build time:
//   qv_mkblank <schema.sql> <blank._qmx>
// The template is written beside its final name and renamed into place, so a
// failed run never leaves a half-built template in the resource folder.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qv_mkblank <schema.sql> <blank._qmx>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qv_mkblank: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream schema;
  schema << in.rdbuf();

  const std::string target = argv[2];
  const std::string part = target + ".part";
  std::remove(part.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(part.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::fprintf(stderr, "qv_mkblank: cannot create %s: %s\n", part.c_str(), sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  char* error = nullptr;
  const std::string script = "BEGIN;\n" + schema.str() + "\nCOMMIT;\nVACUUM;\n";
  const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::fprintf(stderr, "qv_mkblank: %s\n", error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    sqlite3_close(db);
    std::remove(part.c_str());
    return 1;
  }
  sqlite3_close(db);
  if (std::rename(part.c_str(), target.c_str()) != 0) {
    std::perror("qv_mkblank: rename");
    std::remove(part.c_str());
    return 1;
  }
  return 0;
}
