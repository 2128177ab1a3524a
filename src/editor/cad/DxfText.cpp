/*
 * Turns the raw bytes of DXF strings into readable text in two independent passes over the
 * characters. dxfText() decodes the bytes and replaces character escapes; dxfPlainMText() strips
 * the markup of multi-line text. The second knows no "\U+" escape and would drop it up to the next
 * ';', so such text has to go through dxfText() first.
 */
#include "editor/cad/DxfText.h"

#include "platform/Numbers.h"
#include "platform/TextFile.h"

QString dxfText(const QByteArray& raw) {
  const QString in = TextFile::decode(raw);
  QString out;
  out.reserve(in.size());
  for (int i = 0; i < in.size(); ++i) {
    const QChar c = in.at(i);
    // All four hex digits must be present, otherwise the backslash is kept as ordinary text.
    // "\U+00B0" becomes the single character 0x00B0.
    if (c == u'\\' && in.mid(i + 1, 2).compare(QLatin1String("U+"), Qt::CaseInsensitive) == 0 &&
        i + 6 < in.size() && isHexDigit(in.at(i + 3)) && isHexDigit(in.at(i + 4)) &&
        isHexDigit(in.at(i + 5)) && isHexDigit(in.at(i + 6))) {
      out.append(QChar(in.mid(i + 3, 4).toUShort(nullptr, 16)));
      // The loop adds one more, so the seven characters of the escape are passed.
      i += 6;
      continue;
    }
    if (c == u'%' && i + 2 < in.size() && in.at(i + 1) == u'%') {
      const QChar code = in.at(i + 2).toLower();
      // An unknown code keeps its three characters, while %%u and %%o match no branch and vanish.
      if (code == u'c') out.append(QChar(0x2300));
      else if (code == u'd') out.append(QChar(0x00B0));
      else if (code == u'p') out.append(QChar(0x00B1));
      else if (code == u'%') out.append(u'%');
      else if (code != u'u' && code != u'o') out.append(in.mid(i, 3));
      i += 2;
      continue;
    }
    out.append(c);
  }
  return out;
}

QString dxfPlainMText(const QString& formatted) {
  QString out;
  out.reserve(formatted.size());
  for (int i = 0; i < formatted.size(); ++i) {
    const QChar c = formatted.at(i);
    // Bare braces only group; escaped ones reach the switch below and are kept.
    if (c == u'{' || c == u'}') continue;
    if (c != u'\\' || i + 1 >= formatted.size()) {
      out.append(c);
      continue;
    }
    const QChar code = formatted.at(++i);
    switch (code.unicode()) {
      case 'P':
        out.append(u'\n');
        break;
      case '~':
        out.append(u' ');
        break;
      case '\\':
      case '{':
      case '}':
        out.append(code);
        break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N':
        break;  // switches without a value
      case 'S': {  // stacked fraction "\Sa^b;" shown as "a/b"
        const int end = formatted.indexOf(u';', i);
        // Without a closing ';' the rest of the text is the fraction, and the loop ends after it.
        // "\S1^2;" gives "1/2".
        QString stacked = formatted.mid(i + 1, end < 0 ? -1 : end - i - 1);
        stacked.replace(u'^', u'/').replace(u'#', u'/');
        out.append(stacked);
        i = end < 0 ? formatted.size() : end;
        break;
      }
      default: {  // a code with a value up to ';' (\A1; \H2.5x; \fArial|b0; \C1; ...)
        const int end = formatted.indexOf(u';', i);
        i = end < 0 ? formatted.size() : end;
        break;
      }
    }
  }
  return out;
}
