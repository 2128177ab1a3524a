// The clear-text encoding of metafiles: keywords with their parameters up to
// ";" or "/", numbers (also based, "16#FF", and with exponents), quoted
// strings, enumeration keywords, comments between "%" signs.
#include <QByteArray>
#include <QHash>

#include <cctype>
#include <cmath>
#include <vector>

#include "app/frmHelperU.h"
#include "editor/cad/CgmParams.h"

namespace {

// The most parameters one element may hold (a polyline of two million points).
constexpr size_t kMaxTokens = 4'000'000;

// Maps keywords to the codes the binary walker computes, so one interpreter serves both encodings.
// Keys must be in capitals without "_" or "$", because Lexer::next brings keywords into that form
// before the lookup.
const QHash<QByteArray, int>& elementCodes() {
  static const QHash<QByteArray, int> kCodes = {
      {"BEGMF", cgmCode(0, 1)},          {"ENDMF", cgmCode(0, 2)},         {"BEGPIC", cgmCode(0, 3)},
      {"BEGPICBODY", cgmCode(0, 4)},     {"ENDPIC", cgmCode(0, 5)},        {"VDCTYPE", cgmCode(1, 3)},
      {"COLRVALUEEXT", cgmCode(1, 10)},  {"SCALEMODE", cgmCode(2, 1)},     {"COLRMODE", cgmCode(2, 2)},
      {"LINEWIDTHMODE", cgmCode(2, 3)},  {"EDGEWIDTHMODE", cgmCode(2, 5)}, {"VDCEXT", cgmCode(2, 6)},
      {"BACKCOLR", cgmCode(2, 7)},       {"LINE", cgmCode(4, 1)},          {"DISJTLINE", cgmCode(4, 2)},
      {"TEXT", cgmCode(4, 4)},           {"RESTRTEXT", cgmCode(4, 5)},     {"APNDTEXT", cgmCode(4, 6)},
      {"POLYGON", cgmCode(4, 7)},        {"POLYGONSET", cgmCode(4, 8)},    {"RECT", cgmCode(4, 11)},
      {"CIRCLE", cgmCode(4, 12)},        {"ARC3PT", cgmCode(4, 13)},       {"ARC3PTCLOSE", cgmCode(4, 14)},
      {"ARCCTR", cgmCode(4, 15)},        {"ARCCTRCLOSE", cgmCode(4, 16)},  {"ELLIPSE", cgmCode(4, 17)},
      {"ELLIPARC", cgmCode(4, 18)},      {"ELLIPARCCLOSE", cgmCode(4, 19)}, {"LINETYPE", cgmCode(5, 2)},
      {"LINEWIDTH", cgmCode(5, 3)},      {"LINECOLR", cgmCode(5, 4)},      {"CHAREXPAN", cgmCode(5, 12)},
      {"TEXTCOLR", cgmCode(5, 14)},      {"CHARHEIGHT", cgmCode(5, 15)},   {"CHARORI", cgmCode(5, 16)},
      {"TEXTALIGN", cgmCode(5, 18)},     {"INTSTYLE", cgmCode(5, 22)},     {"FILLCOLR", cgmCode(5, 23)},
      {"EDGETYPE", cgmCode(5, 27)},      {"EDGEWIDTH", cgmCode(5, 28)},    {"EDGECOLR", cgmCode(5, 29)},
      {"EDGEVIS", cgmCode(5, 30)},       {"COLRTABLE", cgmCode(5, 34)},
  };
  return kCodes;
}

// One table serves the enumerations of all elements, so a word has the same number wherever it
// stands. A word that needed two different values could not be added here. Keys are in capitals
// without "_", as the lexer leaves them.
const QHash<QByteArray, int>& enumerations() {
  static const QHash<QByteArray, int> kValues = {
      {"INTEGER", 0},   {"REAL", 1},     {"ABSTRACT", 0}, {"METRIC", 1},     {"INDEXED", 0},     {"DIRECT", 1},
      {"ABS", 0},       {"ABSOLUTE", 0}, {"SCALED", 1},   {"HOLLOW", 0},     {"SOLID", 1},       {"PAT", 2},
      {"HATCH", 3},     {"EMPTY", 4},    {"OFF", 0},      {"ON", 1},         {"INVIS", 0},       {"VIS", 1},
      {"CLOSEINVIS", 2}, {"CLOSEVIS", 3}, {"PIE", 0},     {"CHORD", 1},      {"NOTFINAL", 0},    {"FINAL", 1},
      {"NORMHORIZ", 0}, {"LEFT", 1},     {"CTR", 2},      {"RIGHT", 3},      {"CONTHORIZ", 4},   {"NORMVERT", 0},
      {"TOP", 1},       {"CAP", 2},      {"HALF", 3},     {"BASE", 4},       {"BOTTOM", 5},      {"CONTVERT", 6},
  };
  return kValues;
}

// The kind says which field counts: number for Number, text for a quoted string or a bare word.
// Number is the default, so the lexer sets the kind just for the other two.
struct Token {
  enum Kind { Number, Text, Word } kind = Number;
  double number = 0;
  QByteArray text;
};

// Enumerations and indexes are whole numbers of 16 and at most 32 bits in
// the binary form; a clear-text number beyond that is damage, not a choice.
constexpr double kMaxEnumerated = 32767;
// Keeps a line or edge type within int, to which the interpreter casts it.
constexpr double kMaxIndex = 2147483647;

QString numberOutOfRange() { return Translate(QStringLiteral("The metafile holds a number out of range.")); }

// Reads the tokens of one element through a cursor. A token of the wrong kind returns false and
// stays where it is, so the next reader sees it again. Precisions have no effect in this encoding.
class TextParams final : public CgmParams {
 public:
  TextParams(const std::vector<Token>& tokens, CgmSink& sink) : m_t(tokens), m_sink(sink) {}
  bool binary() const override { return false; }
  bool integer(double* v) override { return number(v); }
  // The number is taken first and then tested, so 3000000000 is consumed, sets the error and
  // returns false.
  bool index(double* v) override { return number(v) && (std::abs(*v) <= kMaxIndex || outOfRange()); }
  bool real(double* v) override { return number(v); }
  bool floatReal(double* v) override { return number(v); }
  bool vdc(double* v) override { return number(v); }
  bool colourIndex(double* v) override { return number(v); }
  bool directColour(double* rgb) override { return number(&rgb[0]) && number(&rgb[1]) && number(&rgb[2]); }
  bool enumerated(int* v) override {
    if (m_at >= m_t.size()) return false;
    const Token& t = m_t[m_at];
    if (t.kind == Token::Number) {
      // Negated so that a NaN would fail as well. Fractions within the limit are cut: 2.7 becomes
      // 2.
      if (!(std::abs(t.number) <= kMaxEnumerated)) return outOfRange();
      *v = static_cast<int>(t.number);
    } else if (t.kind == Token::Word) {
      const auto it = enumerations().constFind(t.text);
      if (it == enumerations().constEnd()) return false;
      *v = it.value();
    } else {
      return false;
    }
    // Reached on success alone, so a word that is not in the table is left unread.
    ++m_at;
    return true;
  }
  bool string(QString* s) override {
    if (m_at >= m_t.size() || m_t[m_at].kind != Token::Text) return false;
    *s = QString::fromLatin1(m_t[m_at++].text);
    return true;
  }
  bool atEnd() override { return m_at >= m_t.size(); }

