#pragma once
#include "app/forms/EditorDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The configuration editor: name, notes, main channel, backup channels, sync
// word and superframe type of a radio configuration. It opens to create a
// configuration, to edit one and, captioned "Lock configuration", as the
// confirmation step of the lock. It writes nothing; before it accepts the
// channels it warns about poor energy scans of the area, channels used by
// locked configurations of other areas and repeated channels.
class TdlgEditCfg : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEditCfg(QWidget* owner = nullptr);

  void SetConfiguration(bool isNew, int channel, int backup, int powerWord, int sync1, int sync2,
                        int sync3, const QString& notes, const QString& name, bool readOnly,
                        bool lockMode);
  void GetConfiguration(int& channel, int& backup, int& powerWord, int& sync1, int& sync2,
                        int& sync3, QString& notes, QString& name) const;

  // Handlers, as the controls call them (tests call them too).
  void BitBtn1Click(QObject* sender);
  void edtbkEnter();
  // sender null: called by the setter.
  void edtbkExit(QObject* sender);
  void cboBkChannelChange();
  void btnOkClick();

  bool vdsLayout() const { return m_vds; }

  QLineEdit* edtName = nullptr;
  QPlainTextEdit* memDetails = nullptr;
  QComboBox* cboSync1 = nullptr;
  QComboBox* cboSync2 = nullptr;
  QComboBox* cboSync3 = nullptr;
  QLineEdit* edts1 = nullptr;
  QLineEdit* edts2 = nullptr;
  QLineEdit* edts3 = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cboSuperframeType = nullptr;
  QLabel* lblch1 = nullptr;
  QLabel* lblch2 = nullptr;
  QLabel* lblch3 = nullptr;
  QLabel* lblch4 = nullptr;
  QLabel* lblch5 = nullptr;
  QComboBox* cboChannel = nullptr;
  QComboBox* cboBkChannel = nullptr;
  QWidget* pnlvdsch = nullptr;
  QComboBox* cboch3 = nullptr;
  QComboBox* cboch4 = nullptr;
  QComboBox* cboch5 = nullptr;
  QLineEdit* edtbk = nullptr;
  QWidget* pnlnotvdsdef = nullptr;
  QLabel* lblTypical = nullptr;
  QWidget* pnlvdsdef = nullptr;
  QPushButton* BitBtn[11] = {};  // BitBtn1 .. BitBtn11
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* memFreq = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  QWidget* buildChannels();
  QWidget* buildPairs();
  QComboBox* syncList(const char* name);
  QComboBox* channelList(const char* name);
  QComboBox* backupList(int slot) const;
  int mainChannel() const;
  int selectedAreaId() const;

  bool m_readOnly = false;
  bool m_vds = false;
  int m_powerIndex = 32;
  // Values stored by OK for the getter.
  int m_channel = 0;
  int m_backup = 0;
  int m_powerWord = 0;
  int m_sync[3] = {0, 0, 0};
  QString m_notes;
  QString m_name;
};
