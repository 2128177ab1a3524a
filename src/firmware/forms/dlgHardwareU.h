#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Hardware manager": the serial ports the program can reach by COM number
// (device node, USB description, manufacturer, vendor and product) and
// whether the dongle's USB loader is plugged in, with the access hints for
// both. REFRESH reads them again; nothing is run through a shell.
class TdlgHardware : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgHardware(QWidget* owner = nullptr);

  void btnRefreshClick();

  QTreeWidget* lstPorts = nullptr;
  QLabel* lblLoader = nullptr;
  QLabel* lblHints = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnOk = nullptr;
};
