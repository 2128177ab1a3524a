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
  return set && index >= 0 && index < set->tools.size() ? set->tools[index]
                                                        : BuiltInPictures::toolIcon(index);
}

QImage BuiltInPicturesAhead::greyToolIcon(int index) {
  const Set* set = ready();
  return set && index >= 0 && index < set->greyTools.size()
             ? set->greyTools[index]
             : greyed(BuiltInPictures::toolIcon(index));
}

QImage BuiltInPicturesAhead::gridIcon(int index) {
  const Set* set = ready();
  return set && index >= 0 && index < set->grids.size() ? set->grids[index]
                                                        : BuiltInPictures::gridIcon(index);
}
