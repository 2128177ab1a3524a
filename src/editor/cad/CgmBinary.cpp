// The binary encoding of metafiles: elements with a 16-bit header (class,
// id, length; long and partitioned forms), parameters in the precisions the
// metafile sets. Every element is passed by its stated length, so one that
// the reader does not know (or reads only in part) never shifts the rest.
#include <QByteArray>

#include <cmath>
#include <cstring>

#include "app/frmHelperU.h"
#include "editor/cad/CgmParams.h"

namespace {

// Metafile defaults replacements hold elements; they never nest deeper.
constexpr int kMaxDepth = 1;

// Keeps a reference to one element's body and a cursor, m_at, that each successful read moves on.
// The widths are looked up in the sink at every call, so a precision element changes how the
// elements after it are read. The body must outlive the object.
class BinaryParams final : public CgmParams {
 public:
  BinaryParams(const QByteArray& body, CgmSink& sink) : m_b(body), m_sink(sink) {}

  bool binary() const override { return true; }
  bool integer(double* v) override { return signedBits(m_sink.precisions().integer, v); }
  bool index(double* v) override { return signedBits(m_sink.precisions().index, v); }
  // Enumerations take 16 bits here, whatever integer and index precision is set.
  bool enumerated(int* v) override {
    double d = 0;
    if (!signedBits(16, &d)) return false;
    *v = static_cast<int>(d);
    return true;
  }
  bool real(double* v) override {
    const CgmPrecisions& p = m_sink.precisions();
    return readReal(p.realFixed, p.realWhole, p.realFraction, v);
  }
  // The 9 selects the four-byte branch of readReal, so the metafile's own real precision plays no
  // part.
  bool floatReal(double* v) override { return readReal(false, 9, 23, v); }
  bool vdc(double* v) override {
    const CgmPrecisions& p = m_sink.precisions();
    if (!p.vdcReal) return signedBits(p.vdcInteger, v);
    return readReal(p.vdcFixed, p.vdcWhole, p.vdcFraction, v);
  }
  bool colourIndex(double* v) override { return unsignedBits(m_sink.precisions().colourIndex, v); }
  bool directColour(double* rgb) override {
    const int bits = m_sink.precisions().colour;
    return unsignedBits(bits, &rgb[0]) && unsignedBits(bits, &rgb[1]) && unsignedBits(bits, &rgb[2]);
  }
  // One byte gives the length, with 255 as the escape to the long form. A length that runs past
  // the body returns false and leaves *s as it was.
  bool string(QString* s) override {
    if (m_at >= m_b.size()) return false;
    qsizetype length = static_cast<unsigned char>(m_b[m_at++]);
    QByteArray text;
    if (length < 255) {
      if (m_at + length > m_b.size()) return false;
      text = m_b.mid(m_at, length);
      m_at += length;
    } else {
      // Long form: 15-bit lengths, the top bit saying that more follows.
      bool more = true;
      while (more) {
        double header = 0;
        if (!unsignedBits(16, &header)) return false;
        const auto h = static_cast<unsigned>(header);
        // A header of 0x8005 means five bytes and then another header; 0x0005 means five bytes and
        // the end of the string.
        more = (h & 0x8000) != 0;
        length = h & 0x7FFF;
        if (m_at + length > m_b.size()) return false;
        text += m_b.mid(m_at, length);
        m_at += length;
      }
    }
    *s = QString::fromLatin1(text);
    return true;
  }
  bool atEnd() override { return m_at >= m_b.size(); }

