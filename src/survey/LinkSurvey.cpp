/*
 * Builds the survey's command texts, decodes the captured lines and keeps the state that turns
 * readings into a display. A line passes through ParseSurveyLine into a SurveyReading, whose
 * levels suit the windows and the graph and whose errorRateClass suits the filter. In the level
 * histories -1 marks an empty slot, so it must never stand for a real level. The filter, the
 * status panel and the windows carry state from call to call, so the order of calls matters.
 */
#include "survey/LinkSurvey.h"

#include <algorithm>

#include "dongle/DongleText.h"
#include "dongle/RadioFrames.h"
#include "platform/Numbers.h"

namespace {

constexpr int kLine0B = 22;
constexpr int kLine0A = 20;
constexpr int kByteCounts = 6;
constexpr int kByteLevelA = 7;
constexpr int kByteLevelB = 8;
constexpr int kSyncTextLength = 11;

// Bytes 0..n-1 of a hex text; false when a pair is not hexadecimal.
bool hexBytes(const QByteArray& text, int n, int* out) {
  // The text must hold at least 2n characters. On a bad pair the bytes before it are already in
  // out, so callers must drop the result.
  for (int i = 0; i < n; ++i) {
    const int high = hexDigit(text.at(2 * i));
    const int low = hexDigit(text.at(2 * i + 1));
    if (high < 0 || low < 0) return false;
    out[i] = high * 16 + low;
  }
  return true;
}

QByteArray sendText(const QList<int>& bytes) {
  QByteArray text = "SEND";
  for (int b : bytes) text += ' ' + Hex2(b);
  return text;
}

// 10h + the kind of device #1's type code.
int stopKindByte(int typeCode1) { return 0x10 + KindOf(typeCode1); }

}  // namespace

QByteArray SurveyCommand(const SurveyParams& p) {
  QList<int> fields;
  // Inverting swaps the two ends, each with its kind and address, while antenna and channel keep
  // their places in the middle.
  if (p.inverted)
    fields = {p.kind2, p.addr2, p.antenna, p.channel, p.addr1, p.kind1};
  else
    fields = {p.kind1, p.addr1, p.antenna, p.channel, p.addr2, p.kind2};
  fields << p.speed << p.sync[0] << p.sync[1] << p.sync[2] << p.commChannel;
  QByteArray text = "SURVEY";
  for (int f : fields) text += ' ' + Hex2(f);
  return text;
}

// Speed 2 gives 151 ms.
int SurveyCaptureIntervalMs(int speed) { return speed * 50 + 51; }

int SurveyKindOfType(int type) { return KindOf(type); }

int SurveyTypeOfKind(int kind) { return kind == 1 ? 5 : 1; }

int SurveyAddress(int type, int address) { return RadioAddress(type, address); }

QByteArray SurveyStopFrame1(int typeCode1, int address1, int commChannel, int channel,
                            const int sync[3]) {
  return sendText({0x00, commChannel, channel, sync[0], sync[1], sync[2], 0x0F, 0x0B,
                   stopKindByte(typeCode1), address1, address1, 0x00, 0x0D, 0x23, 0x5E, 0x5D,
                   0x00, channel});
}

QByteArray SurveyStopFrame2(int typeCode1, int address1, int channel, const int sync[3]) {
  return sendText({0x00, channel, channel, sync[0], sync[1], sync[2], 0x0F, 0x06,
                   stopKindByte(typeCode1), address1, address1, 0x00, 0x0C});
}

bool ParseSurveyByte(const QString& text, int* value) {
  int v = 0;
  if (!StrToIntChecked(text.trimmed(), &v) || v < 0 || v > 255) return false;
  *value = v;
  return true;
}

bool ParseSurveySyncText(const QString& text, int sync[3]) {
  const QByteArray t = text.trimmed().toLatin1();
  // The fixed length makes the indexing below valid: "$11:$22:$33" has 11 characters, with groups
  // starting at 0, 4 and 8.
  if (t.size() != kSyncTextLength) return false;
  int bytes[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const int at = 4 * i;
    if (t.at(at) != '$' || (i < 2 && t.at(at + 3) != ':')) return false;
    if (!hexBytes(t.mid(at + 1, 2), 1, &bytes[i])) return false;
  }
  // Copied once all three groups have parsed, so a failed text leaves the caller's sync bytes as
  // they were.
  std::copy(bytes, bytes + 3, sync);
  return true;
}

int SurveyReading::errorRateClass() const {
  return countH > 0 && countL > 0 ? std::min(countH, countL) : 0;
}

bool ParseSurveyLine(const QByteArray& line, bool ex0A, SurveyReading* reading) {
  *reading = SurveyReading();
  const QByteArray text = line.trimmed();
  const bool long0B = text.size() == kLine0B && text.startsWith("0B");
  const bool short0A = !ex0A && text.size() == kLine0A && text.startsWith("0A");
  if (!long0B && !short0A) return false;
  // Sized for the 11 bytes of the longer form; the shorter one fills 10, which still covers the
  // last index read, 8.
  int bytes[kLine0B / 2];
  if (!hexBytes(text, static_cast<int>(text.size()) / 2, bytes)) return false;
  // A byte of 0x32 gives countH 3 and countL 2, hence error-rate class 2.
  reading->countH = (bytes[kByteCounts] >> 4) & 0x03;
  reading->countL = bytes[kByteCounts] & 0x03;
  reading->levelA = bytes[kByteLevelA];
  reading->levelB = bytes[kByteLevelB];
  return true;
}

