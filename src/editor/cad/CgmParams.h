#pragma once
#include <QPointF>
#include <QString>

// The element walkers of the two metafile encodings and what they hand to
// the interpreter: one element at a time, its parameters read in order
// through one interface, whatever the encoding.

constexpr int cgmCode(int elementClass, int id) { return elementClass * 128 + id; }

// How the numbers of a binary metafile are written (bits of each kind);
// the descriptor and control elements change them.
struct CgmPrecisions {
  int integer = 16;
  int index = 16;
  int colour = 8;
  int colourIndex = 8;
  int vdcInteger = 16;
  bool realFixed = true;  // fixed point (whole.fraction) or IEEE floating point
  int realWhole = 16;
  int realFraction = 16;
  bool vdcFixed = true;
  int vdcWhole = 16;
  int vdcFraction = 16;
  bool vdcReal = false;  // VDC TYPE
};

// Parameters of one element. Every reader returns false when the element has
// no more parameters of that kind; a number that cannot be right (not finite,
// beyond any drawing) sets the walk's error.
class CgmParams {
 public:
  virtual ~CgmParams() = default;
  virtual bool binary() const = 0;
  virtual bool integer(double* v) = 0;
  virtual bool index(double* v) = 0;
  virtual bool enumerated(int* v) = 0;
  virtual bool real(double* v) = 0;
  // A real that the binary form always writes as 32-bit floating point.
  virtual bool floatReal(double* v) = 0;
  virtual bool vdc(double* v) = 0;
  virtual bool colourIndex(double* v) = 0;
  // The three components as written (the interpreter scales them).
  virtual bool directColour(double* rgb) = 0;
  virtual bool string(QString* s) = 0;
  virtual bool atEnd() = 0;

  bool point(QPointF* p) {
    double x = 0, y = 0;
    if (!vdc(&x) || !vdc(&y)) return false;
    *p = QPointF(x, y);
    return true;
  }
};

class CgmSink {
 public:
  virtual ~CgmSink() = default;
  // One element; false ends the walk (the end of the metafile, or an error).
  virtual bool element(int code, CgmParams& params) = 0;
  virtual CgmPrecisions& precisions() = 0;
  // The walk's first error, empty while there is none.
  virtual QString& error() = 0;
};

// Walk the elements of a metafile; true when its end was reached. On false
// the sink's error says why (set by the walker when it is the file's form).
bool walkBinaryCgm(const QByteArray& bytes, CgmSink& sink);
bool walkClearTextCgm(const QByteArray& bytes, CgmSink& sink);

// Whether the bytes begin like a metafile of that encoding.
bool looksLikeBinaryCgm(const QByteArray& bytes);
bool looksLikeClearTextCgm(const QByteArray& bytes);

// Numbers beyond this are damage in any metafile.
constexpr double kCgmMaxNumber = 1e12;
