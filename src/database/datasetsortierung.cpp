// Dataset: the client-side sort, by ranks built once per column.

#include "database/datasetintern.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace kav::db {

// Orders two rows by the sort columns in turn, for finding where a single posted row goes: the
// first column that differs decides, descending order negates the result, and 0 means equal in
// every sort column.
int Dataset::vergleiche(const QByteArray& a, const QByteArray& b) const
{
    for (int f : m_sortFelder) {
        const bool na = istNullIn(a, f), nb = istNullIn(b, f);
        int c = 0;
        if (na || nb) {
            // A null sorts before any value: a null and b set gives 0 - 1 = -1, and two nulls give
            // 0 so the next column decides.
            c = int(nb) - int(na);
        } else if (istText(m_felder[size_t(f)]->DataType())) {
            c = m_collator.compare(QString::fromUtf8(textIn(a, f)), QString::fromUtf8(textIn(b, f)));
        } else {
            const QVariant va = dekodieren(a, f), vb = dekodieren(b, f);
            // Numbers and dates compare as QVariants; a pair that is unordered counts as equal
            // here.
            c = QVariant::compare(va, vb) == QPartialOrdering::Less      ? -1
                : QVariant::compare(va, vb) == QPartialOrdering::Greater ? 1
                                                                         : 0;
        }
        if (c != 0)
            return m_absteigend ? -c : c;
    }
    return 0;
}

std::vector<std::uint32_t> Dataset::raenge(int feld) const
{
    // Rows are sorted by plain numbers: each value's place among the column's distinct
    // values (from 1; values that compare equal share it), 0 for an empty column. Shop
    // data repeats its names and places a lot, so the collator sees each distinct text
    // only once.
    const size_t n = m_zeilen.size();
    std::vector<std::uint32_t> rang(n);
    if (istText(m_felder[size_t(feld)]->DataType())) {
        // Each distinct byte string gets the index of its first occurrence in texte, and rang
        // holds that index until the places are known. The views point into the rows, so m_zeilen
        // must not change while they are used.
        std::unordered_map<std::string_view, std::uint32_t> nummer;
        std::vector<QByteArrayView> texte;
        for (size_t i = 0; i < n; ++i) {
            const QByteArrayView t = textIn(m_zeilen[i], feld);
            const auto [it, neu] = nummer.try_emplace(std::string_view(t.data(), size_t(t.size())),
                                                      std::uint32_t(texte.size()));
            if (neu)
                texte.push_back(t);
            rang[i] = it->second;
        }
        std::vector<QCollatorSortKey> schluessel;
        schluessel.reserve(texte.size());
        for (const QByteArrayView t : texte)
            schluessel.push_back(m_collator.sortKey(QString::fromUtf8(t)));
        std::vector<std::uint32_t> folge(texte.size());
        std::iota(folge.begin(), folge.end(), 0u);
        // Only the distinct texts are sorted, by collator sort key, so each text is keyed once
        // however often it repeats.
        std::sort(folge.begin(), folge.end(), [&](std::uint32_t a, std::uint32_t b) {
            return schluessel[a].compare(schluessel[b]) < 0;
        });
        std::vector<std::uint32_t> platz(texte.size());
        for (size_t i = 0; i < folge.size(); ++i) {
            // Texts whose keys compare equal share the earlier place, and the next distinct text
            // takes its own position: sorted keys A, A, B get places 1, 1, 3.
            const bool gleich = i > 0 && schluessel[folge[i - 1]].compare(schluessel[folge[i]]) == 0;
            platz[folge[i]] = gleich ? platz[folge[i - 1]] : std::uint32_t(i + 1);
        }
        for (size_t i = 0; i < n; ++i)
            rang[i] = istNullIn(m_zeilen[i], feld) ? 0 : platz[rang[i]];
        return rang;
    }
    std::vector<std::pair<double, std::uint32_t>> werte;
    werte.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (istNullIn(m_zeilen[i], feld))
            continue;
        const QVariant v = dekodieren(m_zeilen[i], feld);
        // Dates become Julian day numbers so they rank as plain doubles with the numeric columns.
        werte.emplace_back(v.typeId() == QMetaType::QDate ? double(v.toDate().toJulianDay()) : v.toDouble(),
                           std::uint32_t(i));
    }
    std::sort(werte.begin(), werte.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::uint32_t platz = 0;
    for (size_t i = 0; i < werte.size(); ++i) {
        // Equal values share a place, as with texts: values 5, 5, 7 get ranks 1, 1, 3.
        if (i == 0 || werte[i - 1].first < werte[i].first)
            platz = std::uint32_t(i + 1);
        rang[werte[i].second] = platz;
    }
    return rang;
}

void Dataset::sortieren()
{
    // With no sort columns or fewer than two rows the order stays as it is.
    if (m_sortFelder.empty() || m_zeilen.size() < 2)
        return;
    const size_t n = m_zeilen.size();
    const size_t k = m_sortFelder.size();

    // The keys are built once, a row's keys side by side; the sort compares only them.
    std::vector<std::uint32_t> schluessel(n * k);
    for (size_t j = 0; j < k; ++j) {
        const std::vector<std::uint32_t> rang = raenge(m_sortFelder[j]);
        for (size_t i = 0; i < n; ++i)
            schluessel[i * k + j] = rang[i];
    }
    std::vector<int> ordnung(n);
    std::iota(ordnung.begin(), ordnung.end(), 0);
    // The stable sort keeps the read order among rows equal in every key. Descending flips each
    // comparison, so null rows (rank 0) come last.
    std::stable_sort(ordnung.begin(), ordnung.end(), [&](int a, int b) {
        const std::uint32_t* sa = schluessel.data() + size_t(a) * k;
        const std::uint32_t* sb = schluessel.data() + size_t(b) * k;
        for (size_t j = 0; j < k; ++j)
            if (sa[j] != sb[j])
                return m_absteigend ? sa[j] > sb[j] : sa[j] < sb[j];
        return false;
    });
    std::vector<QByteArray> neu;
    neu.reserve(n);
    int neuePos = m_pos;
    // The current row is followed to its new place. A position of -1 matches no index and stays
    // -1.
    for (size_t i = 0; i < n; ++i) {
        if (ordnung[i] == m_pos)
            neuePos = int(i);
        neu.push_back(std::move(m_zeilen[size_t(ordnung[i])]));
    }
    m_zeilen = std::move(neu);
    m_pos = neuePos;
}

int Dataset::einfuegePosition(const QByteArray& zeile, int fallback) const
{
    // Without a sort the caller's position is kept, clamped to the row count: -1 becomes 0.
    if (m_sortFelder.empty())
        return std::clamp(fallback, 0, int(m_zeilen.size()));
    // upper_bound needs the rows already in vergleiche order. The new row goes after any rows
    // equal to it.
    const auto it = std::upper_bound(m_zeilen.begin(), m_zeilen.end(), zeile,
                                     [this](const QByteArray& a, const QByteArray& b) { return vergleiche(a, b) < 0; });
    return int(it - m_zeilen.begin());
}

void Dataset::SetSort(const QString& felder, bool absteigend)
{
    // Every name is looked up before any member changes.
    std::vector<int> idx;
    for (const QString& name : namenListe(felder, u','))
        idx.push_back(FieldByName(name).Index());
    m_sortText = felder;
    m_sortFelder = std::move(idx);
    m_absteigend = absteigend;
    // Only an open dataset is reordered now and its listeners told.
    if (Active()) {
        sortieren();
        melden(true);
    }
}

} // namespace kav::db
