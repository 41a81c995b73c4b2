#include "oberflaeche/boxpresenter.h"

#include "oberflaeche/fensterrahmen.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kav {
namespace {

QMessageBox::Icon symbolFuer(Meldungsart art)
{
    switch (art) {
    case Meldungsart::Warnung: return QMessageBox::Warning;
    case Meldungsart::Fehler: return QMessageBox::Critical;
    case Meldungsart::Information: return QMessageBox::Information;
    case Meldungsart::Bestaetigung: return QMessageBox::Question;
    case Meldungsart::Eigene: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton knopfFuer(Antwort antwort)
{
    switch (antwort) {
    case Antwort::Ok: return QMessageBox::Ok;
    case Antwort::Ja: return QMessageBox::Yes;
    case Antwort::Nein: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The box sizes itself when it is shown, after its window exists; its frame's place is
// given after that, else the window system puts the client area at the point.
class PlatzierteBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    std::optional<QPoint> ecke;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (ecke)
            rahmenEckeSetzen(this, *ecke);
    }
};

class MessageBoxPresenter : public BoxPresenter {
public:
    Antwort zeige(const Box& box) override
    {
        PlatzierteBox mb(QApplication::activeWindow());
        mb.setIcon(symbolFuer(box.art));
        mb.setWindowTitle(box.titel);
        // Messages quote user data and database errors: never read them as markup.
        mb.setTextFormat(Qt::PlainText);
        mb.setText(box.text);
        for (const BoxKnopf& k : box.knoepfe)
            mb.addButton(knopfFuer(k.antwort))->setText(k.text);
        if (QAbstractButton* standard = mb.button(knopfFuer(box.standard)))
            mb.setDefaultButton(static_cast<QPushButton*>(standard));
        if (QAbstractButton* abbruch = mb.button(knopfFuer(box.abbruch)))
            mb.setEscapeButton(abbruch);
        // The box's frame goes to the point, as every window's does.
        // The box's frame goes to the point, as every window's does.
        if (box.position) {
            mb.move(*box.position);
            mb.ecke = box.position;
        }
        mb.exec();
        for (const BoxKnopf& k : box.knoepfe) {
            if (mb.clickedButton() == mb.button(knopfFuer(k.antwort)))
                return k.antwort;
        }
        return box.abbruch;
    }
};

MessageBoxPresenter g_messageBoxen;
BoxPresenter* g_presenter = &g_messageBoxen;

} // namespace

BoxKnopf knopf(Antwort antwort)
{
    switch (antwort) {
    case Antwort::Ok: return {antwort, QStringLiteral("OK")};
    case Antwort::Ja: return {antwort, QStringLiteral("&Ja")};
    case Antwort::Nein: return {antwort, QStringLiteral("&Nein")};
    }
    return {antwort, QString()};
}

BoxPresenter* setBoxPresenter(BoxPresenter* presenter)
{
    BoxPresenter* vorher = g_presenter;
    g_presenter = presenter ? presenter : &g_messageBoxen;
    return vorher == &g_messageBoxen ? nullptr : vorher;
}

Antwort zeigeBox(const Box& box)
{
    return g_presenter->zeige(box);
}

} // namespace kav
