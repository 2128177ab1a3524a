// The info-segment editor's file dialogs start in the open project's folder.
#include <gtest/gtest.h>

#include "project/ProjectGlobals.h"
#include "tools/ToolsGlobals.h"
#include "support/DirectWindow.h"
#include "tools/forms/dlgInfoSegmentU.h"

namespace {

// Opens the info-segment editor through the tab's button, presses export and import, and compares
// the folder each file dialog started in with the one that holds the open project.
class InfoSegmentProject : public DirectWindow {};

}  // namespace

TEST_F(InfoSegmentProject, FileDialogsStartInTheProjectsFolder) {
  ASSERT_FALSE(gProjectPath.isEmpty());
  w().btnOtherDcInfoSegment->click();
  ASSERT_NE(dlgInfoSegment, nullptr);
  dlgInfoSegment->btnExportInfo->click();  // cancelled
  dlgInfoSegment->btnImport->click();      // cancelled
  ASSERT_EQ(m_ui.fileRequests().size(), 2);
  // The cut keeps the last slash: "/a/b.prj" gives "/a/".
  const QString folder = gProjectPath.left(gProjectPath.lastIndexOf(u'/') + 1);
  EXPECT_EQ(m_ui.fileRequests().at(0).folder, folder);
  EXPECT_EQ(m_ui.fileRequests().at(1).folder, folder);
  EXPECT_TRUE(m_ui.texts().isEmpty());
}
