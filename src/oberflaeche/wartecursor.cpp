/*
 * Sets the application-wide wait cursor on construction and restores the previous one on
 * destruction.
 */
#include "oberflaeche/wartecursor.h"

#include <QApplication>

namespace kav::ui {

Wartecursor::Wartecursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

Wartecursor::~Wartecursor() { QApplication::restoreOverrideCursor(); }

} // namespace kav::ui
