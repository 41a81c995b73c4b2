// Dataset: opening and closing, insert, edit, post, cancel, delete, settling a pending
// record, reading again, and the state taken and given back around a unit of work.

#include "basis/fehler.h"
#include "database/connection.h"
#include "database/datasetintern.h"
#include "database/fbclient.h"

namespace kav::db {

void Dataset::Open()
{
    if (Active())
        return;
    lesen();
    m_state = DatasetState::Browse;
    m_modified = false;
    m_pos = m_zeilen.empty() ? -1 : 0;
    melden(true);
    detailsFolgen();
}

void Dataset::Close()
{
    if (!Active())
        return;
    m_zeilen.clear();
    m_zeilen.shrink_to_fit();
    m_gelesenFuer.reset();
    m_puffer.clear();
    m_state = DatasetState::Closed;
    m_modified = false;
    m_pos = -1;
    melden(true);
    detailsFolgen();
}

void Dataset::verwerfen()
{
    const bool warNeu = m_state == DatasetState::Insert;
    m_state = DatasetState::Browse;
    m_puffer.clear();
    m_modified = false;
    m_alterSchluessel = QVariant();
    if (warNeu && m_pos >= int(m_zeilen.size()))
        m_pos = int(m_zeilen.size()) - 1;
}

void Dataset::Insert()
{
    pruefeAktiv();
    CheckBrowseMode();
    detailsAbschliessen();
    m_puffer.assign(m_felder.size(), QVariant());
    m_vorgaben.clear();
    // A new detail record belongs to the master's current record from the start.
    if (m_master)
        if (const Feld* f = FindField(m_linkFeld))
            m_puffer[size_t(f->Index())] = normalisiert(f->Index(), linkWert());
    if (m_pos < 0)
        m_pos = 0;
    m_state = DatasetState::Insert;
    m_modified = false;
    m_alterSchluessel = QVariant();
    melden(true);
    detailsFolgen();
}

void Dataset::Edit()
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    pruefeAktiv();
    if (m_zeilen.empty())
        return Insert();
    m_puffer.resize(m_felder.size());
    for (size_t i = 0; i < m_felder.size(); ++i)
        m_puffer[i] = dekodieren(m_zeilen[size_t(m_pos)], int(i));
    m_alterSchluessel = m_puffer[0];
    m_state = DatasetState::Edit;
    m_modified = false;
    if (!ControlsDisabled())
        emit zustandGeaendert();
}

void Dataset::Post()
{
    speicherHakenRufen();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    const bool neu = m_state == DatasetState::Insert;
    if (m_puffer[0].isNull())
        throw kav::Fehler(QStringLiteral("Feld '%1' muss einen Wert haben.").arg(Schluessel().FieldName()));
    if (neu && m_master) {
        if (const Feld* f = FindField(m_linkFeld)) {
            QVariant& link = m_puffer[size_t(f->Index())];
            if (link.isNull())
                link = normalisiert(f->Index(), linkWert());
            if (link.isNull())
                throw kav::Fehler(QStringLiteral("Feld '%1' muss einen Wert haben.").arg(f->FieldName()));
        }
    }

    Arbeitseinheit einheit(m_connection);
    // A modify writes the key and what this record changed since it was read: another
    // workstation may have stored other columns of the row meanwhile, and those stay.
    std::vector<bool> spalten(m_felder.size(), true);
    std::unique_ptr<fb::Anweisung> modify;
    if (!neu) {
        const QByteArray& gelesen = m_zeilen[size_t(m_pos)];
        for (size_t i = 1; i < m_felder.size(); ++i)
            spalten[i] = dekodieren(gelesen, int(i)) != m_puffer[i];
        modify = m_connection.verbindung().prepare(ModifySQL(spalten));
    }
    fb::Anweisung& a = neu ? anweisung(m_insert, InsertSQL()) : *modify;
    for (size_t i = 0; i < m_felder.size(); ++i)
        if (spalten[i])
            a.setze(m_felder[i]->FieldName(), m_puffer[i]);
    if (!neu)
        a.setze(QStringLiteral("OLD_") + Schluessel().FieldName(), m_alterSchluessel);
    a.ausfuehren();
    if (!neu)
        pruefeEineZeile(a);

    // No refresh statement: the row keeps the values as posted.
    QByteArray zeile = kodieren(m_puffer);
    if (neu) {
        const int pos = einfuegePosition(zeile, m_pos);
        m_zeilen.insert(m_zeilen.begin() + pos, std::move(zeile));
        m_pos = pos;
    } else {
        m_zeilen.erase(m_zeilen.begin() + m_pos);
        const int pos = einfuegePosition(zeile, m_pos);
        m_zeilen.insert(m_zeilen.begin() + pos, std::move(zeile));
        m_pos = pos;
    }
    m_state = DatasetState::Browse;
    m_puffer.clear();
    m_modified = false;
    m_alterSchluessel = QVariant();
    melden(true);
    detailsFolgenWennGewechselt();
    einheit.Commit();
}

