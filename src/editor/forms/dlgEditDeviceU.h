#pragma once
#include "app/forms/EditorDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

// The editor of one design device: location, type, information text, loop
// address, transmit power, place of its information box, orientation and,
// for a remote indicator, its additional masters. "Search links for node"
// closes it with result state kSearchLinks instead of OK; the map editor
// then starts the link search and stores nothing.
class TdlgEditDevice : public EditorDialog {
  Q_OBJECT
 public:
  static constexpr int kSearchLinks = 6;
  static constexpr int kNoTypeChange = -1;

  explicit TdlgEditDevice(QWidget* owner = nullptr);

  void SetDevice(int address, int infoPosition, int power, const QString& info,
                 const QString& caption, const QString& location, int orientationOrMasters,
                 int type, bool searchAllowed);
  // After OK: address 0 when forced; orientationOrMasters is left as passed
  // for a type without orientation; type is kNoTypeChange unless changed.
  void GetDevice(int& address, int& infoPosition, int& power, QString& info, QString& location,
                 int& orientationOrMasters, int& type) const;

  void btnOkClick(QObject* sender);
  void Panel1DblClick();

  QLineEdit* edtLoc = nullptr;
  QComboBox* cbotype = nullptr;
  QPlainTextEdit* memInfo = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cboLoopAdd = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Label13 = nullptr;
  QComboBox* cboPower = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* cboPosition = nullptr;
  QRadioButton* RadioButton[8] = {};
  QLabel* lblrem = nullptr;
  QLineEdit* edtmas = nullptr;
  QPushButton* btnAutoFindParents = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillAddresses(int count);
  int chosenType() const;
  int selectedOrientation() const;

  int m_openingType = 0;
  bool m_forcedZero = false;
  int m_address = 0;
  int m_infoPosition = 0;
  int m_power = 0;
  int m_masters = 0;
  int m_orientation = -1;
  int m_newType = kNoTypeChange;
  QString m_info;
  QString m_location;
};
