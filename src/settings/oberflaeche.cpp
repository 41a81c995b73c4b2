/*
 * Small widget helpers: a font with fallback families, a panel painted with a two-colour gradient,
 * a flat push button coloured by a style sheet, and a function that shrinks a label's or button's
 * font until its text fits the widget's width.
 */
#include "settings/oberflaeche.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace kav::ui {

QFont schrift(int pixel, bool fett)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // The family list supplies a fallback when the first family is not installed.
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixel);
    f.setBold(fett);
    return f;
}

GradientPanel::GradientPanel(QColor von, QColor bis, Qt::Orientation richtung, QWidget* parent)
    : QWidget(parent), m_von(von), m_bis(bis), m_richtung(richtung)
{
}

void GradientPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient runs from the left edge to the right edge or from top to bottom; the other
    // coordinate stays 0.
    QLinearGradient g(0, 0, m_richtung == Qt::Horizontal ? width() : 0, m_richtung == Qt::Vertical ? height() : 0);
    g.setColorAt(0, m_von);
    g.setColorAt(1, m_bis);
    p.fillRect(rect(), g);
}

QPushButton* flacherKnopf(const QString& text, QWidget* parent, QColor hintergrund, QColor schriftfarbe,
                          int schriftpixel)
{
    auto* knopf = new QPushButton(text, parent);
    knopf->setFlat(true);
    // No focus and never default, so Enter in a dialog does not press this button.
    knopf->setFocusPolicy(Qt::NoFocus);
    knopf->setAutoDefault(false);
    knopf->setDefault(false);
    knopf->setFont(schrift(schriftpixel));
    knopf->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; }"
                                        "QPushButton:pressed { background-color: %3; }"
                                        "QPushButton:disabled { color: #c0c0c0; }")
                             .arg(hintergrund.name(), schriftfarbe.name(), hintergrund.darker(120).name()));
    return knopf;
}

void einpassen(QWidget* beschriftet)
{
    QString text;
    int rand = 0;
    if (auto* l = qobject_cast<QLabel*>(beschriftet)) {
        text = l->text();
        rand = 2 * l->margin() + std::max(l->indent(), 0) + l->frameWidth() * 2;
    } else if (auto* b = qobject_cast<QAbstractButton*>(beschriftet)) {
        text = b->text();
        rand = 8;
    }
    // Mnemonic ampersands are not drawn, so they do not count toward the width; each line is
    // measured trimmed and the widest one counts.
    text.remove(QLatin1Char('&'));
    const auto breite = [&text](const QFont& f) {
        const QFontMetrics fm(f);
        int breit = 0;
        for (const QString& zeile : text.split(QLatin1Char('\n')))
            breit = std::max(breit, fm.horizontalAdvance(zeile.trimmed()));
        return breit;
    };
    QFont f = beschriftet->font();
    const int grenze = beschriftet->width() - rand;
    if (breite(f) <= grenze)
        return;
    // A font set in pixels shrinks by 1 px down to 8, one set in points by 0.5 pt down to 6; at
    // that floor the text may still be wider than the widget.
    if (f.pixelSize() > 0) {
        while (breite(f) > grenze && f.pixelSize() > 8)
            f.setPixelSize(f.pixelSize() - 1);
    } else {
        while (breite(f) > grenze && f.pointSizeF() > 6.0)
            f.setPointSizeF(f.pointSizeF() - 0.5);
    }
    beschriftet->setFont(f);
}

} // namespace kav::ui
