#include "shell/imagemodul.h"

#include <QPainter>
#include <QPainterPath>

TImageModule* ImageModule = nullptr;

namespace {

enum class Motiv { Brille, Ende, Lupe, Person, PersonPlus, PersonStift, PersonKreuz, Liste, Haus, Info,
                   Zahnrad, Raute, Schluessel, Blatt };

// The menu's indices keep their old meaning; the pictures in between are plain tiles.
Motiv motivFuer(int index)
{
    switch (index) {
    case TImageModule::kLogo: return Motiv::Brille;
    case TImageModule::kEnde: return Motiv::Ende;
    case TImageModule::kSuche: return Motiv::Lupe;
    case 12: return Motiv::PersonPlus;
    case 13: return Motiv::PersonStift;
    case 16: return Motiv::Liste;
    case 18: return Motiv::Haus;
    case 21: return Motiv::Info;
    case 27: return Motiv::Zahnrad;
    case 33: return Motiv::Raute;
    case 36: return Motiv::PersonKreuz;
    case 48: return Motiv::Schluessel;
    default: return index % 2 ? Motiv::Blatt : Motiv::Person;
    }
}

void person(QPainter& p, QColor farbe)
{
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawEllipse(QRectF(11, 4, 10, 10));
    p.drawRoundedRect(QRectF(6, 16, 20, 13), 6, 6);
}

void malen(QPainter& p, int index)
{
    const QColor blau(0, 90, 200);
    const QColor gruen(0, 150, 60);
    const QColor rot(210, 30, 30);
    p.setRenderHint(QPainter::Antialiasing);
    switch (motivFuer(index)) {
    case Motiv::Brille:
        p.setPen(QPen(blau, 2.5));
        p.setBrush(QColor(180, 220, 255, 160));
        p.drawEllipse(QRectF(2, 11, 12, 11));
        p.drawEllipse(QRectF(18, 11, 12, 11));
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
        p.drawLine(QPointF(19, 19), QPointF(28, 28));
        break;
    case Motiv::Person:
        person(p, blau);
        break;
    case Motiv::PersonPlus:
        person(p, blau);
        p.setPen(QPen(gruen, 4));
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
        dach.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(rot);
        p.drawPath(dach);
        p.setBrush(QColor(240, 200, 120));
        p.drawRect(QRectF(6, 16, 20, 14));
        p.setBrush(QColor(120, 70, 30));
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
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(16, 16);
            p.rotate(45 * i);
            p.drawLine(QPointF(-13, 0), QPointF(13, 0));
            p.restore();
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90));
        p.drawEllipse(QRectF(6, 6, 20, 20));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(12, 12, 8, 8));
        break;
    case Motiv::Raute:
        p.setPen(QPen(gruen, 3));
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
        p.drawLine(QPointF(11, 22), QPointF(18, 22));
        break;
    }
}

} // namespace

TImageModule::TImageModule(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ImageModule"));
    ImageList32.reserve(kAnzahl);
    for (int i = 0; i < kAnzahl; ++i)
        ImageList32.append(zeichnen(i));
}

QIcon TImageModule::icon(int index) const
{
    if (index < 0 || index >= ImageList32.size())
        return {};
    return QIcon(ImageList32.at(index));
}

QPixmap TImageModule::zeichnen(int index, int groesse)
{
    QPixmap bild(groesse, groesse);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.scale(groesse / double(kGroesse), groesse / double(kGroesse));
    malen(p, index);
    return bild;
}
