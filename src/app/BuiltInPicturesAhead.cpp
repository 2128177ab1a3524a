#include "app/BuiltInPicturesAhead.h"

#include <system_error>

#include "app/BuiltInPictures.h"
#include "app/frmHelperU.h"

namespace {

constexpr int kAppIconSize = 64;

QImage greyed(QImage tool) {
  TfrmHelper::RecolourRed(tool);
  return tool;
}

QImage greyToolOnTheSpot(int index) { return greyed(BuiltInPictures::toolIcon(index)); }

// Picture `index` of `drawn` (no list: nothing drawn ahead), else drawn on the spot.
QImage listedOr(const QVector<QImage>* drawn, int index, QImage (*draw)(int)) {
  return drawn && index >= 0 && index < drawn->size() ? drawn->at(index) : draw(index);
}

}  // namespace

void BuiltInPicturesAhead::start() {
  if (started()) return;
  try {
    // The tool icons first: the window's pages ask for them before the rest.
    m_helper = std::async(std::launch::async, [] {
      Set set;
      for (int i = 0; i < BuiltInPictures::kToolCount; ++i)
        set.tools.append(BuiltInPictures::toolIcon(i));
      for (const QImage& tool : std::as_const(set.tools)) set.greyTools.append(greyed(tool));
      set.appIcon = BuiltInPictures::appIcon(kAppIconSize);
      set.brandLogo = BuiltInPictures::brandLogo();
      for (int i = 0; i < BuiltInPictures::kGridIconCount; ++i)
        set.grids.append(BuiltInPictures::gridIcon(i));
      return set;
    });
  } catch (const std::system_error&) {
    // No thread to be had: each picture is drawn when it is asked for.
  }
}

void BuiltInPicturesAhead::release() {
  if (m_helper.valid()) m_helper.wait();
  m_helper = {};
  m_set.reset();
}

const BuiltInPicturesAhead::Set* BuiltInPicturesAhead::ready() {
  if (m_helper.valid()) m_set = m_helper.get();
  return m_set ? &*m_set : nullptr;
}

QImage BuiltInPicturesAhead::appIcon() {
  const Set* set = ready();
  return set ? set->appIcon : BuiltInPictures::appIcon(kAppIconSize);
}

QImage BuiltInPicturesAhead::brandLogo() {
  const Set* set = ready();
  return set ? set->brandLogo : BuiltInPictures::brandLogo();
}

QImage BuiltInPicturesAhead::toolIcon(int index) {
  const Set* set = ready();
  return listedOr(set ? &set->tools : nullptr, index, BuiltInPictures::toolIcon);
}

QImage BuiltInPicturesAhead::greyToolIcon(int index) {
  const Set* set = ready();
  return listedOr(set ? &set->greyTools : nullptr, index, greyToolOnTheSpot);
}

QImage BuiltInPicturesAhead::gridIcon(int index) {
  const Set* set = ready();
  return listedOr(set ? &set->grids : nullptr, index, BuiltInPictures::gridIcon);
}
