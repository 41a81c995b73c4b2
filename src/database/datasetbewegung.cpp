// Dataset: moving between rows, and a detail dataset following its master.

#include "database/datasetintern.h"

namespace kav::db {

void Dataset::SetMaster(Dataset* master, const QString& linkFeld)
{
    if (m_master)
        std::erase(m_master->m_details, this);
    m_master = master;
    m_linkFeld = linkFeld.toUpper();
    if (m_master)
        m_master->m_details.push_back(this);
}

void Dataset::detailsFolgen()
{
    if (m_state == DatasetState::Edit)
        return;
    for (Dataset* d : m_details)
        d->masterGewechselt();
}

void Dataset::detailsFolgenWennGewechselt()
{
    // The master's record saved or given up stays its current one: a detail read for it
    // keeps what is pending there for its own window to store or drop.
    for (Dataset* d : m_details)
        if (!d->m_gelesenFuer || *d->m_gelesenFuer != d->linkWert())
            d->masterGewechselt();
}

void Dataset::masterGewechselt()
{
    if (Active())
        Refresh();
}

QVariant Dataset::linkWert() const
{
    if (!m_master || !m_master->Active())
        return {};
    const Feld* f = m_master->FindField(m_linkFeld);
    return f ? f->Value() : QVariant();
}

void Dataset::detailsAbschliessen()
{
    // A pending detail record is settled while it still belongs to the current record:
    // when storing it fails, master and detail stay together where they were.
    for (Dataset* d : m_details)
        d->CheckBrowseMode();
}

void Dataset::zeigeAuf(int zeile)
{
    if (zeile == m_pos)
        return;
    detailsAbschliessen();
    m_pos = zeile;
    melden(false);
    detailsFolgen();
}

void Dataset::MoveTo(int zeile)
{
    pruefeAktiv();
    if (zeile < 0 || zeile >= Zeilenzahl() || zeile == m_pos)
        return;
    // The target is known by its row, since settling may insert or move the pending one.
    int echt = zeile;
    if (m_state == DatasetState::Insert && zeile > m_pos)
        --echt;
    const QByteArray ziel = m_zeilen[size_t(echt)];
    CheckBrowseMode();
    for (size_t i = 0; i < m_zeilen.size(); ++i) {
        if (m_zeilen[i].constData() == ziel.constData()) {
            zeigeAuf(int(i));
            return;
        }
    }
}

void Dataset::First()
{
    pruefeAktiv();
    CheckBrowseMode();
    if (!m_zeilen.empty())
        zeigeAuf(0);
}

void Dataset::Last()
{
    pruefeAktiv();
    CheckBrowseMode();
    if (!m_zeilen.empty())
        zeigeAuf(int(m_zeilen.size()) - 1);
}

} // namespace kav::db
