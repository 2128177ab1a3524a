// The program's look on a form: light grey faces, white or pale input fields,
// pale blue highlight panels, read-only fields in grey text, no edit menu on
// text fields, and a thin frame along the form's edges.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "app/Colours.h"
#include "app/StyleRules.h"
#include "app/forms/Controls.h"
#include "app/forms/frmHelperStyle.h"

namespace {

using StyleRules::Kind;

// The order of the tests matters. Memos and labels derive from QFrame and would end up as panels
// if that test came first, and a top-level window has to be caught before the test for plain
// widgets.
Kind kindOf(const QWidget* w) {
  if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) return Kind::Memo;
  if (qobject_cast<const QLineEdit*>(w)) return Kind::Edit;
  if (qobject_cast<const StringGrid*>(w)) return Kind::Grid;
  if (qobject_cast<const QLabel*>(w)) return Kind::Label;
  if (const auto* box = qobject_cast<const QGroupBox*>(w))
    return box->property("radioGroup").toBool() ? Kind::RadioGroup : Kind::GroupBox;
  if (w->isWindow()) return Kind::Form;
  if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
      qobject_cast<const QTabWidget*>(w))
    return Kind::Other;
  // Compares the exact meta-object, so a QWidget subclass with its own Q_OBJECT is not taken for a
  // panel unless it is a QFrame.
  if (w->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QFrame*>(w))
    return Kind::Panel;
  return Kind::Other;
}

bool isReadOnly(const QWidget* w) {
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
  if (const auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->isReadOnly();
  if (const auto* t = qobject_cast<const QTextEdit*>(w)) return t->isReadOnly();
  return false;
}

void applyColours(QWidget* w, Kind kind) {
  const int designed = designColourOf(w);
  const StyleRules::Result r = StyleRules::Apply(kind, designed, isReadOnly(w), tagOf(w));
  // A negative colour and kKeep both mean "leave alone". If both apply, no palette is set and the
  // widget goes on inheriting its colours.
  if (r.colour < 0 && r.textColour == StyleRules::kKeep) return;
  QPalette pal = w->palette();
  const bool field = kind == Kind::Memo || kind == Kind::Edit || kind == Kind::Grid;
  if (r.colour >= 0) {
    // Input fields paint their background with Base, other widgets with Window. A child does not
    // fill its Window colour by itself, hence the auto-fill; for the plain face colour the
    // parent's background is left to show through.
    pal.setColor(field ? QPalette::Base : QPalette::Window, ColorFromInt(r.colour));
    if (!field && r.colour != Look::kFace) w->setAutoFillBackground(true);
  }
  if (r.textColour != StyleRules::kKeep) pal.setColor(QPalette::Text, ColorFromInt(r.textColour));
  w->setPalette(pal);
}

void styleChildren(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // Child windows are left out, since StyleForm treats a window as a form of its own, and so is
    // the frame drawn along the edges.
    if (!w || w->isWindow() || dynamic_cast<ClientFrame*>(w)) continue;
    const Kind kind = kindOf(w);
    applyColours(w, kind);
    // A field that already has another menu policy, such as a menu of its own, keeps it.
    if ((kind == Kind::Memo || kind == Kind::Edit) &&
        w->contextMenuPolicy() == Qt::DefaultContextMenu)
      w->setContextMenuPolicy(Qt::PreventContextMenu);  // no edit menu on text fields
    // Stops at memos and grids, whose children are inner parts such as the viewport and the scroll
    // bars.
    if (kind != Kind::Memo && kind != Kind::Grid) styleChildren(w);
  }
}

}  // namespace

// Null is ignored. For a component that is not a window only its children are styled, not the
// component itself, which allows controls added later to be styled by their container.
void StyleForm(QWidget* component) {
  if (!component) return;
  if (component->isWindow()) {
    applyColours(component, Kind::Form);
    // The property marks a form that has its frame, so styling it again renews the colours without
    // stacking a second one. The form owns the frame as its parent.
    if (!component->property("qvFramed").toBool()) {
      component->setProperty("qvFramed", true);
      new ClientFrame(component);
    }
  }
  styleChildren(component);
}
