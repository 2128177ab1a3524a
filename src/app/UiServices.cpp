/*
 * Gives access to the installed user interface and stands in for it when there is none. ui() picks
 * the object at each call, so setUi takes effect at once, while HeadlessUi prints messages and
 * answers as if the user had backed out. The button table behind escapeResult and defaultResult is
 * indexed by message kind.
 */
#include "app/UiServices.h"

#include <cstdio>

namespace {

struct KindButtons {
  bool yes, no, ok, cancel;
};

constexpr KindButtons kButtons[10] = {
    {true, true, false, false},   // 0 confirmation Yes/No
    {false, false, true, false},  // 1 warning OK
    {false, false, true, false},  // 2 error OK
    {true, true, false, false},   // 3 warning Yes/No
    {true, true, false, true},    // 4 warning Yes/No/Cancel
    {false, false, true, false},  // 5 information OK
    {false, false, true, true},   // 6 warning OK/Cancel
    {false, false, true, true},   // 7 warning OK/Cancel, compact
    {true, true, false, false},   // 8 information Yes/No
    {true, true, false, false},   // 9 confirmation Yes/No
};

class HeadlessUi final : public UiServices {
 public:
  int messageBox(int kind, const QString& caption, const QString& text) override {
    std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
    return escapeResult(kind);
  }
  void plainMessage(const QString& text) override {
    std::fprintf(stderr, "%s\n", qPrintable(text));
  }
  QString fileDialog(const FileDialogRequest&) override { return QString(); }
  QString askText(const QString&, const QString&, bool, bool* ok) override {
    if (ok) *ok = false;
    return QString();
  }
};

HeadlessUi gHeadless;
UiServices* gInstalled = nullptr;

}  // namespace

UiServices* ui() { return gInstalled ? gInstalled : &gHeadless; }

// Only the pointer is kept, so the object must outlive its installation.
void setUi(UiServices* services) { gInstalled = services; }

int escapeResult(int kind) {
  if (kind < 0 || kind > 9) return -1;
  const KindButtons& b = kButtons[kind];
  // Kind 4 has Yes, No and Cancel and gives mrCancel; kind 0 lacks Cancel and gives mrNo; kind 1
  // has only OK and gives mrOk.
  if (b.cancel) return mrCancel;
  if (b.no) return mrNo;
  return mrOk;
}

int defaultResult(int kind) {
  if (kind < 0 || kind > 9) return -1;
  return kButtons[kind].ok ? mrOk : mrYes;
}
