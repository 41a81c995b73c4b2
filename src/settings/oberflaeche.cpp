#include "settings/oberflaeche.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

namespace kav::ui {

QFont schrift(int pixel, bool fett)
{
    QFont f(QStringLiteral("Liberation Sans"));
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

} // namespace kav::ui
