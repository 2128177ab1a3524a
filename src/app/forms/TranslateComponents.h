#pragma once
class QWidget;

// Translates the texts a form shows of itself: with no component the form's
// caption and everything it holds, else what the component holds. Labels,
// buttons (caption and hint; buttons with a picture twice, as the system
// always did), group boxes, check boxes, tab captions and list items (the
// selection is kept). Memos, edits, grids and menus are left to the code
// that fills them.
void TranslateComponents(QWidget* form, QWidget* component = nullptr);