 private:
  bool number(double* v) {
    if (m_at >= m_t.size() || m_t[m_at].kind != Token::Number) return false;
    *v = m_t[m_at++].number;
    return true;
  }
  // Returns false so that it can end a condition, and keeps an earlier error if there is one.
  bool outOfRange() {
    if (m_sink.error().isEmpty()) m_sink.error() = numberOutOfRange();
    return false;
  }
  const std::vector<Token>& m_t;
  CgmSink& m_sink;
  size_t m_at = 0;
};

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Splits the text in one forward pass, an element per call of next. Failures go to the sink's
// error, which is how the caller tells them from the end of the file.
class Lexer {
 public:
  Lexer(const QByteArray& bytes, CgmSink& sink) : m_b(bytes), m_sink(sink) {}

  // The next element's keyword and parameters; false at the end of the file
  // or on an error.
  bool next(QByteArray* keyword, std::vector<Token>* tokens) {
    tokens->clear();
    skipBlanks();
    if (m_at >= m_b.size()) return false;
    keyword->clear();
    // "_" and "$" may stand inside a keyword and are dropped: "Beg_MF" becomes "BEGMF". Digits
    // belong to it too, as in ARC3PT.
    while (m_at < m_b.size() && (isLetter(m_b[m_at]) || isDigit(m_b[m_at]) || m_b[m_at] == '_' || m_b[m_at] == '$')) {
      if (m_b[m_at] != '_' && m_b[m_at] != '$') *keyword += static_cast<char>(std::toupper(m_b[m_at]));
      ++m_at;
    }
    // Any other character where a keyword should start ends the walk, a lone ";" included.
    if (keyword->isEmpty()) return fail(Translate(QStringLiteral("The metafile's text cannot be read.")));
    for (;;) {
      skipBlanks();
      if (m_at >= m_b.size()) {
        // The last element may end with the file.
        return *keyword == "ENDMF" ? true : fail(Translate(QStringLiteral("The metafile is cut off.")));
      }
      const char c = m_b[m_at];
      // A terminator inside a string or a comment never gets here, because quoted and skipBlanks
      // pass over those whole.
      if (c == ';' || c == '/') {
        ++m_at;
        return true;
      }
      // Tested before the token is read, so the vector never grows past the limit.
      if (tokens->size() >= kMaxTokens)
        return fail(Translate(QStringLiteral("The metafile holds more than a picture can show; it is not converted.")));
      Token t;
      if (c == '\'' || c == '"') {
        if (!quoted(&t.text)) return false;
        t.kind = Token::Text;
      } else if (isDigit(c) || c == '+' || c == '-' || c == '.') {
        if (!number(&t.number)) return false;
      } else if (isLetter(c)) {
        t.kind = Token::Word;
        while (m_at < m_b.size() && (isLetter(m_b[m_at]) || isDigit(m_b[m_at]) || m_b[m_at] == '_')) {
          if (m_b[m_at] != '_') t.text += static_cast<char>(std::toupper(m_b[m_at]));
          ++m_at;
        }
      } else {
        // Brackets carry no meaning for the readers: "(1,2)(3,4)" yields the tokens 1, 2, 3 and 4.
        ++m_at;  // parentheses and other separators of points
        continue;
      }
      tokens->push_back(std::move(t));
    }
  }

