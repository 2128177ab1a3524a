#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "app/UiServices.h"

// UiServices for tests: every message box is recorded and answered from a
// queue of scripted answers (Escape's answer when the queue is empty); file
// dialogs and text prompts answer from their own queues. Installs itself for
// its lifetime.
class ScriptedUi final : public UiServices {
 public:
  struct Message {
    int kind;
    QString caption;
    QString text;
  };

  ScriptedUi();
  ~ScriptedUi() override;

  void answer(int modalResult) { m_answers.append(modalResult); }
  void answerFile(const QString& path) { m_files.append(path); }
  void answerText(const QString& text, bool ok = true) { m_texts.append({text, ok}); }

  const QList<Message>& messages() const { return m_messages; }
  QStringList texts() const;
  const QList<FileDialogRequest>& fileRequests() const { return m_fileRequests; }
  const QStringList& plainMessages() const { return m_plain; }
  void clear();

  int messageBox(int kind, const QString& caption, const QString& text) override;
  void plainMessage(const QString& text) override;
  QString fileDialog(const FileDialogRequest& request) override;
  QString askText(const QString& caption, const QString& prompt, bool masked, bool* ok) override;

 private:
  QList<int> m_answers;
  QStringList m_files;
  QList<QPair<QString, bool>> m_texts;
  QList<Message> m_messages;
  QList<FileDialogRequest> m_fileRequests;
  QStringList m_plain;
  UiServices* m_previous = nullptr;
};
