/*
 * Builds the shared frame of the master-data dialogs and their entry rows, and wires button clicks
 * so errors reach the error box. baueRahmen fixes the dialog size first and places every panel and
 * button by absolute geometry derived from that size, so it must run before any row is laid on the
 * returned PAN_EditBackground. eingabezeile and beschriftung then place labels and fields on that
 * panel, and beiKlick connects the frame's buttons to commands.
 */
#include "masterdata/verwaltungsrahmen.h"

#include "masterdata/eingabefeld.h"
#include "oberflaeche/anwendung.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPalette>

namespace kav::masterdata {

Rahmen baueRahmen(QDialog* dialog, QSize innen, const QColor& editfarbe, int knopfbreite)
{
    // Height of the bottom bar; the background ends where the bar begins.
    constexpr int kLeiste = 60;
    // The background fades into this colour and the bar starts from it, so the two gradients meet
    // without a seam.
    const QColor knopfflaeche = QApplication::palette().color(QPalette::Button);
    dialog->setFixedSize(innen);

    Rahmen r;
    r.PAN_Background = new kav::ui::GradientPanel(kav::ui::kKornblumenblau, knopfflaeche, Qt::Vertical, dialog);
    r.PAN_Background->setObjectName(QStringLiteral("PAN_Background"));
    r.PAN_Background->setGeometry(0, 0, innen.width(), innen.height() - kLeiste);

    r.PAN_EditBackground = new QWidget(r.PAN_Background);
    r.PAN_EditBackground->setObjectName(QStringLiteral("PAN_EditBackground"));
    // For a 400x300 client size this gives a 380x220 panel at 10,10 on a 400x240 background,
    // leaving 10 pixels all round.
    r.PAN_EditBackground->setGeometry(10, 10, innen.width() - 20, innen.height() - kLeiste - 20);
    QPalette flaeche = r.PAN_EditBackground->palette();
    flaeche.setColor(QPalette::Window, editfarbe);
    r.PAN_EditBackground->setPalette(flaeche);
    // Without auto-fill the panel would show the parent's gradient instead of editfarbe.
    r.PAN_EditBackground->setAutoFillBackground(true);

    r.PAN_Bottom = new kav::ui::GradientPanel(knopfflaeche, kav::ui::kGold, Qt::Vertical, dialog);
    r.PAN_Bottom->setObjectName(QStringLiteral("PAN_Bottom"));
    r.PAN_Bottom->setGeometry(0, innen.height() - kLeiste, innen.width(), kLeiste);

    r.BTN_Speichern = kav::ui::flacherKnopf(QStringLiteral("Speichern"), r.PAN_Bottom);
    r.BTN_Speichern->setObjectName(QStringLiteral("BTN_Speichern"));
    r.BTN_Speichern->setGeometry(10, 10, knopfbreite, 40);
    r.BTN_Schliessen = kav::ui::flacherKnopf(QStringLiteral("Schliessen"), r.PAN_Bottom);
    r.BTN_Schliessen->setObjectName(QStringLiteral("BTN_Schliessen"));
    // Ten pixels after the first button: with knopfbreite 100, Speichern spans 10..110 and
    // Schliessen 120..220, both 10 pixels below the bar's top.
    r.BTN_Schliessen->setGeometry(20 + knopfbreite, 10, knopfbreite, 40);
    return r;
}

QLabel* beschriftung(const QString& text, QWidget* panel, int x, int y, const QFont& schrift)
{
    auto* label = new QLabel(text, panel);
    label->setFont(schrift);
    label->move(x, y);
    label->adjustSize();
    return label;
}

Eingabefeld* eingabezeile(QWidget* panel, const Zeile& zeile, QPoint labelOrt, QRect feld,
                          const QFont& labelSchrift, const QFont& feldSchrift, bool mitRahmen)
{
    QLabel* label = beschriftung(zeile.label, panel, labelOrt.x(), labelOrt.y(), labelSchrift);
    // The first three characters of the field name are dropped, so "ED_Name" gives "LBL_Name".
    label->setObjectName(QStringLiteral("LBL_") + zeile.name.mid(3));
    auto* edit = new Eingabefeld(zeile.grenze, zeile.nurZiffern, panel);
    edit->setObjectName(zeile.name);
    edit->setFont(feldSchrift);
    edit->setGeometry(feld);
    edit->setFrame(mitRahmen);
    // A mnemonic in the label's text moves the focus to this field.
    label->setBuddy(edit);
    return edit;
}

void beiKlick(QPushButton* knopf, QObject* kontext, std::function<void()> befehl)
{
    // The connection ends with kontext, and an exception from befehl goes to the error box instead
    // of unwinding through the click.
    kav::geschuetztVerbinden(knopf, &QPushButton::clicked, kontext, std::move(befehl));
}

} // namespace kav::masterdata
