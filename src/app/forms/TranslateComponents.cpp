#include "app/forms/TranslateComponents.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "app/frmHelperU.h"
#include "app/forms/frmMainU.h"

namespace {

void translateTree(QWidget* root) {
  for (QObject* child : root->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || w->isWindow()) continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (!label->text().isEmpty()) label->setText(Translate(label->text()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      const int passes = button->icon().isNull() ? 1 : 2;
      for (int i = 0; i < passes; ++i) {
        button->setText(Translate(button->text()));
        button->setToolTip(Translate(button->toolTip()));
      }
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      box->setTitle(Translate(box->title()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      const int selected = combo->currentIndex();
      // An editable list may show a text of its own (a typed or preset value
      // that is not the selected item's): it stays as it was.
      const bool ownText = combo->isEditable() && combo->currentText() != combo->itemText(selected);
      const QString shown = combo->currentText();
      for (int i = 0; i < combo->count(); ++i) combo->setItemText(i, Translate(combo->itemText(i)));
      combo->setCurrentIndex(selected);
      if (ownText) combo->setEditText(shown);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, Translate(tabs->tabText(i)));
    }
    translateTree(w);
  }
}

}  // namespace

void TranslateComponents(QWidget* form, QWidget* component) {
  if (!form) return;
  if (!component) {
    form->setWindowTitle(Translate(form->windowTitle()));
    translateTree(form);
  } else {
    translateTree(component);
  }
}

void TfrmMain::TranslateComponents(QWidget* component) { ::TranslateComponents(this, component); }
