#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class RadioGroup;

// "Gateway Pre-commissioning": the radio identity the pre-commissioning of
// the nodes is addressed on, the factory one (channel 0, 11 22 33) or a
// custom channel and sync word. The caller passes the configuration's
// settings to SetCommSettings, shows the dialog modally and reads
// GetCommSettings, whose result state is 0 until a button is pressed, 1
// after OK and 2 after CANCEL (Escape counts as CANCEL).
class TdlgGtwPreComm : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgGtwPreComm(QWidget* owner = nullptr);

  void SetCommSettings(int channel, int sync1, int sync2, int sync3, const QString& caption);
  int GetCommSettings(int& channel, int& sync1, int& sync2, int& sync3) const;

  void rgChannelClick();
  void btnOkClick();
  void btnCancelClick();
  void reject() override;

  RadioGroup* rgChannel = nullptr;
  QLabel* lblChannel = nullptr;
  QComboBox* cboChannel = nullptr;
  QLabel* lblSync = nullptr;
  QComboBox* cboSync1 = nullptr;
  QComboBox* cboSync2 = nullptr;
  QComboBox* cboSync3 = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  int m_state = 0;
};
