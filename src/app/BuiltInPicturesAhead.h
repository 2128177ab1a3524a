#pragma once
#include <QImage>
#include <QVector>
#include <future>
#include <optional>

// The built-in pictures the main window sets up while it starts (the program
// icon, the brand logo, the design-tool icons as drawn and as listed, and the
// grids' status icons), drawn on a helper thread from the start of the
// window's construction while its pages are being built. They are pure
// drawings, so a picture drawn ahead is the very picture drawn on the spot.
// Asking for one waits for the helper if it is not done yet; with no helper
// (none started, no thread to be had, or let go) the picture is drawn on the
// spot. The helper only draws into images of its own; a helper still running
// when the set goes is waited for.
class BuiltInPicturesAhead {
 public:
  void start();
  bool started() const { return m_helper.valid() || m_set.has_value(); }
  // Waits for the helper and lets every picture go.
  void release();

  QImage appIcon();
  QImage brandLogo();
  QImage toolIcon(int index);
  // The tool icon as the design panel lists it: its red made the tools' grey.
  QImage greyToolIcon(int index);
  QImage gridIcon(int index);

 private:
  struct Set {
    QImage appIcon;
    QImage brandLogo;
    QVector<QImage> tools;
    QVector<QImage> greyTools;
    QVector<QImage> grids;
  };
  const Set* ready();
  std::future<Set> m_helper;
  std::optional<Set> m_set;
};
