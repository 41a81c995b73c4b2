// Feld: one column of a dataset, read and assigned in the forms the controls use.

#include "basis/fehler.h"
#include "database/datasetintern.h"
#include "database/zahlformat.h"

#include <QLocale>

#include <cmath>

namespace kav::db {

Feld::Feld(Dataset& dataset, int index, const FeldDefinition& def)
    : m_dataset(dataset), m_index(index), m_def(def)
{
}

// Uses the definition's display label where it has one and falls back to the column name
// otherwise.
QString Feld::DisplayLabel() const
{
    return m_def.anzeigename ? QString::fromUtf8(m_def.anzeigename) : FieldName();
}

bool Feld::IsNumeric() const
{
    return m_def.typ == FeldTyp::Integer || m_def.typ == FeldTyp::SmallInt || m_def.typ == FeldTyp::Float;
}

Qt::Alignment Feld::Alignment() const
{
    // Only Integer, SmallInt and Float columns can be right-aligned, and linksbuendig moves them
    // left; Date and VarChar columns always align left.
    return (IsNumeric() && !m_def.linksbuendig) ? Qt::AlignRight : Qt::AlignLeft;
}

QVariant Feld::Value() const { return m_dataset.wert(m_index); }
bool Feld::IsNull() const { return Value().isNull(); }

QString Feld::AsString() const
{
    // Copies the definition without its display format, so a Float column formatted "#0.00" is not
    // rendered through that pattern here, unlike DisplayText.
    FeldDefinition ohneFormat = m_def;
    ohneFormat.anzeigeformat = nullptr;
    return Dataset::Anzeigetext(ohneFormat, Value());
}

qint32 Feld::AsInteger() const
{
    const QVariant v = Value();
    // A NULL value reads as 0, so a caller cannot tell NULL from zero here; IsNull tells them
    // apart.
    if (v.isNull())
        return 0;
    if (m_def.typ == FeldTyp::Float)
        return qint32(qRound(v.toFloat()));
    if (m_def.typ == FeldTyp::VarChar) {
        bool ok = false;
        // Text columns are parsed in the current locale after trimming surrounding blanks.
        const int n = QLocale().toInt(v.toString().trimmed(), &ok);
        if (!ok)
            ungueltig(v.toString(), "Integerwert");
        return n;
    }
    return v.toInt();
}

float Feld::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0.0f;
    if (m_def.typ == FeldTyp::VarChar) {
        bool ok = false;
        const double x = format::zahlLesen(v.toString(), &ok);
        if (!ok)
            ungueltig(v.toString(), "Gleitkommawert");
        return float(x);
    }
    return v.toFloat();
}

QDate Feld::AsDate() const { return Value().toDate(); }

QString Feld::DisplayText() const { return Dataset::Anzeigetext(m_def, Value()); }

void Feld::SetValue(const QVariant& wert) { m_dataset.setzen(m_index, wert); }

void Feld::SetAsString(const QString& text)
{
    const QString t = text.trimmed();
    switch (m_def.typ) {
    case FeldTyp::VarChar:
        // Text is stored as given, untrimmed; an empty text stays an empty string rather than
        // NULL.
        SetValue(text);
        return;
    case FeldTyp::Integer:
    case FeldTyp::SmallInt: {
        // A blank entry clears the field to NULL instead of storing 0.
        if (t.isEmpty())
            return Clear();
        bool ok = false;
        const int n = QLocale().toInt(t, &ok);
        if (!ok)
            ungueltig(text, "Integerwert");
        SetValue(n);
        return;
    }
    case FeldTyp::Float: {
        if (t.isEmpty())
            return Clear();
        bool ok = false;
        const double x = format::zahlLesen(t, &ok);
        // Beyond single precision the column would hold an infinity.
        if (!ok || !std::isfinite(float(x)))
            throw kav::Fehler(format::keinGleitkommawert(text));
        SetValue(float(x));
        return;
    }
    case FeldTyp::Date: {
        // An untouched date mask holds only separators and blanks.
        bool leer = true;
        // Only digits decide emptiness, so a mask like "  .  .    " clears the field.
        for (QChar c : t)
            leer = leer && !c.isDigit();
        if (leer)
            return Clear();
        const QDate d = format::datumLesen(t);
        // A text with digits that does not form a valid date throws, quoting the untrimmed input.
        if (!d.isValid())
            throw kav::Fehler(format::keinDatum(text));
        SetValue(d);
        return;
    }
    }
}

} // namespace kav::db
