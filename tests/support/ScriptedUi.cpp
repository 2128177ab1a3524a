/*
 * Stands in for the user: it registers itself as the program's UI service, logs message boxes and
 * file requests, and answers each prompt from the front of its queue, so answers must be queued
 * before the code under test asks.
 */
#include "support/ScriptedUi.h"

ScriptedUi::ScriptedUi() {
  m_previous = ui();
  setUi(this);
}

ScriptedUi::~ScriptedUi() { setUi(nullptr); }

QStringList ScriptedUi::texts() const {
  QStringList out;
  for (const Message& m : m_messages) out.append(m.text);
  return out;
}

void ScriptedUi::clear() {
  m_answers.clear();
  m_files.clear();
  m_texts.clear();
  m_messages.clear();
  m_fileRequests.clear();
  m_plain.clear();
}

int ScriptedUi::messageBox(int kind, const QString& caption, const QString& text) {
  m_messages.append({kind, caption, text});
  if (m_answers.isEmpty()) return escapeResult(kind);
  return m_answers.takeFirst();
}

void ScriptedUi::plainMessage(const QString& text) { m_plain.append(text); }

QString ScriptedUi::fileDialog(const FileDialogRequest& request) {
  m_fileRequests.append(request);
  // An empty path is the answer when no file is queued.
  return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString ScriptedUi::askText(const QString&, const QString&, bool, bool* ok) {
  // An empty queue acts as a cancelled prompt; ok may be null.
  if (m_texts.isEmpty()) {
    if (ok) *ok = false;
    return QString();
  }
  const auto next = m_texts.takeFirst();
  if (ok) *ok = next.second;
  return next.first;
}
