#pragma once
#include <QIcon>
#include <QStyle>

// The style's standard icon, read from its picture files only when it is
// first drawn or measured: most pages are not shown at start-up, and their
// buttons' icons need not be decoded before they are. It looks exactly as
// style()->standardIcon(which) does.
QIcon DeferredStandardIcon(QStyle::StandardPixmap which);
