#include "app/forms/ProgramLook.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

#include "app/Colours.h"

void ApplyProgramLook(QApplication& app) {
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette pal = app.palette();
  const QColor face = ColorFromInt(Look::kFace);
  pal.setColor(QPalette::Window, face);
  pal.setColor(QPalette::Button, face);
  pal.setColor(QPalette::Highlight, ColorFromInt(Look::kSelected));
  pal.setColor(QPalette::HighlightedText, Qt::black);
  app.setPalette(pal);
  QFont font = app.font();
  font.setPointSize(10);
  app.setFont(font);
}
