#pragma once
// A scripted user of the modal dialogs: it takes the place of the modal loop
// (through the modal seam) for as long as it lives.
#include <QDialog>
#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "app/forms/ModalRunner.h"

// What the user does in the next modal dialog. A dialog with no scripted
// user is closed as the title-bar button would (Cancel) and counted.
class DialogScript {
 public:
  using Step = std::function<void(QDialog&)>;
  DialogScript() {
    setModalRunner([this](QDialog& dialog) {
      ++m_shown;
      m_titles.append(dialog.windowTitle());
      if (m_steps.empty()) {
        dialog.close();
        return;
      }
      const Step step = m_steps.front();
      m_steps.pop_front();
      step(dialog);
    });
  }
  ~DialogScript() { setModalRunner(nullptr); }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  template <typename Dialog>
  void then(std::function<void(Dialog&)> act) {
    m_steps.push_back([act](QDialog& d) {
      auto* typed = dynamic_cast<Dialog*>(&d);
      ASSERT_NE(typed, nullptr) << "another dialog was shown: " << d.objectName().toStdString();
      act(*typed);
    });
  }
  int shown() const { return m_shown; }
  const QStringList& titles() const { return m_titles; }
  bool done() const { return m_steps.empty(); }

 private:
  std::deque<Step> m_steps;
  int m_shown = 0;
  QStringList m_titles;
};
