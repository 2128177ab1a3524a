#include "firmware/forms/dlgHardwareU.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/forms/FormBuilder.h"
#include "app/forms/TranslateComponents.h"
#include "app/frmHelperU.h"
#include "firmware/HardwareInventory.h"
#include "app/forms/frmHelperStyle.h"

TdlgHardware::TdlgHardware(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgHardware"));
  setWindowTitle(QStringLiteral("Hardware manager"));
  resize(640, 380);
  auto* layout = new QVBoxLayout(this);
  QV_MAKE(lstPorts, QTreeWidget, this);
  lstPorts->setRootIsDecorated(false);
  lstPorts->setHeaderLabels({Translate(QStringLiteral("Port")), Translate(QStringLiteral("Device")),
                             Translate(QStringLiteral("Description")),
                             Translate(QStringLiteral("Manufacturer")),
                             Translate(QStringLiteral("Vendor")),
                             Translate(QStringLiteral("Product")),
                             Translate(QStringLiteral("Access"))});
  lstPorts->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(lstPorts, 1);
  QV_MAKE(lblLoader, QLabel, this);
  layout->addWidget(lblLoader);
  QV_MAKE(lblHints, QLabel, this);
  lblHints->setWordWrap(true);
  layout->addWidget(lblHints);
  auto* row = new QHBoxLayout;
  QV_MAKE(btnRefresh, QPushButton, QStringLiteral("REFRESH"), this);
  QV_MAKE(btnOk, QPushButton, QStringLiteral("CLOSE"), this);
  btnOk->setDefault(true);
  row->addWidget(btnRefresh);
  row->addStretch(1);
  row->addWidget(btnOk);
  layout->addLayout(row);
  connect(btnRefresh, &QPushButton::clicked, this, &TdlgHardware::btnRefreshClick);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  StyleForm(this);
  TranslateComponents(this);
  btnRefreshClick();
}

void TdlgHardware::btnRefreshClick() {
  lstPorts->clear();
  const QString yes = Translate(QStringLiteral("read and write"));
  const QString no = Translate(QStringLiteral("no access"));
  for (const SerialPortEntry& port : HardwareInventory::SerialPorts()) {
    auto* item = new QTreeWidgetItem(lstPorts);
    item->setText(0, Translate(QStringLiteral("COM")) + QString::number(port.com));
    item->setText(1, port.node);
    item->setText(2, port.description);
    item->setText(3, port.manufacturer);
    item->setText(4, HardwareInventory::UsbId(port.vendor));
    item->setText(5, HardwareInventory::UsbId(port.product));
    item->setText(6, port.accessible ? yes : no);
  }
  const LoaderDeviceState loader = HardwareInventory::LoaderDevice();
  QString state;
  if (!loader.present)
    state = Translate(QStringLiteral("USB loader of the dongle: not present"));
  else if (loader.accessible)
    state = Translate(QStringLiteral("USB loader of the dongle: present"));
  else
    state = Translate(QStringLiteral("USB loader of the dongle: present, no access"));
  lblLoader->setText(state);
  lblHints->setText(HardwareInventory::SerialAccessHint() + u'\n' +
                    HardwareInventory::LoaderAccessHint());
}
