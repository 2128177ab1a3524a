#pragma once
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "app/ProgressView.h"

// A window's own progress label and bar as a progress display: a dialog's,
// for the dongle queue it runs, and the main window's status line.
class DialogProgress final : public ProgressView {
 public:
  DialogProgress(QLabel* label, QProgressBar* bar) : m_label(label), m_bar(bar) {}
  void setCaption(const QString& text) override {
    if (m_label) m_label->setText(text);
  }
  void setPosition(int position) override {
    if (m_bar) m_bar->setValue(position);
  }
  void repaintNow() override {
    if (m_bar) m_bar->repaint();
    if (m_label) m_label->repaint();
  }

 private:
  QPointer<QLabel> m_label;
  QPointer<QProgressBar> m_bar;
};
