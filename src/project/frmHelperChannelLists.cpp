// The text form of packed channel lists and the tests on them; packing,
// counting and the phase fields are in app/ChannelList.cpp. A list of two
// to five backup channels is stored as -(c1 + c2*32 + c3*1024 + c4*32768 +
// c5*1048576); one backup channel is stored as itself.
#include <QStringList>

#include "platform/Numbers.h"
#include "app/frmHelperChannelList.h"
#include "project/frmHelperChannelLists.h"

namespace {

constexpr int kMaxBackupChannels = 5;
constexpr int kLowestChannel = 1;
constexpr int kHighestChannel = 17;

bool isChannel(int value) { return value >= kLowestChannel && value <= kHighestChannel; }

}  // namespace

int ChannelListItem(int fallback, int list, int k) {
  if (k < 2 || k > 6) return fallback;
  if (list >= 0) return list;
  const qint64 negated = -static_cast<qint64>(list);
  return static_cast<int>((negated >> (5 * (k - 2))) & 0x1F);
}

bool ChannelListHas(int channel, int list) {
  int count = 0;
  int channels[kMaxBackupChannels];
  UnpackChannelList(list, count, channels);
  for (int i = 0; i < count; ++i)
    if (channels[i] == channel) return true;
  return false;
}

int ParseChannelList(const QString& text) {
  if (text.isEmpty()) return 0;
  if (!text.contains(u';')) {
    int value = 0;
    return StrToIntChecked(text, &value) && isChannel(value) ? value : 0;
  }
  for (const QChar c : text)
    if (!(c.isDigit() && c.unicode() < 128) && c != u';') return 0;
  if (text.contains(QStringLiteral(";;"))) return 0;
  QStringList items = text.split(u';');
  if (items.constLast().isEmpty()) items.removeLast();  // one final ";" is allowed
  if (items.size() > kMaxBackupChannels) return 0;
  qint64 packed = 0;
  int weight = 1;
  for (const QString& item : items) {
    bool ok = false;
    const int channel = item.toInt(&ok);
    if (item.isEmpty() || !ok || !isChannel(channel)) return 0;
    packed += qint64(channel) * weight;
    weight *= 32;
  }
  if (items.size() == 1) return static_cast<int>(packed);
  return -static_cast<int>(packed);
}

QString ChannelListText(int list) {
  const int n = ChannelListCount(list) - 1;
  if (n <= 1) return QString::number(list);
  int channels[kMaxBackupChannels];
  for (int k = 2; k <= n + 1; ++k) channels[k - 2] = ChannelListItem(0, list, k);
  return JoinNumbers(channels, n);
}

QString JoinNumbers(const int values[], int count) {
  QStringList parts;
  for (int i = 0; i < count; ++i) parts.append(QString::number(values[i]));
  return parts.join(u';');
}
