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

// The box sizes itself when it is shown, after its window exists: its frame is placed for
// that size. Where it would not lie wholly on the screens' free areas, it comes onto the
// one its window lies on, so that its buttons can be seen and clicked.
class PlatzierteBox : public QMessageBox {
public:
    PlatzierteBox(QWidget* eltern, const Box& box) : QMessageBox(eltern)
    {
        if (!box.position)
            return;
        m_ziel = new FensterRahmenZiel(this);
        m_ziel->setRegel([ueber = box.ueber](const QRect& rahmen) {
            return freiliegenderRahmen(rahmen, ueber, verfuegbareFlaechen());
        });
        m_ziel->setzen(*box.position);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (m_ziel)
            m_ziel->nachGroesse();
    }

private:
    FensterRahmenZiel* m_ziel = nullptr;
};

class MessageBoxPresenter : public BoxPresenter {
public:
    Antwort zeige(const Box& box) override
    {
        PlatzierteBox mb(QApplication::activeWindow(), box);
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
