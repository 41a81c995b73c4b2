/*
 * Relays a dataset's four change signals to bound controls, but only while the source is switched
 * on. The lambdas read m_enabled at each signal, so setEnabled needs no reconnecting and only asks
 * for a full redraw. setDataSet rebuilds the connections through verbinden and then asks for a
 * redraw as well.
 */
#include "database/datasource.h"

namespace kav::db {

DataSource::DataSource(Dataset* dataset, QObject* parent) : QObject(parent)
{
    setDataSet(dataset);
}

void DataSource::setDataSet(Dataset* dataset)
{
    m_dataset = dataset;
    verbinden();
    emit datenGeaendert();
}

void DataSource::setEnabled(bool an)
{
    if (m_enabled == an)
        return;
    m_enabled = an;
    emit datenGeaendert();
}

void DataSource::verbinden()
{
    // Old connections are cut first, so a replaced dataset no longer reaches this source.
    for (const auto& c : m_verbindungen)
        disconnect(c);
    m_verbindungen.clear();
    if (!m_dataset)
        return;
    // A switched-off source passes nothing on; switching it on shows everything anew.
    m_verbindungen << connect(m_dataset, &Dataset::datenGeaendert, this, [this] {
        if (m_enabled)
            emit datenGeaendert();
    });
    m_verbindungen << connect(m_dataset, &Dataset::datensatzGewechselt, this, [this] {
        if (m_enabled)
            emit datensatzGewechselt();
    });
    m_verbindungen << connect(m_dataset, &Dataset::feldGeaendert, this, [this](int feld) {
        if (m_enabled)
            emit feldGeaendert(feld);
    });
    m_verbindungen << connect(m_dataset, &Dataset::zustandGeaendert, this, [this] {
        if (m_enabled)
            emit zustandGeaendert();
    });
}

} // namespace kav::db
