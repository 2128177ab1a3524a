#pragma once
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "meshgen/MeshOptions.h"
#include "meshgen/MeshToolView.h"
#include "meshgen/forms/dlgChooseU.h"

// The mesh tool's view on the main window: the busy label and stop button
// over the map, the map picture, the design controls, the undo, the progress
// display and the options dialog. Used by the generation, the link search of
// the device editor and the export of the designed links to the survey.
class MainWindowMeshView final : public MeshToolView {
 public:
  explicit MainWindowMeshView(TfrmMain& w) : m_w(w) {}

  void resetDesignTool() override { m_w.pnlDesignClick(nullptr); }
  void repaintMap() override { m_w.repaintMap(); }
  void processEvents() override { QApplication::processEvents(); }
  void showBusyLabel(const QString& text) override {
    m_w.lblElaborating->setText(text);
    m_w.lblElaborating->adjustSize();
    m_w.pnlCfgMapResize();
    m_w.lblElaborating->setVisible(true);
    m_w.lblElaborating->raise();
  }
  void hideBusyLabel() override { m_w.lblElaborating->setVisible(false); }
  void hideMapPicture() override { m_w.imgCfgMap->setVisible(false); }
  void restoreMapPicture() override {
    if (m_w.cboShowMap->isChecked()) m_w.imgCfgMap->setVisible(true);
  }
  void showStopButton(bool show) override {
    QPushButton* stop = m_w.btnStopElaborating;
    if (show) {
      m_w.pnlCfgMapResize();
      stop->setEnabled(true);
      stop->raise();
    }
    stop->setVisible(show);
  }
  void enableDesignControls(bool enable) override { m_w.EnableDesignControls(enable); }
  void undoDesign() override { m_w.btnDesignUndoClick(nullptr); }
  ProgressView* progressView() override { return m_w.progress(); }
  int chooseOptions(MeshOptions& o) override {
    TdlgChoose dialog(&m_w);
    dialog.SetOptions(o.optimisation, o.allowChain, o.maxPrimaryLength, o.maxSecondaryLength,
                      o.maintainPrimary, o.environment, o.coefficient,
                      o.priorityWithoutRepeaters, o.wallsCorrection, o.quickSearch, o.locations,
                      o.advanced, o.autoWalls);
    RunModal(dialog);
    const int result = dialog.ResultState;
    if (result == 1 || result == TdlgChoose::kGenerate)
      dialog.GetOptions(&o.optimisation, &o.maxPrimaryLength, &o.maxSecondaryLength,
                        &o.maintainPrimary, &o.environment, &o.coefficient,
                        &o.priorityWithoutRepeaters, &o.allowChain, &o.tryLowerCoefficients,
                        &o.wallsCorrection, &o.quickSearch, &o.locations, &o.advanced,
                        &o.autoWalls);
    return result;
  }

 private:
  TfrmMain& m_w;
};
