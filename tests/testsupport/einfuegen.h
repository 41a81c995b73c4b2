#pragma once

#include <QMetaType>
#include <QString>

class QWidget;

namespace kavtest {

// The ways a user brings text into a field at once.
enum class Einfuegeweg {
    StrgV,           // Ctrl+V
    UmschaltEinfg,   // Shift+Insert
    Menue,           // "Einfügen" from the field's context menu, clicked
    Mittelklick,     // the X11 selection, pasted by the middle button (where there is one)
    Ablegen,         // dragged in from elsewhere and dropped
    Eingabemethode,  // committed by an input method
};

// The text put on the clipboard (the X11 selection for the middle click) and brought into
// the field that has the focus, `feld` (a line edit or an editable combo box), the given
// way, by real key, mouse, drop and input-method events.
void einfuegen(QWidget* feld, const QString& text, Einfuegeweg weg);

// "Einfügen" from the context menu of `w` (a line edit, a combo box, a memo's viewport),
// clicked as the user does it.
void einfuegenAusDemMenue(QWidget* w);

} // namespace kavtest

Q_DECLARE_METATYPE(kavtest::Einfuegeweg)