void Dataset::Cancel()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    verwerfen();
    melden(true);
    detailsFolgenWennGewechselt();
}

void Dataset::Delete()
{
    pruefeAktiv();
    if (m_state == DatasetState::Insert)
        return Cancel();
    if (m_zeilen.empty())
        throw kav::Fehler(QStringLiteral("Löschen nicht möglich: die Datenmenge ist leer."));
    Arbeitseinheit einheit(m_connection);
    if (m_state == DatasetState::Edit)
        verwerfen();
    const QVariant schluessel = dekodieren(m_zeilen[size_t(m_pos)], 0);
    fb::Anweisung& a = anweisung(m_delete, DeleteSQL());
    a.setze(QStringLiteral("OLD_") + Schluessel().FieldName(), schluessel);
    a.ausfuehren();
    pruefeEineZeile(a);
    m_zeilen.erase(m_zeilen.begin() + m_pos);
    if (m_pos >= int(m_zeilen.size()))
        m_pos = int(m_zeilen.size()) - 1;
    melden(true);
    detailsFolgen();
    einheit.Commit();
}

void Dataset::pruefeEineZeile(fb::Anweisung& a)
{
    // The key addresses one row; none means another workstation deleted it (or changed
    // its key), several that the table holds the key twice: either way nothing of it counts.
    if (a.geaenderteZeilen() != 1)
        throw kav::Fehler(kAnderswoGeaendert);
}

std::unique_ptr<DatasetStand> Dataset::stand() const
{
    auto s = std::make_unique<DatasetStand>();
    s->zeilen = m_zeilen;
    s->pos = m_pos;
    s->state = m_state;
    s->modified = m_modified;
    s->puffer = m_puffer;
    s->alterSchluessel = m_alterSchluessel;
    s->gelesenFuer = m_gelesenFuer;
    return s;
}

void Dataset::zuruecksetzen(DatasetStand&& s)
{
    m_zeilen = std::move(s.zeilen);
    m_pos = s.pos;
    m_state = s.state;
    m_modified = s.modified;
    m_puffer = std::move(s.puffer);
    m_alterSchluessel = std::move(s.alterSchluessel);
    m_gelesenFuer = std::move(s.gelesenFuer);
    melden(true);
}

void Dataset::CheckBrowseMode()
{
    if (!Active())
        return;
    speicherHakenRufen();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    // A record without its key, or one nobody typed into, is never stored by a settle.
    const bool nurVorgaben = m_state == DatasetState::Insert && m_puffer == m_vorgaben;
    if (m_modified && !m_puffer[0].isNull() && !nurVorgaben)
        Post();
    else
        Cancel();
}

void Dataset::VorgabenGesetzt()
{
    if (m_state == DatasetState::Insert)
        m_vorgaben = m_puffer;
}

void Dataset::Refresh()
{
    pruefeAktiv();
    CheckBrowseMode();
    const QVariant schluessel = m_pos >= 0 && m_pos < int(m_zeilen.size()) ? dekodieren(m_zeilen[size_t(m_pos)], 0)
                                                                          : QVariant();
    try {
        lesen();
    } catch (...) {
        if (m_master)
            zeilenVerwerfen();
        throw;
    }
    m_pos = sucheSchluessel(schluessel);
    if (m_pos < 0)
        m_pos = m_zeilen.empty() ? -1 : 0;
    melden(true);
    detailsFolgen();
}

void Dataset::zeilenVerwerfen() noexcept
{
    // The rows held were read for the master's record of before, which may no longer be
    // its current one: none is better than another customer's.
    m_zeilen.clear();
    m_gelesenFuer.reset();
    m_pos = -1;
    try {
        melden(true);
        detailsFolgen();
    } catch (const std::exception& e) {
        // The read that failed is on its way to the error box; a detail of ours that cannot
        // follow has dropped its rows the same way.
        qWarning("%s: %s", qPrintable(m_tabelle), e.what());
    }
}

} // namespace kav::db
