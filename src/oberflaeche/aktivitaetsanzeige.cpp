/*
 * A busy bar with no value or text, hidden until starten and hidden again by stoppen.
 */
#include "oberflaeche/aktivitaetsanzeige.h"

namespace kav::ui {

Aktivitaetsanzeige::Aktivitaetsanzeige(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 0);
    setTextVisible(false);
    hide();
}

void Aktivitaetsanzeige::starten()
{
    m_laeuft = true;
    show();
}

void Aktivitaetsanzeige::stoppen()
{
    m_laeuft = false;
    hide();
}

} // namespace kav::ui