 private:
  // The most significant byte comes first: 01 02 gives 258. The size is tested before m_at moves,
  // so a failed call consumes nothing.
  bool take(int bytes, quint64* raw) {
    if (bytes <= 0 || m_at + bytes > m_b.size()) return false;
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(m_b[m_at + i]);
    m_at += bytes;
    *raw = v;
    return true;
  }
  bool unsignedBits(int bits, double* v) {
    quint64 raw = 0;
    if (!take(bits / 8, &raw)) return false;
    *v = static_cast<double>(raw);
    return true;
  }
  bool signedBits(int bits, double* v) {
    quint64 raw = 0;
    if (!take(bits / 8, &raw)) return false;
    // Two's complement for any of the widths: at 16 bits FFFE is 65534 with its sign bit set, and
    // 65534 - 65536 gives -2.
    const quint64 sign = quint64(1) << (bits - 1);
    *v = (raw & sign) ? static_cast<double>(static_cast<qint64>(raw) - static_cast<qint64>(sign << 1))
                      : static_cast<double>(raw);
    return true;
  }
  bool readReal(bool fixed, int whole, int fraction, double* v) {
    if (fixed) {
      double w = 0, f = 0;
      // The whole part carries the sign and the fraction is added to it: at 16.16, FFFE 8000 reads
      // as -2 + 0.5 = -1.5.
      if (!signedBits(whole, &w) || !unsignedBits(fraction, &f)) return false;
      *v = w + std::ldexp(f, -fraction);
      return true;
    }
    quint64 raw = 0;
    double value = 0;
    // precisionElement admits 9/23 and 12/52 as floating point, so any other value here means the
    // eight-byte form.
    if (whole == 9) {
      if (!take(4, &raw)) return false;
      const auto bits = static_cast<quint32>(raw);
      float f = 0;
      std::memcpy(&f, &bits, sizeof f);
      value = f;
    } else {
      if (!take(8, &raw)) return false;
      std::memcpy(&value, &raw, sizeof value);
    }
    if (!std::isfinite(value) || std::abs(value) > kCgmMaxNumber) {
      if (m_sink.error().isEmpty())
        m_sink.error() = Translate(QStringLiteral("The metafile holds a number out of range."));
      return false;
    }
    *v = value;
    return true;
  }

  const QByteArray& m_b;
  CgmSink& m_sink;
  qsizetype m_at = 0;
};

// The caller must have checked that two bytes remain at this position.
quint16 word(const QByteArray& b, qsizetype at) {
  return static_cast<quint16>((static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]));
}

QString cutOff() { return Translate(QStringLiteral("The metafile is cut off.")); }

// Returns false with the sink's error set when the walk fails. *ended becomes true when the sink
// stops the walk without an error, which is how the end of the metafile shows.
bool walk(const QByteArray& bytes, CgmSink& sink, int depth, bool* ended) {
  qsizetype at = 0;
  while (at + 2 <= bytes.size()) {
    const quint16 header = word(bytes, at);
    at += 2;
    const int elementClass = header >> 12;
    const int id = (header >> 5) & 0x7F;
    qsizetype length = header & 0x1F;
    QByteArray body;
    if (length < 31) {
      if (at + length > bytes.size()) {
        sink.error() = cutOff();
        return false;
      }
      body = bytes.mid(at, length);
      // Elements start on even offsets, so an odd body has a pad byte: length 5 moves on by 6. The
      // pad may lie past the last byte; the loop condition then ends the walk.
      at += length + (length & 1);
    } else {
      // Long form, possibly in partitions that each state their length.
      bool more = true;
      while (more) {
        if (at + 2 > bytes.size()) {
          sink.error() = cutOff();
          return false;
        }
        const quint16 part = word(bytes, at);
        at += 2;
        more = (part & 0x8000) != 0;
        length = part & 0x7FFF;
        if (at + length > bytes.size()) {
          sink.error() = cutOff();
          return false;
        }
        // Each partition has its own pad, which is stepped over and kept out of the joined body.
        body += bytes.mid(at, length);
        at += length + (length & 1);
      }
    }
    const int code = cgmCode(elementClass, id);
    if (code == cgmCode(1, 12)) {
      // Metafile defaults replacement: the elements it holds, once.
      if (depth >= kMaxDepth) {
        sink.error() = Translate(QStringLiteral("The metafile nests its defaults too deeply."));
        return false;
      }
      bool inner = false;
      // The held elements go to the same sink, so they set its state just as elements of the main
      // stream do.
      if (!walk(body, sink, depth + 1, &inner) && !sink.error().isEmpty()) return false;
      continue;
    }
    BinaryParams params(body, sink);
    if (!sink.element(code, params)) {
      if (!sink.error().isEmpty()) return false;
      *ended = true;
      return true;
    }
    if (!sink.error().isEmpty()) return false;
  }
  // At the top level, running out of bytes means the sink never saw the end it waits for. A nested
  // body has no end element and simply runs out.
  if (depth == 0) sink.error() = cutOff();
  return depth > 0;
}

}  // namespace

bool looksLikeBinaryCgm(const QByteArray& bytes) {
  // BEGIN METAFILE (class 0, element 1) comes first.
  return bytes.size() >= 2 && (word(bytes, 0) & 0xFFE0) == 0x0020;
}

// Succeeds when the walk had no error and the sink itself ended it.
bool walkBinaryCgm(const QByteArray& bytes, CgmSink& sink) {
  bool ended = false;
  return walk(bytes, sink, 0, &ended) && ended;
}
