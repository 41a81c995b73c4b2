/*
 * Shows a data source's rows in a read-only grid whose highlighted row is always the dataset's
 * current record. GridModell adds one bold column title to the dataset model, and ZeilenDelegate
 * paints each row's background from zeilenfarbe rather than from the view's selection. The dataset
 * leads: folgeDataset moves the view's selection to the dataset's row, with m_folgt set so that
 * the resulting currentRowChanged is not taken as a user's choice. A row the user clicks goes to
 * the model's zeileWaehlen, and the grid then follows whatever row the dataset ends on.
 */
#include "oberflaeche/datensatzgrid.h"

#include "oberflaeche/anwendung.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyle>

namespace kav::ui {

QColor zeilenfarbe(int zeile, int aktuelleZeile)
{
    if (zeile == aktuelleZeile)
        return kZeileGewaehlt;
    // The current row wins over parity; otherwise row 0 is position 1 (odd, kZeileUngerade), row 1
    // is position 2 (kZeileGerade), and so on.
    return (zeile + 1) % 2 == 1 ? kZeileUngerade : kZeileGerade;
}

namespace {

// Sets only the background; text and font stay the grid's, the current row's text in
// the highlight colour as the grid's own selection would have it.
class ZeilenDelegate : public QStyledItemDelegate {
public:
    ZeilenDelegate(const GridModell* modell, QObject* parent) : QStyledItemDelegate(parent), m_modell(modell) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const bool aktuell = index.row() == m_modell->aktuelleZeile();
        opt.backgroundBrush = zeilenfarbe(index.row(), m_modell->aktuelleZeile());
        // The selected and focus states are cleared so the style draws no highlight or focus frame
        // of its own over the background set above.
        opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        // The Active group's colour keeps the current row's text the same when the window is
        // inactive.
        if (aktuell)
            opt.palette.setColor(QPalette::Text, option.palette.color(QPalette::Active, QPalette::HighlightedText));
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    }

private:
    const GridModell* m_modell;
};

} // namespace

void GridModell::setFetteSpalte(int spalte)
{
    const int vorher = m_fett;
    m_fett = spalte;
    // Both the old and the new column get a header refresh, so one loses bold and the other gains
    // it; -1 or an out-of-range column emits nothing.
    if (vorher >= 0 && vorher < columnCount())
        emit headerDataChanged(Qt::Horizontal, vorher, vorher);
    if (spalte >= 0 && spalte < columnCount())
        emit headerDataChanged(Qt::Horizontal, spalte, spalte);
}

QVariant GridModell::headerData(int section, Qt::Orientation o, int role) const
{
    // Every horizontal title gets a font, bold only for m_fett; every other role and orientation
    // goes to the base model.
    if (o == Qt::Horizontal && role == Qt::FontRole && section >= 0 && section < columnCount()) {
        QFont f;
        f.setBold(section == m_fett);
        return f;
    }
    return ui::DatasetModel::headerData(section, o, role);
}

int spaltenBreite(const QTableView* grid, const QString& text)
{
    // The cell's text margins on both sides and the grid line.
    const int rand = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // With a focus-frame margin of 2, rand is 3, so a text 50 pixels wide needs 50 + 6 + 1 = 57.
    return grid->fontMetrics().horizontalAdvance(text) + 2 * rand + 1;
}

DatensatzGrid::DatensatzGrid(db::DataSource* quelle, const QStringList& spalten, const QStringList& titel,
                             QWidget* parent)
    : QTableView(parent), m_modell(new GridModell(quelle, this))
{
    m_modell->setSpalten(spalten, titel);
    setModel(m_modell);
    // The delegate reads the model's current row, so the colours follow the dataset even while the
    // selection is being moved.
    setItemDelegate(new ZeilenDelegate(m_modell, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::ClickFocus);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed height lets the view place rows without measuring each one.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);

    connect(m_modell, &ui::DatasetModel::aktuelleZeileGeaendert, this, &DatensatzGrid::folgeDataset);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& aktuell) { zeileGewaehlt(aktuell); });
    // The grid starts on the dataset's current row.
    folgeDataset(m_modell->aktuelleZeile());
}

void DatensatzGrid::folgeDataset(int zeile)
{
    // Set while the selection is moved here, so that zeileGewaehlt ignores the currentRowChanged
    // it causes.
    m_folgt = true;
    if (zeile >= 0 && zeile < m_modell->rowCount()) {
        // Keeps the column the user was in; currentIndex is -1 when there is none, hence column 0.
        const int spalte = std::max(currentIndex().column(), 0);
        const QModelIndex ziel = m_modell->index(zeile, spalte);
        selectionModel()->setCurrentIndex(ziel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(ziel);
    } else {
        selectionModel()->clear();
    }
    m_folgt = false;
    // The whole viewport is repainted because both the old and the new current row change colour.
    viewport()->update();
}

void DatensatzGrid::zeileGewaehlt(const QModelIndex& aktuell)
{
    if (m_folgt || !aktuell.isValid())
        return;
    try {
        m_modell->zeileWaehlen(aktuell.row());
    } catch (...) {
        // A failed move is shown to the user instead of leaving the slot as an exception.
        kav::zeigeAktuellenFehler();
    }
    // The dataset decides; a refused move leaves the grid on its row.
    folgeDataset(m_modell->aktuelleZeile());
}

} // namespace kav::ui
