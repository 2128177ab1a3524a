#pragma once
#include "app/forms/EditorDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

// "Mesh management": the options of a mesh generation. The mesh tool fills
// it with SetOptions, shows it and reads GetOptions after "OK" (result state
// 1) or "GENERATE MESH" (6); anything else is a cancel. The advanced panel
// holds the check boxes, the walls correction, the locations filter and
// "STORE IN REPORT", which writes a summary of the options into the notes of
// the selected configuration through the configuration editor. The
// environment, coefficient and length controls are never shown: their
// values pass through unchanged, and "OK" still checks them.
class TdlgChoose : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgChoose(QWidget* owner = nullptr);

  static constexpr int kGenerate = 6;
  static constexpr int kCollapsedHeight = 262;
  static constexpr int kExpandedHeight = 515;

  void SetOptions(int optimisation, bool allowChain, int maxPrimary, int maxSecondary,
                  bool maintain, int environment, int coefficient, bool withoutRepeaters,
                  int wallsCorrection, bool quickSearch, const QString& locations, bool advanced,
                  bool autoWalls);
  void GetOptions(int* optimisation, int* maxPrimary, int* maxSecondary, bool* maintain,
                  int* environment, int* coefficient, bool* withoutRepeaters, bool* allowChain,
                  bool* tryLower, int* wallsCorrection, bool* quickSearch, QString* locations,
                  bool* advanced, bool* autoWalls) const;

  // Handlers, as the controls call them (tests call them too). "OK" passes
  // its button; "GENERATE MESH" runs the same handler without a sender.
  void btnOkClick(QObject* sender);
  void btnEnlarge1Click();
  void cboTypeChange();
  void chkautobonusClick();
  void btnStoreClick();
  // A key typed on "Quick search"; true when it was the search extension.
  bool cbofastpKeyPress(const QString& text);

  QGroupBox* rgOptions = nullptr;
  QRadioButton* rbBattery = nullptr;
  QRadioButton* rbReliability = nullptr;
  QPushButton* btnGenerate1 = nullptr;
  QToolButton* btnEnlarge1 = nullptr;
  QWidget* Panel8 = nullptr;
  QCheckBox* chkMaintain = nullptr;
  QCheckBox* chkRepeater = nullptr;
  QCheckBox* chkBadAttSolution = nullptr;
  QLabel* lblbonus = nullptr;
  QComboBox* cbobonus = nullptr;
  QCheckBox* chkautobonus = nullptr;
  QCheckBox* cbofastp = nullptr;
  QLabel* lbllocr = nullptr;
  QLineEdit* edtlocr = nullptr;
  QPushButton* btnStore = nullptr;
  QWidget* Panel6 = nullptr;
  QComboBox* cboType = nullptr;
  QLineEdit* edtAtt = nullptr;
  QLineEdit* edtMaxDistanceP = nullptr;
  QLineEdit* edtMaxDistanceS = nullptr;
  QCheckBox* chkloweratt = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildAdvancedPanel();
  QWidget* buildHiddenPanel();
  void applyAutoRule();
  void fitHeight();

  QButtonGroup* m_optimisation = nullptr;
  // Values stored by "OK" / "GENERATE MESH" for the getter.
  int m_optimisationValue = 0;
  int m_maxPrimary = 0;
  int m_maxSecondary = 0;
  bool m_maintain = false;
  int m_environment = 0;
  int m_coefficient = 0;
  bool m_withoutRepeaters = false;
  bool m_allowChain = false;
  bool m_tryLower = false;
  int m_wallsCorrection = 0;
  bool m_quickSearch = false;
  QString m_locations;
  bool m_advanced = false;
  bool m_autoWalls = false;
};
