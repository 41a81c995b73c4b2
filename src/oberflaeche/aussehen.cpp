/*
 * Builds the shared look: fonts, gradient panels and flat buttons. flacherKnopf creates a
 * FlacherKnopf, sets its font through schrift and colours it by a style sheet; FlacherKnopf then
 * paints its caption itself so it can wrap. GradientPanel keeps its two colours and direction and
 * repaints the whole gradient on every paint.
 */
#include "oberflaeche/aussehen.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace kav::ui {

QFont schrift(int pixel, bool fett)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // The list sets the fallback order when the first family is missing.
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
    // The end point lies at the right edge for horizontal and at the bottom for vertical, so the
    // gradient always spans the full width or height.
    QLinearGradient g(0, 0, m_richtung == Qt::Horizontal ? width() : 0, m_richtung == Qt::Vertical ? height() : 0);
    g.setColorAt(0, m_von);
    g.setColorAt(1, m_bis);
    p.fillRect(rect(), g);
}

FlacherKnopf::FlacherKnopf(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setFlat(true);
    // Clicks leave the focus in the entry field being typed in.
    setFocusPolicy(Qt::NoFocus);
    // Return pressed in a field does not trigger this button.
    setAutoDefault(false);
    setDefault(false);
}

QRect FlacherKnopf::beschriftungsflaeche() const
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // A little air at the sides, so a broken caption does not touch the edges.
    return style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(4, 0, -4, 0);
}

void FlacherKnopf::paintEvent(QPaintEvent* event)
{
    // Buttons with an icon are drawn the standard way, without wrapping.
    if (!icon().isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The frame is drawn without its text, so the caption appears only once, wrapped below.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    p.drawItemText(beschriftungsflaeche(), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(),
                   isEnabled(), text(), QPalette::ButtonText);
}

QPushButton* flacherKnopf(const QString& text, QWidget* parent, QColor hintergrund, QColor schriftfarbe,
                          int schriftpixel)
{
    auto* knopf = new FlacherKnopf(text, parent);
    knopf->setFont(schrift(schriftpixel));
    // Pressed uses a darker shade: darker(120) divides brightness by 1.2, so the default blue's
    // 237 falls to 197.
    knopf->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; }"
                                        "QPushButton:pressed { background-color: %3; }"
                                        "QPushButton:disabled { color: #c0c0c0; }")
                             .arg(hintergrund.name(), schriftfarbe.name(), hintergrund.darker(120).name()));
    return knopf;
}

} // namespace kav::ui
