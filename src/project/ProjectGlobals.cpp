#include "project/ProjectGlobals.h"

#include "platform/SQLiteTable3.h"

TSQLiteDatabase* gProjectDb = nullptr;
QString gProjectPath;
bool gProjectModified = false;
TSQLiteTable* gQueryTable = nullptr;
ProjectView* gProjectView = nullptr;
int gFillingGrids = 0;

void resetProjectGlobals() {
  delete gProjectDb;
  gProjectDb = nullptr;
  gProjectPath.clear();
  gProjectModified = false;
  gQueryTable = nullptr;
  gProjectView = nullptr;
  gFillingGrids = 0;
}