 private:
  bool fail(const QString& message) {
    if (m_sink.error().isEmpty()) m_sink.error() = message;
    return false;
  }
  // Commas count as blanks, so parameters may be parted by either.
  void skipBlanks() {
    while (m_at < m_b.size()) {
      const char c = m_b[m_at];
      if (c == '%') {  // a comment up to the next '%'
        ++m_at;
        while (m_at < m_b.size() && m_b[m_at] != '%') ++m_at;
        // For a comment that is never closed this leaves m_at one past the size, so tests for the
        // end must use >= and not ==.
        ++m_at;
      } else if (c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        ++m_at;
      } else {
        return;
      }
    }
  }
  // Must be called with m_at on the opening quote, which also decides the closing one. 'it''s'
  // gives it's, and a string still open at the end of the file is an error.
  bool quoted(QByteArray* text) {
    const char quote = m_b[m_at++];
    while (m_at < m_b.size()) {
      const char c = m_b[m_at++];
      if (c != quote) {
        *text += c;
        continue;
      }
      if (m_at < m_b.size() && m_b[m_at] == quote) {  // a doubled quote stands for itself
        *text += c;
        ++m_at;
        continue;
      }
      return true;
    }
    return fail(Translate(QStringLiteral("The metafile is cut off.")));
  }
  bool number(double* v) {
    const qsizetype start = m_at;
    // Takes the longest run of characters that could belong to a number, so "1E-5" stays whole.
    // "10-5" is taken whole too and then fails to convert; numbers need a separator between them.
    while (m_at < m_b.size() && (isDigit(m_b[m_at]) || isLetter(m_b[m_at]) || m_b[m_at] == '.' || m_b[m_at] == '#' ||
                                 m_b[m_at] == '+' || m_b[m_at] == '-'))
      ++m_at;
    const QByteArray text = m_b.mid(start, m_at - start);
    bool ok = false;
    double value = 0;
    const qsizetype hash = text.indexOf('#');
    if (hash > 0) {
      const int base = text.left(hash).toInt(&ok);
      if (ok && base >= 2 && base <= 16) value = static_cast<double>(text.mid(hash + 1).toLongLong(&ok, base));
      else ok = false;
    } else {
      value = text.toDouble(&ok);
    }
    if (!ok || !std::isfinite(value) || std::abs(value) > kCgmMaxNumber)
      return fail(numberOutOfRange());
    *v = value;
    return true;
  }

  const QByteArray& m_b;
  CgmSink& m_sink;
  qsizetype m_at = 0;
};

}  // namespace

// Skips blanks and comments first, since they may come before the first keyword. An unclosed
// comment means no match.
bool looksLikeClearTextCgm(const QByteArray& bytes) {
  qsizetype at = 0;
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == '%') {
      at = bytes.indexOf('%', at + 1);
      if (at < 0) return false;
      ++at;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at;
    } else {
      break;
    }
  }
  // Eight bytes leave room for BEGMF with up to three underscores between its letters.
  QByteArray head = bytes.mid(at, 8).toUpper();
  head.replace("_", "");
  return head.startsWith("BEGMF");
}

bool walkClearTextCgm(const QByteArray& bytes, CgmSink& sink) {
  Lexer lexer(bytes, sink);
  QByteArray keyword;
  std::vector<Token> tokens;
  // next clears and refills the same vector, so a TextParams is valid until the following call.
  while (lexer.next(&keyword, &tokens)) {
    const auto it = elementCodes().constFind(keyword);
    if (it == elementCodes().constEnd()) continue;  // an element the drawing does not need
    TextParams params(tokens, sink);
    // The sink's false without an error is the proper end of the metafile; with an error it is a
    // failure.
    if (!sink.element(it.value(), params)) return sink.error().isEmpty();
    if (!sink.error().isEmpty()) return false;
  }
  // Reached when the lexer stops before the sink has. If the lexer failed, its message is kept;
  // otherwise the text ran out before an end the sink accepts.
  if (sink.error().isEmpty()) sink.error() = Translate(QStringLiteral("The metafile is cut off."));
  return false;
}
