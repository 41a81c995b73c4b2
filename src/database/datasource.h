#pragma once

#include "database/dataset.h"

#include <QObject>
#include <QPointer>

namespace kav::db {

// Presents a dataset to bound controls, with an on/off switch. While switched off every
// control attached shows nothing and takes no input.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Dataset* dataset = nullptr, QObject* parent = nullptr);

    Dataset* DataSet() const { return m_dataset; }
    void setDataSet(Dataset* dataset);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool an);

    // True when controls may show and change the dataset: switched on and open.
    bool Bereit() const { return m_enabled && m_dataset && m_dataset->Active(); }

signals:
    void datenGeaendert();         // show everything anew (also after the switch changed)
    void datensatzGewechselt();    // another row became current
    void feldGeaendert(int feld);  // one column of the pending record changed
    void zustandGeaendert();       // state or modified flag

private:
    void verbinden();

    QPointer<Dataset> m_dataset;
    bool m_enabled = true;
    QList<QMetaObject::Connection> m_verbindungen;
};

} // namespace kav::db
