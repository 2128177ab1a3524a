#pragma once
#include <QString>
#include <QStringList>

// The translation table "local._qmx": source texts and, beside each, its text
// in up to 25 languages, in file order. Several entries may share a source text;
// a lookup takes the first one whose text for the language is not empty.
//
// File grammar, each line trimmed first:
//   00*<source><c>    opens an entry (c: any closing character, dropped)
//   NN*<text><c>      text of language NN (1..25) for the current entry
//   //...             comment inside an entry
// anything else is ignored.
class TranslationTable {
 public:
  static constexpr int kLanguages = 25;
  static constexpr int kTestLanguage = 99;

  bool load(const QString& path);  // false (and empty) when the file cannot be read
  void loadLines(const QStringList& lines);
  void clear() { m_lists.clear(); }
  bool isLoaded() const { return !m_lists.isEmpty(); }
  int entryCount() const { return isLoaded() ? m_lists.at(0).size() : 0; }

  // The text of `text` in `language` (0/1 source, 2..25 table, 99 test filler).
  QString translate(const QString& text, int language) const;

 private:
  QList<QStringList> m_lists;  // [0] sources, [1..25] languages
};

bool isCommentLine(const QString& line);
