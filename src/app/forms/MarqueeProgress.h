#pragma once
#include <QLabel>
#include <QProgressBar>

#include "app/ProgressView.h"

// A dialog's label and marquee bar as the progress display of its queue
// runs: the bar runs while a command is under way and stops at the end.
class MarqueeProgress final : public ProgressView {
 public:
  MarqueeProgress(QLabel* label, QProgressBar* bar) : m_label(label), m_bar(bar) {}
  void setCaption(const QString& text) override { m_label->setText(text); }
  // A run sets positions from 1 to 99; it ends with 100 and then 0.
  void setPosition(int position) override {
    if (position > 0 && position < 100) {
      m_bar->setRange(0, 0);  // runs on its own
      return;
    }
    m_bar->setRange(0, 100);
    m_bar->reset();  // empty again
  }
  void repaintNow() override {
    m_label->repaint();
    m_bar->repaint();
  }

 private:
  QLabel* m_label;
  QProgressBar* m_bar;
};
