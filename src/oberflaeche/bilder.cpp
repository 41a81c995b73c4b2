/*
 * Draws the program's small pictures with QPainter instead of loading image files. Every motif is
 * described on a 32 by 32 grid in malen; zeichnen creates a square, transparent pixmap of the
 * wanted size and scales the painter, so each motif fits any size. Person motifs share the figure
 * drawn by person and only add their own sign in the top right.
 */
#include "oberflaeche/bilder.h"

#include <QPainter>
#include <QPainterPath>

namespace kav::bilder {
namespace {

void person(QPainter& p, QColor farbe)
{
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawEllipse(QRectF(11, 4, 10, 10));
    p.drawRoundedRect(QRectF(6, 16, 20, 13), 6, 6);
}

// Coordinates are in the 32-unit grid set up by zeichnen; pen widths scale with it.
void malen(QPainter& p, Motiv motiv)
{
    const QColor blau(0, 90, 200);
    const QColor gruen(0, 150, 60);
    const QColor rot(210, 30, 30);
    // Without antialiasing the curves look jagged at small sizes.
    p.setRenderHint(QPainter::Antialiasing);
    switch (motiv) {
    case Motiv::Brille:
        p.setPen(QPen(blau, 2.5));
        p.setBrush(QColor(180, 220, 255, 160));
        // The lens fill has alpha 160, so the background shows through it.
        p.drawEllipse(QRectF(2, 11, 12, 11));
        p.drawEllipse(QRectF(18, 11, 12, 11));
        // Arc angles count in sixteenths of a degree: 0 to 180*16 is the upper half, drawn as the
        // bridge between the lenses.
        p.drawArc(QRectF(13, 12, 6, 6), 0, 180 * 16);
        break;
    case Motiv::Ende:
        p.setPen(Qt::NoPen);
        p.setBrush(rot);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    case Motiv::Lupe:
        p.setPen(QPen(blau, 3));
        p.setBrush(QColor(220, 240, 255));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setPen(QPen(QColor(90, 60, 20), 5, Qt::SolidLine, Qt::RoundCap));
        // The handle runs diagonally from the lens's lower right.
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        break;
    case Motiv::Person:
        person(p, blau);
        break;
    case Motiv::PersonPlus:
        person(p, blau);
        p.setPen(QPen(gruen, 4));
        // A green plus centred at 25,8, above the figure's right shoulder.
        p.drawLine(QPointF(25, 2), QPointF(25, 14));
        p.drawLine(QPointF(19, 8), QPointF(31, 8));
        break;
    case Motiv::PersonStift:
        person(p, blau);
        p.setPen(QPen(QColor(230, 150, 0), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 14), QPointF(29, 3));
        break;
    case Motiv::PersonKreuz:
        person(p, blau);
        p.setPen(QPen(rot, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 3), QPointF(29, 12));
        p.drawLine(QPointF(29, 3), QPointF(20, 12));
        break;
    case Motiv::Liste:
        p.setPen(Qt::NoPen);
        p.setBrush(blau);
        // Four rows seven units apart at y 5, 12, 19 and 26; each is four high, so the last ends
        // at 30.
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(3, 5 + i * 7, 4, 4));
            p.drawRect(QRectF(10, 5 + i * 7, 19, 4));
        }
        break;
    case Motiv::Haus: {
        QPainterPath dach;
        dach.moveTo(2, 16);
        dach.lineTo(16, 3);
        dach.lineTo(30, 16);
        // Closing the path makes the roof a filled triangle.
        dach.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(rot);
        p.drawPath(dach);
        p.setBrush(QColor(240, 200, 120));
        p.drawRect(QRectF(6, 16, 20, 14));
        p.setBrush(QColor(120, 70, 30));
        // The door stands on the wall's bottom edge at 30.
        p.drawRect(QRectF(13, 21, 6, 9));
        break;
    }
    case Motiv::Info:
        p.setPen(Qt::NoPen);
        p.setBrush(blau);
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(14, 7, 4, 4));
        p.drawRoundedRect(QRectF(14, 13, 4, 12), 1.5, 1.5);
        break;
    case Motiv::Zahnrad:
        p.setPen(QPen(QColor(90, 90, 90), 5));
        // Four strokes through the centre, turned 0, 45, 90 and 135 degrees, make eight teeth;
        // save and restore keep each turn from adding to the last.
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(16, 16);
            p.rotate(45 * i);
            p.drawLine(QPointF(-13, 0), QPointF(13, 0));
            p.restore();
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90));
        // The body covers the strokes' inner parts, leaving only the teeth outside it.
        p.drawEllipse(QRectF(6, 6, 20, 20));
        p.setBrush(Qt::white);
        // White hole in the middle of the gear.
        p.drawEllipse(QRectF(12, 12, 8, 8));
        break;
    case Motiv::Raute:
        p.setPen(QPen(gruen, 3));
        // Slanted verticals and two horizontals form a hash sign.
        p.drawLine(QPointF(12, 3), QPointF(9, 29));
        p.drawLine(QPointF(23, 3), QPointF(20, 29));
        p.drawLine(QPointF(4, 11), QPointF(29, 11));
        p.drawLine(QPointF(3, 21), QPointF(28, 21));
        break;
    case Motiv::Schluessel:
        p.setPen(QPen(QColor(120, 120, 130), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 24), QPointF(22, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 120, 130));
        // The ring sits over the shaft's upper end, with a white hole in it.
        p.drawEllipse(QRectF(17, 2, 13, 13));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(22, 5, 5, 5));
        break;
    case Motiv::Blatt:
        p.setPen(QPen(QColor(110, 110, 110), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 18, 26));
        p.drawLine(QPointF(11, 10), QPointF(21, 10));
        p.drawLine(QPointF(11, 16), QPointF(21, 16));
        // The last line is shorter, as the end of a paragraph.
        p.drawLine(QPointF(11, 22), QPointF(18, 22));
        break;
    case Motiv::Auftrag:
        // An order sheet with the glasses it is about.
        p.setPen(QPen(QColor(110, 110, 110), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 1.5, 22, 29));
        p.setPen(QPen(QColor(150, 150, 150), 1.2));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(9, 7 + i * 4), QPointF(23, 7 + i * 4));
        p.setPen(QPen(blau, 1.8));
        p.setBrush(QColor(180, 220, 255, 160));
        p.drawEllipse(QRectF(7, 20, 8, 7));
        p.drawEllipse(QRectF(17, 20, 8, 7));
        // Same half arc as in Brille, scaled down to the sheet's lower part.
        p.drawArc(QRectF(14, 20.5, 4, 4), 0, 180 * 16);
        break;
    case Motiv::LupePlus:
    case Motiv::LupeMinus:
        p.setPen(QPen(blau, 3));
        p.setBrush(QColor(220, 240, 255));
        p.drawEllipse(QRectF(3, 3, 19, 19));
        p.setPen(QPen(QColor(90, 60, 20), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(28, 28));
        p.setPen(QPen(blau, 3, Qt::SolidLine, Qt::RoundCap));
        // The minus bar is common to both; LupePlus adds the vertical bar across it.
        p.drawLine(QPointF(8, 12.5), QPointF(17, 12.5));
        if (motiv == Motiv::LupePlus)
            p.drawLine(QPointF(12.5, 8), QPointF(12.5, 17));
        break;
    case Motiv::SeiteGanz:
        // A whole page within the view's corners.
        p.setPen(QPen(QColor(110, 110, 110), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 6, 12, 20));
        p.setPen(QPen(blau, 2.5, Qt::SolidLine, Qt::RoundCap));
        for (const QPointF& ecke : {QPointF(3, 3), QPointF(29, 3), QPointF(3, 29), QPointF(29, 29)}) {
            // Each bracket points inward from its corner: for 29,3 dx is -6 and dy 6, giving lines
            // to 23,3 and 29,9.
            const double dx = ecke.x() < 16 ? 6 : -6;
            const double dy = ecke.y() < 16 ? 6 : -6;
            p.drawLine(ecke, ecke + QPointF(dx, 0));
            p.drawLine(ecke, ecke + QPointF(0, dy));
        }
        break;
    }
}

} // namespace

QPixmap zeichnen(Motiv motiv, int groesse)
{
    QPixmap bild(groesse, groesse);
    // Starts transparent, so everything outside the motif shows the background.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    // Maps the 32-unit grid to the pixmap: for groesse 24 the factor is 0.75.
    p.scale(groesse / 32.0, groesse / 32.0);
    malen(p, motiv);
    return bild;
}

} // namespace kav::bilder
