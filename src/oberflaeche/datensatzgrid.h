#pragma once

#include "oberflaeche/dbcontrols.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>

// The data-bound grid with the program's row colours.
namespace kav::ui {

inline const QColor kZeileGewaehlt{113, 111, 198};
inline const QColor kZeileUngerade{255, 255, 255};
inline const QColor kZeileGerade{252, 252, 252};

// Background of a row: the current record's row, else by its 1-based position.
QColor zeilenfarbe(int zeile, int aktuelleZeile);

// The grid's model: the dataset's columns, with one title that may be bold.
class GridModell : public ui::DatasetModel {
    Q_OBJECT
public:
    using ui::DatasetModel::DatasetModel;
    void setFetteSpalte(int spalte);  // -1: none
    int fetteSpalte() const { return m_fett; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    int m_fett = -1;
};

// The width a grid column needs to show `text` whole in the grid's font.
int spaltenBreite(const QTableView* grid, const QString& text);

// Read-only grid over a data source: whole rows, the current row follows the dataset
// both ways, fixed row heights (large tables only paint what is visible).
class DatensatzGrid : public QTableView {
    Q_OBJECT
public:
    DatensatzGrid(db::DataSource* quelle, const QStringList& spalten, const QStringList& titel, QWidget* parent);
    GridModell* modell() const { return m_modell; }

private:
    void folgeDataset(int zeile);
    void zeileGewaehlt(const QModelIndex& aktuell);

    GridModell* m_modell;
    bool m_folgt = false;
};

} // namespace kav::ui
