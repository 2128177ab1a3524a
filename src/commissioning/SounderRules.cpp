/*
 * Checks a sounder's volume and tone and lists the tones as text lines. The check uses its own
 * number limits rather than the table, so a tone added or removed has to be changed in both.
 */
#include "commissioning/SounderRules.h"

namespace {

struct Tone {
  int number;
  const char* description;
};
// Kept in ascending order, which is also the order of the lines produced.
constexpr Tone kTones[] = {
    {2, "800/970"},
    {3, "Alternating tone telecoms (800/970)"},
    {4, "Alternating High Frequency (2400/2900)"},
    {5, "Security Alarm (2500/3100)"},
    {6, "988/645"},
    {7, "All Clear (660)"},
    {8, "970"},
    {9, "1200"},
    {10, "HF Continuous (2850)"},
    {11, "GasAlarm Tone (150-1000)"},
    {13, "AS2220 evacuate tone (500/1200)"},
    {14, "Swedish alarm tone (660)"},
    {15, "Intermittent tone (970)"},
    {16, "Backup alarm LF & BS5839 pt 1 (660)"},
    {17, "Backup alarm HF & BS5839 pt 1 - second tone (2850)"},
    {18, "LF BS5839 pt 1 (970)"},
    {19, "Intermittent (950)"},
    {20, "800"},
    {21, "Sweep (400-1200)"},
    {22, "Evacuate DIN tone & PFEER (1200-500)"},
    {23, "Fast sweep VdS (2400-2850)"},
    {24, "Slow whoop evacuate Netherlands (500-1200)"},
    {25, "LF Buzz BS5839 pt 1 (800-970)"},
    {26, "Fast sweep LF BS5839 pt 1 (800-970)"},
    {27, "Medium sweep LF BS5839 pt 1 VdS (800-970)"},
    {28, "High frequency Buzz (2400-2850)"},
    {29, "Fast whoop (500-1000)"},
    {30, "Siren style tone (500-1200-500)"},
    {31, "Sweep (800-1000)"},
    {32, "Sweep (2400-2850)"},
    {33, "4000"},
    {36, "Intermittent 13s off (660)"},
    {37, "Intermittent 1.8s off (660)"},
    {38, "Pelican Crossing (2850)"},
};

}  // namespace

bool SounderSettingValid(int volume, int tone) {
  // These three numbers lie inside the range tested next, so they need their own refusal.
  if (tone == 12 || tone == 34 || tone == 35) return false;
  if (tone < 2 || tone > 38) return false;
  return volume >= 1 && volume <= 3;
}

QStringList SounderToneLines() {
  QStringList lines;
  // Padding to three characters aligns the descriptions: tone 8 gives "8  970" and tone 20 gives
  // "20 800".
  for (const Tone& t : kTones)
    lines << QString::number(t.number).leftJustified(3) + QLatin1String(t.description);
  return lines;
}
