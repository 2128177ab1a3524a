#include "editor/forms/dlgMapEditU.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/MainWindowGlobals.h"
#include "app/forms/frmMainU.h"
#include "editor/forms/frmHelperMapPicture.h"

TdlgMapEdit::TdlgMapEdit(QWidget* owner) : EditorDialog(owner, QStringLiteral("dlgMapEdit")) {
  setWindowTitle(QStringLiteral("Edit map"));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(6);
  // The caption above a track bar as wide as the form, the check box, the
  // buttons: the controls share the form's height between them.
  layout->addWidget(new QLabel(QStringLiteral("Map brightness:"), this));
  tbBrightness = new QSlider(Qt::Horizontal, this);
  tbBrightness->setObjectName(QStringLiteral("tbBrightness"));
  tbBrightness->setRange(1, 15);
  tbBrightness->setPageStep(1);
  // A tall track bar with its marks on both sides: an easy target.
  tbBrightness->setTickPosition(QSlider::TicksBothSides);
  tbBrightness->setTickInterval(1);
  tbBrightness->setMinimumHeight(44);
  layout->addWidget(tbBrightness);
  layout->addStretch(1);
  cboGray = new QCheckBox(QStringLiteral("Gray scaled"), this);
  cboGray->setObjectName(QStringLiteral("cboGray"));
  layout->addWidget(cboGray);
  layout->addStretch(1);
  layout->addLayout(buttonRow());
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  resize(337, 178);
  FormCreate();
  tbBrightness->setValue(gMapBrightness);
  cboGray->setChecked(gMapGray);
}

void TdlgMapEdit::btnOkClick() {
  btnOk->setEnabled(false);
  gMapBrightness = tbBrightness->value();
  gMapGray = cboGray->isChecked();
  if (frmMain) {
    QWidget* image = frmMain->imgCfgMap;
    image->setVisible(false);
    struct ShowAgain {
      QWidget* image;
      ~ShowAgain() { image->setVisible(true); }
    } again{image};
    ShowAreaPicture();
  }
  acceptInput();
}
