#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// An INI file read by the rules of the Windows profile functions, which the
// program's INI files were written for: "[section]" lines, "name=value" lines,
// names compared without regard to case, blanks around names and values
// dropped, one pair of matching quotes around a value removed, lines starting
// with ";" ignored. The first section and the first key of a name win.
//
// Writing keeps every other line of the file as it was.
//
// Lookups go through an index of the first header of each section and the
// first key of each name in it, built on the first lookup and dropped by every
// change, so that reading a few hundred settings parses each line once. A file
// whose names hold anything but ASCII is searched line by line instead, where
// the case-insensitive compare itself decides.
class IniFile {
 public:
  IniFile() = default;

  // Loads a file; false when it cannot be read (the object is then empty).
  bool load(const QString& path);
  void loadText(const QString& text);

  bool hasKey(const QString& section, const QString& key) const;
  // The value, or `defaultValue` when the section or key is absent.
  QString value(const QString& section, const QString& key,
                const QString& defaultValue = QString()) const;

  // Sets a value in memory (creating section and key when missing).
  void setValue(const QString& section, const QString& key, const QString& value);
  bool save(const QString& path) const;

  const QStringList& lines() const { return m_lines; }

 private:
  int findSection(const QString& section) const;            // line index of the header, -1
  int findKey(int sectionLine, const QString& key) const;   // line index of the key, -1
  static bool parseKeyLine(const QString& line, QString* name, QString* value);
  bool buildIndex() const;  // false when the names need the line-by-line search
  void dropIndex();

  QStringList m_lines;
  // Section name (ASCII lower case) -> header line; header line -> key name -> key line.
  mutable QHash<QString, int> m_sectionLines;
  mutable QHash<int, QHash<QString, int>> m_keyLines;
  mutable enum class IndexState { None, Built, Unusable } m_indexState = IndexState::None;
};