void ErrorRateFilter::reset() {
  m_history.fill(-1);
  m_index = 0;
  m_phase = 0;
}

int ErrorRateFilter::add(int c, int shown, int length, int hysteresis) {
  const int n = std::clamp(length, 1, kSurveyFilterHistory);
  const int h = std::clamp(hysteresis, 0, n);
  // The phase counts completed rounds of n calls, and the first two rounds are not stored. With n
  // = 4, calls 1 to 8 are discarded, call 9 is the first one kept, and call 10 brings the history
  // to the required half and gives the first result.
  if (m_phase >= 2) m_history[m_index] = c;
  if (++m_index >= n) {
    m_index = 0;
    ++m_phase;
  }
  if (m_phase < 2) return -1;
  int count[4] = {0, 0, 0, 0};
  int filled = 0;
  for (int i = 0; i < n; ++i) {
    const int v = m_history[i];
    if (v < 0 || v > 3) continue;
    ++count[v];
    ++filled;
  }
  if (filled < n / 2) return -1;
  // The leading class gets a bonus of h votes, capped at n - h. With n = 20 and h = 3, a count of
  // 9 is held as 12, so another class needs 13 to replace it.
  const auto held = [&](int value) { return h > 0 ? std::min(value + h, n - h) : value; };
  const int cur = shown >= 0 && shown <= 3 ? shown : -1;
  int best = count[0];
  int result = 0;
  if (cur >= 0) {
    best = held(count[cur]);
    result = cur;
  }
  for (int k = 0; k < 4; ++k) {
    if (count[k] > best && k != cur) {
      // The new leader gets the bonus too, so a class tested later must beat the raised count.
      best = held(count[k]);
      result = k;
    }
  }
  return result;
}

void VdsStatus::show(int c) {
  if (c == -2) {
    m_counter = 0;
    m_look = Look::Face;
    m_text = QStringLiteral("NO INFORMATION");
  } else if (c < 0 || c > 3) {
    // The first nine calls leave the previous look standing. Classes 0 to 3 do not restart the
    // count; -2 and the tenth call do.
    if (++m_counter >= 10) {
      m_look = Look::Black;
      m_text = QStringLiteral("NO COMMUNICATION");
      m_counter = 0;
    }
  } else if (c <= 1) {
    m_look = Look::Red;
    m_text = QStringLiteral("LOST COMM > 20%");
  } else {
    m_look = Look::Lime;
    m_text = QStringLiteral("LOST COMM < 20%");
  }
}

void SurveyGraph::clear() {
  a.fill(-1);
  b.fill(-1);
  count = 0;
}

void SurveyGraph::add(int levelA, int levelB) {
  // Slot 0 is never the newest point: the first add writes slot 1. At 255 points both series move
  // down one slot together and the new levels go into slot 255.
  if (count == kSurveyGraphPoints - 1) {
    std::copy(a.begin() + 1, a.end(), a.begin());
    std::copy(b.begin() + 1, b.end(), b.begin());
  } else {
    ++count;
  }
  a[count] = levelA;
  b[count] = levelB;
}

void SurveyWindows::clear() {
  // The write index can stay where it is, because full() needs all 20 slots refilled and the
  // averages do not depend on the starting slot.
  a.fill(-1);
  b.fill(-1);
}

void SurveyWindows::put(int levelA, int levelB) {
  a[index] = levelA;
  b[index] = levelB;
  index = (index + 1) % kSurveyWindow;
}

bool SurveyWindows::full() const {
  // A -1 stored by put keeps the window from being full until that slot is overwritten 20 calls
  // later. Take the averages only when this holds, since they would add the -1 values to the sum.
  return std::none_of(a.begin(), a.end(), [](int v) { return v == -1; }) &&
         std::none_of(b.begin(), b.end(), [](int v) { return v == -1; });
}

int SurveyWindows::averageA() const {
  int sum = 0;
  for (int v : a) sum += v;
  return sum / kSurveyWindow;
}

int SurveyWindows::averageB() const {
  int sum = 0;
  for (int v : b) sum += v;
  return sum / kSurveyWindow;
}

WeakerDirection SurveyWeakerDirection(int averageA, int averageB, bool inverted) {
  WeakerDirection w{averageA, 0};
  // Averages 180 and 190 give 190 with direction 1; inverting makes the direction 0 but keeps the
  // average.
  if (averageA < averageB) w = {averageB, 1};
  if (inverted) w.direction = 1 - w.direction;
  return w;
}

bool RunSurveyStopPasses(int passes, int budget, const std::function<bool(bool first)>& pass) {
  budget = std::max(0, budget);
  int index = 0;
  bool ran = false;
  bool lastOk = false;
  while (index < passes && budget > 0) {
    --budget;
    lastOk = pass(!ran);
    ran = true;
    // A failed pass before the last still advances; the last one is repeated. With 3 passes, a
    // budget of 5 and a last pass that keeps failing, it runs three times and the result is false.
    if (!(index == passes - 1 && !lastOk)) ++index;
  }
  return ran && lastOk;
}
