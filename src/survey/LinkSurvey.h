#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

// The link survey between two test devices: the dongle's "SURVEY" command
// puts it and both devices into a survey exchange, after which the dongle
// reports one line per exchange with the level at which each device heard
// the other. This header holds the vocabulary without a window: the command
// and stop-frame builders, the line decoder, the 20-sample windows, the
// error-rate filter, the VdS status panel's state and the graph history.
// LinkSurveyRun (LinkSurveyRun.h) drives them tick by tick.

constexpr int kSurveyWindow = 20;
constexpr int kSurveyGraphPoints = 256;  // indexes 0..255; points at 1..count
constexpr int kSurveyFilterHistory = 128;
constexpr int kSurveySilenceMs = 5000;   // a longer silence restarts the survey
constexpr int kSurveyMaxRestarts = 5;    // the sixth silent period stops it

// What the "SURVEY" command carries (values 0..255 each).
struct SurveyParams {
  int kind1 = 0;  // 0 sensor, 1 other
  int addr1 = 1;  // after the R. Indicator rule
  int kind2 = 0;
  int addr2 = 2;
  int antenna = 0;
  int channel = 0;      // the survey channel
  int commChannel = 0;  // the channel on which the devices are reached first
  int speed = 2;
  int sync[3] = {0x11, 0x22, 0x33};
  bool inverted = false;  // the two devices exchange their places
};

// "SURVEY t1 a1 ant sch a2 t2 spd s1 s2 s3 cch" (with "inv": t2 a2 ant sch a1 t1 ...).
QByteArray SurveyCommand(const SurveyParams& p);
// The capture tick's interval for a speed: speed x 50 + 51 ms.
int SurveyCaptureIntervalMs(int speed);
// The device kind of a type code: 0 for the sensors 1, 2, 3 and 7, else 1.
int SurveyKindOfType(int type);
// The type code that the stop and the restarts use for a kind: 5 for kind 1, else 1.
int SurveyTypeOfKind(int kind);
// The address an R. Indicator (type 8) is surveyed at: + 160 below 160, and
// 255 when that passes 249; any other type keeps its address.
int SurveyAddress(int type, int address);

// The two stop frames that release the devices from the survey, addressed to
// device #1 as "SEND" command texts (without prefix and checksum).
QByteArray SurveyStopFrame1(int typeCode1, int address1, int commChannel, int channel,
                            const int sync[3]);
QByteArray SurveyStopFrame2(int typeCode1, int address1, int channel, const int sync[3]);

// A decimal byte typed in the admin fields: a whole number 0..255.
bool ParseSurveyByte(const QString& text, int* value);
// The admin sync text "$HH:$HH:$HH", exactly so (case of the digits free).
bool ParseSurveySyncText(const QString& text, int sync[3]);

// One decoded survey line.
struct SurveyReading {
  int levelA = 0;  // raw level at which the second device of the command heard the first
  int levelB = 0;  // and the first the second
  int countH = 0;  // byte 6, bits 5-4
  int countL = 0;  // byte 6, bits 1-0
  // The error-rate class: the smaller count when both are above 0, else 0.
  int errorRateClass() const;
  // No frame was heard in one direction.
  bool unheard() const { return levelA == 0 || levelA == 255 || levelB == 0 || levelB == 255; }
};

// A captured line as a survey reading: 22 hex characters starting "0B", or,
// unless `ex0A`, 20 starting "0A"; every pair hexadecimal. False (and a
// zeroed reading) for any other line.
bool ParseSurveyLine(const QByteArray& line, bool ex0A, SurveyReading* reading);

// The majority vote with hysteresis over the last N error-rate classes.
class ErrorRateFilter {
 public:
  ErrorRateFilter() { reset(); }
  void reset();
  // Adds class c (0..3) and returns the filtered class, or -1 while the
  // history is too short. `shown` is the class on display, which wins a tie;
  // the length is held to 1..128 and the hysteresis to 0..length.
  int add(int c, int shown, int length, int hysteresis);
  int phase() const { return m_phase; }

 private:
  std::array<int, kSurveyFilterHistory> m_history{};
  int m_index = 0;
  int m_phase = 0;
};

// The VdS status panel: a circle and its text.
class VdsStatus {
 public:
  enum class Look { Face, Black, Red, Lime };
  VdsStatus() { show(-2); }
  // -2 resets; a value outside 0..3 counts a call without information (the
  // tenth shows "NO COMMUNICATION"); 0..3 show the class.
  void show(int c);
  Look look() const { return m_look; }
  QString text() const { return m_text; }
  int counter() const { return m_counter; }

 private:
  Look m_look = Look::Face;
  QString m_text;
  int m_counter = 0;
};

// The level history of the graph: both directions, -1 = a gap.
struct SurveyGraph {
  std::array<int, kSurveyGraphPoints> a{};
  std::array<int, kSurveyGraphPoints> b{};
  int count = 0;
  SurveyGraph() { clear(); }
  void clear();
  // The next point; after 255 points the oldest leaves.
  void add(int levelA, int levelB);
};

// The two 20-sample windows of the survey, one write index for both.
struct SurveyWindows {
  std::array<int, kSurveyWindow> a{};
  std::array<int, kSurveyWindow> b{};
  int index = 0;
  SurveyWindows() { clear(); }
  void clear();
  void put(int levelA, int levelB);
  bool full() const;
  int averageA() const;  // sum / 20, truncated
  int averageB() const;
};

// The weaker direction of two averages: the larger raw value is the weaker
// signal, equal averages take A; with "inv" the direction is exchanged.
struct WeakerDirection {
  int average = -1;
  int direction = 0;  // 0: heard by device 2 (device 1's power), 1: device 2's power
};
WeakerDirection SurveyWeakerDirection(int averageA, int averageB, bool inverted);

// The survey log: the file in the user folder named by the translated
// "survey.log" (a translation that is no plain file name gives "survey.log"),
// its header for a new file, and one line per consumed captured line.
QString SurveyLogPath(const QString& userDir);
QByteArray SurveyLogHeader();
QByteArray SurveyLogLine(const QString& time, const QString& rssiText, const QString& attText,
                         int errorRateClass, int quality);
// Appends one line (the header first when the file is new); false when the
// file cannot be written, which the survey passes over.
bool AppendSurveyLog(const QString& path, const QByteArray& line);

// The stop passes of a survey stop: at most `passes` passes within a budget
// of `budget` runs (a negative budget counts as 0), a failed last pass made
// again while the budget lasts. `pass(first)` runs one pass; true when the
// last pass that ran succeeded (false also when none could run).
bool RunSurveyStopPasses(int passes, int budget, const std::function<bool(bool first)>& pass);
