#pragma once
#include <QString>

class ProgressView;
struct MeshOptions;

// What the mesh tool shows and asks on the main window: the map and its busy
// display, the design controls, the undo of the last design action, the
// progress display and the options dialog. The main window implements it;
// tests give a recording one. Message boxes go through frmHelper as
// everywhere else.
class MeshToolView {
 public:
  virtual ~MeshToolView() = default;

  // The DESIGN page's tool selection reset and the map repainted.
  virtual void resetDesignTool() = 0;
  // The map repainted and pending messages processed.
  virtual void repaintMap() = 0;
  // Pending messages processed (the stop button, the caption, the progress).
  virtual void processEvents() = 0;
  // The busy label over the map with the text, placed and shown; hidden.
  virtual void showBusyLabel(const QString& text) = 0;
  virtual void hideBusyLabel() = 0;
  // The area picture hidden; shown again when "Show picture" is ticked.
  virtual void hideMapPicture() = 0;
  virtual void restoreMapPicture() = 0;
  // The map's stop button placed, enabled and shown, or hidden.
  virtual void showStopButton(bool show) = 0;
  virtual void enableDesignControls(bool enable) = 0;
  // Undo of the last design action: the snapshot taken before the search
  // brings the removed links back and the design is reloaded.
  virtual void undoDesign() = 0;
  virtual ProgressView* progressView() = 0;
  // The options dialog filled with the options; its result state (1 OK,
  // 6 generate, anything else cancel), the options read back for 1 and 6.
  virtual int chooseOptions(MeshOptions& options) = 0;
};
