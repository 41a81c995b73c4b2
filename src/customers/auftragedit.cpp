/*
 * Edits one eyeglass order of the current customer. bauen creates every control at fixed
 * positions, and binden attaches them to the columns of auftrag_query and kunden_query through the
 * TDaba data sources. The flag neuerauftrag marks an order that Neuer_Auftrag has inserted but
 * nobody has stored yet. neuenAuftragPruefen clears it once the dataset has left Insert, and the
 * save, print, delete and close paths call it before they rely on the flag. Saving runs in one
 * unit of work that takes a free order number and posts, and afterwards moves the number counter
 * and its INI file on. The lens values of the last order (Glaswerte) can be carried into a new
 * one, and the pick-list boxes add unknown entries to list files that left and right boxes share.
 */
#include "customers/auftragedit.h"
#include "customers/kundenlogik.h"

#include "basis/fehler.h"
#include "database/daba.h"
#include "database/zahlformat.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/aussehen.h"
#include "oberflaeche/bilder.h"
#include "oberflaeche/dbcontrols.h"
#include "oberflaeche/meldungen.h"
#include "printing/druckvorschaudialog.h"
#include "printing/qrcode.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"
#include "settings/picklist.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>

// Starts as null. kav::kunden::auftragUngespeichert asks the dialog while this is set and
// otherwise only the dataset.
TDlg_AuftragEdit* Dlg_AuftragEdit = nullptr;

using kav::db::DatasetState;

namespace {

// Size of the two buttons placed inside group boxes; the command bar buttons use their own 159 by
// 40.
constexpr int kKnopfBreite = 120;
constexpr int kKnopfHoehe = 44;
// Text colours that negativFaerben puts on the refraction edits.
const QColor kRot{255, 0, 0};
const QColor kSchwarz{0, 0, 0};

using kav::kunden::daba;

// A null ANR counts as no order. Saving then builds a new one through Make_NeuerAuftrag, and
// deleting removes nothing.
bool anrLeer(const kav::db::Dataset& a) { return a.FieldByName(QStringLiteral("ANR")).IsNull(); }

// Suspends the dataset's bound controls for a scope; the last resume shows the record.
class Anzeigepause {
public:
    // The destructor also runs when an exception leaves the scope, so a throwing number search or
    // move still re-enables the controls. The copy operations are deleted so one pause never
    // resumes twice.
    explicit Anzeigepause(kav::db::Dataset& d) : m_d(d) { m_d.DisableControls(); }
    ~Anzeigepause() { m_d.EnableControls(); }
    Anzeigepause(const Anzeigepause&) = delete;
    Anzeigepause& operator=(const Anzeigepause&) = delete;

private:
    kav::db::Dataset& m_d;
};

// Every label is 22 px high, like the edits, and 100 px wide unless given otherwise. The parent
// owns it, so the pointer is only returned for further settings.
QLabel* beschriftung(const QString& text, QWidget* parent, int x, int y, int w = 100)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 22);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TPicklistComboBox

void TPicklistComboBox::focusOutEvent(QFocusEvent* e)
{
    // The base class handles the focus change first; verlassen then leads to NotInList, which adds
    // a typed text to the pick list.
    kav::ui::DBComboBox::focusOutEvent(e);
    // Opening the drop-down list is no leaving.
    if (e->reason() != Qt::PopupFocusReason)
        emit verlassen();
}

void TPicklistComboBox::keyPressEvent(QKeyEvent* e)
{
    // With the drop-down closed, Return or Enter moves on like Tab, along the order that bauen
    // sets. With the list open, the base class gets the key so it can pick the highlighted item.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(view() && view()->isVisible())) {
        focusNextChild();
        e->accept();
        return;
    }
    kav::ui::DBComboBox::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------
// TDlg_AuftragEdit

struct TDlg_AuftragEdit::Pickbox {
    // The box, the list whose items it offers (shared by a right and a left box), and the file
    // name that NotInList saves the list under.
    TPicklistComboBox* box;
    TPickListe* liste;
    QString datei;
};

// The window settings are kept in the order INI file under SettingsAuftragEdit with a fixed size.
// binden does nothing while Daba is null, and FormCreate tries it again later.
TDlg_AuftragEdit::TDlg_AuftragEdit(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_AuftragINIDateiname(), QStringLiteral("SettingsAuftragEdit"), Groesse::Fest, parent)
{
    setObjectName(QStringLiteral("Dlg_AuftragEdit"));
    setWindowTitle(QStringLiteral("Brillenauftrag bearbeiten"));
    setFixedSize(859, 473);
    bauen();
    binden();
}

TDlg_AuftragEdit::~TDlg_AuftragEdit()
{
    // The controls outlive this part of the dialog: one losing the focus while the window
    // is torn down stores its text, and must not reach the handlers of a dialog half gone.
    for (QObject* kind : findChildren<QObject*>())
        kind->disconnect(this);
}

// Each control is created with this dialog or one of its group boxes as parent, so Qt owns and
// frees all of them. The three lambdas only set the object name and a geometry 22 px high. Button
// clicks and pick-list leaving go through kav::geschuetztVerbinden. The plain connect is used only
// for the colour updates.
void TDlg_AuftragEdit::bauen()
{
    setFont(kav::ui::schrift(12));
    const auto edit = [this](const char* name, QWidget* parent, int x, int y, int w) {
        auto* e = new kav::ui::DBEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x, y, w, 22);
        return e;
    };
    const auto pickbox = [this](const char* name, QWidget* parent, int x, int y, int w) {
        auto* c = new TPicklistComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(x, y, w, 22);
        return c;
    };
    const auto knopf = [this](const char* name, const QString& text, QWidget* parent) {
        QPushButton* b = kav::ui::flacherKnopf(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    // Order and customer.
    auto* auftrag = new QGroupBox(this);
    auftrag->setGeometry(8, 4, 360, 96);
    beschriftung(QStringLiteral("Auftragsnummer"), auftrag, 10, 12, 110);
    beschriftung(QStringLiteral("Auftragsdatum"), auftrag, 10, 40, 110);
    beschriftung(QStringLiteral("Brillenart"), auftrag, 10, 68, 110);
    DBED_Auftragnummer = edit("DBED_Auftragnummer", auftrag, 125, 12, 120);
    // The order number is shown only: it cannot be edited, is reached by click but never by Tab,
    // and has a grey background.
    DBED_Auftragnummer->setDataReadOnly(true);
    DBED_Auftragnummer->setFocusPolicy(Qt::ClickFocus);
    DBED_Auftragnummer->setStyleSheet(QStringLiteral("background-color: #d3d3d3;"));
    DBED_Auftragdatum = new kav::ui::DBDateEdit(auftrag);
    DBED_Auftragdatum->setObjectName(QStringLiteral("DBED_Auftragdatum"));
    DBED_Auftragdatum->setGeometry(125, 40, 120, 22);
    DBCBX_Brillenart = pickbox("DBCBX_Brillenart", auftrag, 125, 68, 225);

    auto* bild = new QLabel(this);
    bild->setObjectName(QStringLiteral("IMG_Brille"));
    bild->setGeometry(389, 12, 80, 80);
    bild->setPixmap(kav::bilder::zeichnen(kav::bilder::Motiv::Auftrag, 80));

    auto* kunde = new QGroupBox(this);
    kunde->setGeometry(490, 4, 361, 96);
    beschriftung(QStringLiteral("Kundennr"), kunde, 10, 12);
    beschriftung(QStringLiteral("Vorname"), kunde, 10, 40);
    beschriftung(QStringLiteral("Name"), kunde, 10, 68);
    DBED_Kundennummer = edit("DBED_Kundennummer", kunde, 110, 12, 120);
    DBED_Kundenvorname = edit("DBED_Kundenvorname", kunde, 110, 40, 240);
    DBED_Kundenname = edit("DBED_Kundenname", kunde, 110, 68, 240);
    // The customer fields show kunden_query; they are read-only, blue and left out of the Tab
    // order.
    for (kav::ui::DBEdit* e : {DBED_Kundennummer, DBED_Kundenvorname, DBED_Kundenname}) {
        e->setDataReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        e->setStyleSheet(QStringLiteral("color: blue;"));
    }
    DBED_Kundennummer->setEnabled(false);

    // Refraction.
    auto* refraktion = new QGroupBox(this);
    refraktion->setGeometry(8, 104, 843, 90);
    // Eight columns, each 78 px apart and 70 px wide: SPH starts at x 80 and HSA at 80 + 7 * 78 =
    // 626.
    const char* kopf[] = {"SPH", "CYL", "ACHSE", "ADD", "PD", "HÖHE", "VISUS", "HSA"};
    for (int i = 0; i < 8; ++i) {
        QLabel* l = beschriftung(QString::fromUtf8(kopf[i]), refraktion, 80 + i * 78, 6, 70);
        l->setAlignment(Qt::AlignCenter);
    }
    beschriftung(QStringLiteral("Rechts"), refraktion, 10, 30, 60);
    beschriftung(QStringLiteral("Links"), refraktion, 10, 58, 60);
    // Pointers to the member pointers let one loop create both rows and store each edit in its
    // member. Index i lines up the right row, the left row, the names and the header column.
    kav::ui::DBEdit** rechts[] = {&DBED_SPHR, &DBED_CYLR, &DBED_ACHSER, &DBED_ADDR,
                                  &DBED_PDR,  &DBED_HOEHER, &DBED_VISUSR, &DBED_HSAR};
    kav::ui::DBEdit** links[] = {&DBED_SPHL, &DBED_CYLL, &DBED_ACHSEL, &DBED_ADDL,
                                 &DBED_PDL,  &DBED_HOEHEL, &DBED_VISUSL, &DBED_HSAL};
    const char* namenR[] = {"DBED_SPHR", "DBED_CYLR", "DBED_ACHSER", "DBED_ADDR",
                            "DBED_PDR", "DBED_HOEHER", "DBED_VISUSR", "DBED_HSAR"};
    const char* namenL[] = {"DBED_SPHL", "DBED_CYLL", "DBED_ACHSEL", "DBED_ADDL",
                            "DBED_PDL", "DBED_HOEHEL", "DBED_VISUSL", "DBED_HSAL"};
    // Right edits sit at y 30 and left ones at y 58, under the same header.
    for (int i = 0; i < 8; ++i) {
        *rechts[i] = edit(namenR[i], refraktion, 80 + i * 78, 30, 70);
        *links[i] = edit(namenL[i], refraktion, 80 + i * 78, 58, 70);
    }
    BTN_Zylinder = knopf("BTN_Zylinder", QStringLiteral("+/- Zylinder"), refraktion);
    BTN_Zylinder->setGeometry(712, 28, kKnopfBreite, kKnopfHoehe);

    // Lenses: one maker for both eyes, in the right-eye row.
    auto* glas = new QGroupBox(this);
    glas->setGeometry(8, 198, 843, 90);
    struct Spalte { const char* text; int x; int w; };
    // Header text, x and width for each lens column; the edits below use the same x and width.
    const Spalte glasSpalten[] = {{"Glashersteller", 80, 150}, {"Bezeichnung", 236, 170}, {"Index", 412, 60},
                                  {"Farbe", 478, 100},        {"Vergütung", 584, 150},    {"Größe", 740, 80}};
    for (const Spalte& s : glasSpalten)
        beschriftung(QString::fromUtf8(s.text), glas, s.x, 6, s.w);
    beschriftung(QStringLiteral("Rechts"), glas, 10, 30, 60);
    beschriftung(QStringLiteral("Links"), glas, 10, 58, 60);
    DBCBX_Glashersteller = pickbox("DBCBX_Glashersteller", glas, 80, 30, 150);
    DBCBX_GlasBezeichR = pickbox("DBCBX_GlasBezeichR", glas, 236, 30, 170);
    DBCBX_GlasBezeichL = pickbox("DBCBX_GlasBezeichL", glas, 236, 58, 170);
    DBED_GlasIndexR = edit("DBED_GlasIndexR", glas, 412, 30, 60);
    DBED_GlasIndexL = edit("DBED_GlasIndexL", glas, 412, 58, 60);
    DBED_GlasfarbeR = edit("DBED_GlasfarbeR", glas, 478, 30, 100);
    DBED_GlasfarbeL = edit("DBED_GlasfarbeL", glas, 478, 58, 100);
    DBCBX_GlasVerguetungR = pickbox("DBCBX_GlasVerguetungR", glas, 584, 30, 150);
    DBCBX_GlasVerguetungL = pickbox("DBCBX_GlasVerguetungL", glas, 584, 58, 150);
    DBED_GlasGroesseR = edit("DBED_GlasGroesseR", glas, 740, 30, 80);
    DBED_GlasGroesseL = edit("DBED_GlasGroesseL", glas, 740, 58, 80);

    // Frame.
    auto* fassung = new QGroupBox(this);
    fassung->setGeometry(8, 292, 843, 58);
    const Spalte fassungSpalten[] = {{"Fassunglieferant", 10, 170}, {"Linie", 186, 170}, {"Modell", 362, 170},
                                     {"Farbe", 538, 140},           {"Größe", 684, 100}};
    for (const Spalte& s : fassungSpalten)
        beschriftung(QString::fromUtf8(s.text), fassung, s.x, 4, s.w);
    DBCBX_Fassunglieferant = pickbox("DBCBX_Fassunglieferant", fassung, 10, 28, 170);
    DBCBX_Fassunglinie = pickbox("DBCBX_Fassunglinie", fassung, 186, 28, 170);
    DBCBX_Fassungmodell = pickbox("DBCBX_Fassungmodell", fassung, 362, 28, 170);
    DBED_Fassungfarbe = edit("DBED_Fassungfarbe", fassung, 538, 28, 140);
    DBED_Fassunggroesse = edit("DBED_Fassunggroesse", fassung, 684, 28, 100);

    // Remark and the carry-over button.
    auto* bemerkung = new QGroupBox(this);
    bemerkung->setGeometry(8, 354, 843, 58);
    beschriftung(QStringLiteral("Bemerkung"), bemerkung, 10, 4, 80);
    DBED_Bemerkung = new kav::ui::DBMemo(bemerkung);
    DBED_Bemerkung->setObjectName(QStringLiteral("DBED_Bemerkung"));
    DBED_Bemerkung->setGeometry(90, 4, 600, 50);
    DBED_Bemerkung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBED_Bemerkung->setTabChangesFocus(true);
    BTN_GlaswerteUebernehmen = knopf("BTN_GlaswerteUebernehmen", QStringLiteral("Glaswerte übernehmen"), bemerkung);
    BTN_GlaswerteUebernehmen->setGeometry(712, 7, kKnopfBreite, kKnopfHoehe);
    BTN_GlaswerteUebernehmen->setFont(kav::ui::schrift(12));
    // Hidden until Glaswerte_Aus_Kundenauftrag_Laden finds a previous order to offer.
    glaswerteButtonZeigen(false);

    // Command bar.
    auto* leiste = new kav::ui::GradientPanel(kav::ui::kKornblumenblau, kav::ui::kKornblumenblau.darker(130),
                                              Qt::Vertical, this);
    leiste->setGeometry(0, 417, 859, 56);
    BTN_AuftragSpeichern = knopf("BTN_AuftragSpeichern", QStringLiteral("Auftrag speichern"), leiste);
    BTN_AuftragLoeschen = knopf("BTN_AuftragLoeschen", QStringLiteral("Auftrag löschen"), leiste);
    BTN_QRCode = knopf("BTN_QRCode", QStringLiteral("QR-Code für Brillenpass"), leiste);
    BTN_Drucken = knopf("BTN_Drucken", QStringLiteral("Drucken"), leiste);
    BTN_Schliessen = knopf("BTN_Schliessen", QStringLiteral("Schliessen"), leiste);
    // Five buttons 159 px wide, starting 169 px apart: x 12, 181, 350, 519 and 688. The last one
    // ends at 847, inside the 859 px bar.
    int x = 12;
    for (QPushButton* b : {BTN_AuftragSpeichern, BTN_AuftragLoeschen, BTN_QRCode, BTN_Drucken, BTN_Schliessen}) {
        b->setGeometry(x, 8, 159, 40);
        x += 169;
    }

    kav::geschuetztVerbinden(BTN_AuftragSpeichern, &QPushButton::clicked, this, &TDlg_AuftragEdit::BTN_AuftragSpeichernClick);
    kav::geschuetztVerbinden(BTN_AuftragLoeschen, &QPushButton::clicked, this, &TDlg_AuftragEdit::BTN_AuftragLoeschenClick);
    kav::geschuetztVerbinden(BTN_QRCode, &QPushButton::clicked, this, &TDlg_AuftragEdit::BTN_QRCodeClick);
    kav::geschuetztVerbinden(BTN_Drucken, &QPushButton::clicked, this, &TDlg_AuftragEdit::BTN_DruckenClick);
    // Close goes to the base dialog's handler, which is not shown here.
    kav::geschuetztVerbinden(BTN_Schliessen, &QPushButton::clicked, this, &TFensterDialog::BTN_SchliessenClick);
    kav::geschuetztVerbinden(BTN_Zylinder, &QPushButton::clicked, this, &TDlg_AuftragEdit::BTN_ZylinderClick);
    kav::geschuetztVerbinden(BTN_GlaswerteUebernehmen, &QPushButton::clicked, this, &TDlg_AuftragEdit::BTN_GlaswerteUebernehmenClick);

    // Numbers: only what can form one; all refraction values but the axes turn red below zero.
    for (int i = 0; i < 8; ++i) {
        // Both eyes get the same validator. The colour is updated on every text change, including
        // a change made through the binding when another record shows.
        for (kav::ui::DBEdit* e : {*rechts[i], *links[i]}) {
            e->setValidator(new kav::ui::ZahlValidator(e));
            if (e != DBED_ACHSER && e != DBED_ACHSEL)
                connect(e, &QLineEdit::textChanged, this, [this, e] { negativFaerben(e); });
        }
    }
    // The lens indices accept numbers only but are never coloured.
    for (kav::ui::DBEdit* e : {DBED_GlasIndexR, DBED_GlasIndexL})
        e->setValidator(new kav::ui::ZahlValidator(e));

    // The pick-list boxes with their lists and files; each pair shares one list.
    const TAppEnvironment* env = GetAppEnvironment();
    // The right and left boxes share one list and one file, so an entry added in either box
    // reaches both through pickboxenFuellen.
    m_pickboxen = {
        {DBCBX_Brillenart, &BrillenartListe, env->Get_BrillenartDateiname()},
        {DBCBX_Glashersteller, &GHerstellerListe, env->Get_GHerstellerDateiname()},
        {DBCBX_GlasBezeichR, &GBezeichnungListe, env->Get_GBezeichnungDateiname()},
        {DBCBX_GlasBezeichL, &GBezeichnungListe, env->Get_GBezeichnungDateiname()},
        {DBCBX_GlasVerguetungR, &GVerguetungListe, env->Get_GVerguetungDateiname()},
        {DBCBX_GlasVerguetungL, &GVerguetungListe, env->Get_GVerguetungDateiname()},
        {DBCBX_Fassunglieferant, &FHerstellerListe, env->Get_FHerstellerDateiname()},
        {DBCBX_Fassunglinie, &FLinieListe, env->Get_FLinieDateiname()},
        {DBCBX_Fassungmodell, &FModellListe, env->Get_FModellDateiname()},
    };
    // The lambda captures the index and looks the entry up in m_pickboxen each time it runs.
    for (size_t i = 0; i < m_pickboxen.size(); ++i)
        kav::geschuetztVerbinden(m_pickboxen[i].box, &TPicklistComboBox::verlassen, this,
                                 [this, i] { NotInList(m_pickboxen[i]); });

    // Focus order, which Enter follows too.
    QWidget* folge[] = {DBED_Auftragdatum, DBCBX_Brillenart,
                        DBED_SPHR, DBED_CYLR, DBED_ACHSER, DBED_ADDR, DBED_PDR, DBED_HOEHER, DBED_VISUSR, DBED_HSAR,
                        DBED_SPHL, DBED_CYLL, DBED_ACHSEL, DBED_ADDL, DBED_PDL, DBED_HOEHEL, DBED_VISUSL, DBED_HSAL,
                        DBED_Bemerkung, DBCBX_Glashersteller,
                        DBCBX_GlasBezeichR, DBED_GlasIndexR, DBED_GlasfarbeR, DBCBX_GlasVerguetungR, DBED_GlasGroesseR,
                        DBCBX_GlasBezeichL, DBED_GlasIndexL, DBED_GlasfarbeL, DBCBX_GlasVerguetungL, DBED_GlasGroesseL,
                        DBCBX_Fassunglieferant, DBCBX_Fassunglinie, DBCBX_Fassungmodell, DBED_Fassungfarbe,
                        DBED_Fassunggroesse};
    // The Tab order links each control to the next one in folge. After HSAR comes SPHL, and the
    // remark comes before the lens maker, although the remark is lower on screen.
    for (size_t i = 1; i < std::size(folge); ++i)
        setTabOrder(folge[i - 1], folge[i]);
}

// Binds each control once: m_gebunden stops a second run, and nothing happens while Daba is null.
// The order columns partly have other names than the edits: PD binds to NPDR/NPDL and height to
// NTHR/NTHL. The customer edits follow kunden_datasource, so they change with the customer record.
void TDlg_AuftragEdit::binden()
{
    if (m_gebunden || !Daba)
        return;
    m_gebunden = true;
    kav::db::DataSource* auftrag = &Daba->auftrag_datasource;
    kav::db::DataSource* kunde = &Daba->kunden_datasource;
    const auto an = [](auto* control, kav::db::DataSource* quelle, const char* spalte) {
        control->setDataSource(quelle);
        control->setDataField(QString::fromLatin1(spalte));
    };
    an(DBED_Auftragnummer, auftrag, "ANR");
    an(DBED_Auftragdatum, auftrag, "AUFTRAGDATUM");
    an(DBCBX_Brillenart, auftrag, "BRILLENART");
    an(DBED_Kundennummer, kunde, "KNR");
    an(DBED_Kundenvorname, kunde, "VORNAME");
    an(DBED_Kundenname, kunde, "NAME");
    an(DBED_SPHR, auftrag, "SPHR");
    an(DBED_CYLR, auftrag, "CYLR");
    an(DBED_ACHSER, auftrag, "ACHSER");
    an(DBED_ADDR, auftrag, "ADDR");
    an(DBED_PDR, auftrag, "NPDR");
    an(DBED_HOEHER, auftrag, "NTHR");
    an(DBED_VISUSR, auftrag, "VISUSR");
    an(DBED_HSAR, auftrag, "HSAR");
    an(DBED_SPHL, auftrag, "SPHL");
    an(DBED_CYLL, auftrag, "CYLL");
    an(DBED_ACHSEL, auftrag, "ACHSEL");
    an(DBED_ADDL, auftrag, "ADDL");
    an(DBED_PDL, auftrag, "NPDL");
    an(DBED_HOEHEL, auftrag, "NTHL");
    an(DBED_VISUSL, auftrag, "VISUSL");
    an(DBED_HSAL, auftrag, "HSAL");
    an(DBCBX_Glashersteller, auftrag, "GLASHERSTELLER");
    an(DBCBX_GlasBezeichR, auftrag, "GLASBEZEICHR");
    an(DBCBX_GlasBezeichL, auftrag, "GLASBEZEICHL");
    an(DBED_GlasIndexR, auftrag, "GLASINDEXR");
    an(DBED_GlasIndexL, auftrag, "GLASINDEXL");
    an(DBED_GlasfarbeR, auftrag, "GLASFARBER");
    an(DBED_GlasfarbeL, auftrag, "GLASFARBEL");
    an(DBCBX_GlasVerguetungR, auftrag, "GLASVERGUETR");
    an(DBCBX_GlasVerguetungL, auftrag, "GLASVERGUETL");
    an(DBED_GlasGroesseR, auftrag, "GLASGROESR");
    an(DBED_GlasGroesseL, auftrag, "GLASGROESL");
    an(DBCBX_Fassunglieferant, auftrag, "FASSUNGLIEFERANT");
    an(DBCBX_Fassunglinie, auftrag, "FASSUNGLINIE");
    an(DBCBX_Fassungmodell, auftrag, "FASSUNGMODELL");
    an(DBED_Fassungfarbe, auftrag, "FASSUNGFARBE");
    an(DBED_Fassunggroesse, auftrag, "FASSUNGGROESSE");
    an(DBED_Bemerkung, auftrag, "BEMERKUNG");
}

// The base setup runs first. The binding follows in case the constructor found no Daba, and the
// dialog starts with no pending new order and no carry-over offer.
void TDlg_AuftragEdit::FormCreate()
{
    TFensterDialog::FormCreate();
    binden();
    neuerauftrag = false;
    glaswerteButtonZeigen(false);
}

// Every time the dialog shows, all seven lists are loaded again into the nine boxes that use them.
void TDlg_AuftragEdit::FormShow()
{
    for (TPickListe* liste : {&BrillenartListe, &GHerstellerListe, &GBezeichnungListe, &GVerguetungListe,
                              &FHerstellerListe, &FLinieListe, &FModellListe})
        pickboxenFuellen(*liste);
}

// Only acts while an order is open. A modified order asks first: yes saves, no cancels the changes
// and drops a pending new order. A new order that Modified does not report is cancelled without
// asking.
void TDlg_AuftragEdit::FormClose()
{
    if (Daba && Daba->auftrag_query.Active()) {
        kav::db::Dataset& a = Daba->auftrag_query;
        // A value typed but not yet left counts, so closing never leaves it behind unasked.
        eingabeUebernehmen();
        neuenAuftragPruefen();
        if (a.Modified()) {
            if (frage(kav::Meldungsart::Information, QStringLiteral("Sollen die Auftragsdaten gespeichert werden?"))) {
                BTN_AuftragSpeichernClick();
            } else {
                a.Cancel();
                neuerauftrag = false;
            }
        } else if (neuerauftrag) {
            a.Cancel();
            neuerauftrag = false;
        }
    }
    glaswerteButtonZeigen(false);
}

// ---------------------------------------------------------------------------------------
// Small helpers

void TDlg_AuftragEdit::info(const QString& text) { kav::meldung::info(this, text); }

// Returns the user's answer to the question box, which is placed over this dialog.
bool TDlg_AuftragEdit::frage(kav::Meldungsart art, const QString& text) { return kav::meldung::frage(this, art, text); }

void TDlg_AuftragEdit::eingabeUebernehmen() { kav::ui::eingabeUebernehmen(this); }

// Enabled and visible together, so a hidden button cannot be triggered by a shortcut either.
void TDlg_AuftragEdit::glaswerteButtonZeigen(bool an)
{
    BTN_GlaswerteUebernehmen->setEnabled(an);
    BTN_GlaswerteUebernehmen->setVisible(an);
}

void TDlg_AuftragEdit::neuenAuftragPruefen()
{
    // The customer list or search moved to another customer: the new order was settled
    // with its customer number (or dropped) and the dataset shows the other customer now.
    if (neuerauftrag && Daba && Daba->auftrag_query.State() != DatasetState::Insert)
        neuerauftrag = false;
}

// Moves the focused field's text into the dataset first, so a value typed but not left counts. A
// pending new order counts as unsaved even when Modified reports nothing.
bool TDlg_AuftragEdit::ungespeichert()
{
    if (!Daba || !Daba->auftrag_query.Active())
        return false;
    eingabeUebernehmen();
    neuenAuftragPruefen();
    return neuerauftrag || Daba->auftrag_query.Modified();
}

bool kav::kunden::auftragUngespeichert()
{
    // Without the dialog there can be no pending new order, so only the dataset's own flag is
    // checked.
    return Dlg_AuftragEdit ? Dlg_AuftragEdit->ungespeichert() : daba().auftrag_query.Modified();
}

// The text turns red when Check_NegativerWert reports a negative value and black otherwise. The
// palette is copied, changed and set back.
void TDlg_AuftragEdit::negativFaerben(QLineEdit* edit)
{
    bool negativ = false;
    try {
        negativ = kav::auftrag::Check_NegativerWert(edit->text());
    } catch (const kav::Fehler&) {
        // A number half typed (",", "-,", "1e") is no number yet. It keeps its colour: a box
        // here would swallow the keys that complete it. Storing the text reports a real error.
        return;
    }
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, negativ ? kRot : kSchwarz);
    edit->setPalette(p);
}

// ---------------------------------------------------------------------------------------
// Order number, new order, save, delete

void TDlg_AuftragEdit::Check_NextAuftragsnummer()
{
    TDaba& d = daba();
    // The bound order controls stay still while the search works on auftrag_query. The result
    // lands in the shared number counter, which Neuer_Auftrag and Make_NeuerAuftrag read next.
    Anzeigepause pause(d.auftrag_query);
    kav::auftrag::naechsteAuftragsnummer(d.daba_connect, d.auftrag_query, *GetNummernkreis());
}

// A pending new order is only shown again. Otherwise the steps run in this order: offer the last
// order's values while it is still the current record, find the next number, then Insert. If the
// number search fails, the offer is withdrawn and the exception goes on to the caller.
void TDlg_AuftragEdit::Neuer_Auftrag(QWidget* aufrufer)
{
    TDaba& d = daba();
    const kav::db::Dataset& k = d.kunden_query;
    kav::db::Dataset& a = d.auftrag_query;
    // A customer that is modified, new, closed or missing has no stored KNR that an order could
    // use.
    if (k.Modified() || k.State() == DatasetState::Insert || !k.Active() || k.IsEmpty()) {
        kav::meldung::info(aufrufer, QStringLiteral("Zuerst Kundendaten speichern!"));
        return;
    }
    neuenAuftragPruefen();
    if (!neuerauftrag) {
        // Unsaved changes of the current order are never posted unasked.
        if (a.Modified()) {
            kav::meldung::info(aufrufer, QStringLiteral("Zuerst Auftragsdaten speichern!"));
            return;
        }
        Glaswerte_Aus_Kundenauftrag_Laden();
        try {
            Check_NextAuftragsnummer();
        } catch (...) {
            Init_Glaswerte();
            glaswerteButtonZeigen(false);
            throw;
        }
        // The new record gets the counter's number and today as order and bill date.
        // VorgabenGesetzt follows these defaults.
        a.Insert();
        a.FieldByName(QStringLiteral("ANR")).SetAsInteger(GetNummernkreis()->Get_Auftragsnummer());
        a.FieldByName(QStringLiteral("AUFTRAGDATUM")).SetAsDate(QDate::currentDate());
        a.FieldByName(QStringLiteral("RECHDATUM")).SetAsDate(QDate::currentDate());
        a.VorgabenGesetzt();
        neuerauftrag = true;
    }
    // Both paths, new or pending, end with the dialog shown.
    zeigen();
}

// Used by saving when ANR is empty. The texts of the lens and frame fields are copied out of the
// current record, and the lens values are read into Glaswerte. Then a new record is inserted with
// a fresh number and dates, the copies are written back, Get_Glaswerte adds the carried values,
// and the carry-over is cleared.
void TDlg_AuftragEdit::Make_NeuerAuftrag()
{
    kav::db::Dataset& a = daba().auftrag_query;
    const char* texte1[] = {"BRILLENART", "GLASHERSTELLER", "GLASBEZEICHR", "GLASBEZEICHL", "GLASGROESR",
                            "GLASGROESL", "GLASFARBER", "GLASFARBEL", "GLASVERGUETR", "GLASVERGUETL"};
    const char* indizes[] = {"GLASINDEXR", "GLASINDEXL"};
    const char* texte2[] = {"FASSUNGLIEFERANT", "FASSUNGLINIE", "FASSUNGMODELL", "FASSUNGFARBE", "FASSUNGGROESSE"};
    const auto feld = [&a](const char* n) -> kav::db::Feld& { return a.FieldByName(QString::fromLatin1(n)); };

    QStringList t1, t2;
    for (const char* n : texte1)
        t1 << feld(n).AsString();
    float idx[2];
    for (int i = 0; i < 2; ++i)
        idx[i] = feld(indizes[i]).IsNull() ? kav::auftrag::kKeinWert : feld(indizes[i]).AsFloat();
    for (const char* n : texte2)
        t2 << feld(n).AsString();
    // The remark comes from the memo, not the field, so unposted text is kept across the Insert
    // and set again below.
    const QString bemerkung = DBED_Bemerkung->toPlainText();

    Init_Glaswerte();
    Fill_Glaswerte();
    Check_NextAuftragsnummer();
    a.Insert();
    feld("ANR").SetAsInteger(GetNummernkreis()->Get_Auftragsnummer());
    feld("AUFTRAGDATUM").SetAsDate(QDate::currentDate());
    feld("RECHDATUM").SetAsDate(QDate::currentDate());
    // Right before left in each pair, so the copy rules leave each left value as it was.
    for (int i = 0; i < t1.size(); ++i)
        feld(texte1[i]).SetAsString(t1[i]);
    for (int i = 0; i < 2; ++i)
        if (idx[i] != kav::auftrag::kKeinWert)
            feld(indizes[i]).SetAsFloat(idx[i]);
    for (int i = 0; i < t2.size(); ++i)
        feld(texte2[i]).SetAsString(t2[i]);
    DBED_Bemerkung->setPlainText(bemerkung);
    Get_Glaswerte();
    Init_Glaswerte();
}

// The order is stored only for a customer already saved. The focused text is taken in and the
// new-order flag settled first. The number, the KNR and the Post then run inside one unit of work,
// and the counter and the notice about the number are handled only after the commit.
void TDlg_AuftragEdit::BTN_AuftragSpeichernClick()
{
    TDaba& d = daba();
    kav::db::Dataset& k = d.kunden_query;
    kav::db::Dataset& a = d.auftrag_query;
    if (!a.Active())
        return;
    // An order belongs to a stored customer; a new customer is saved first.
    if (!d.auftrag_datasource.Enabled() || !k.Active() || k.IsEmpty() || k.State() == DatasetState::Insert) {
        info(QStringLiteral("Zuerst Kundendaten speichern!"));
        return;
    }
    // What is typed in the focused field belongs to the order being saved.
    eingabeUebernehmen();
    neuenAuftragPruefen();
    bool neu = neuerauftrag;
    // Both stay 0 unless the record was in Insert. With anr at 0 the counter is only moved on from
    // where it was.
    std::int32_t anr = 0;
    std::int32_t gezeigt = 0;
    {
        // All or nothing: a failure leaves the order as it was before the save.
        kav::db::Arbeitseinheit einheit(d.daba_connect);
        const std::int32_t knr = k.FieldByName(QStringLiteral("KNR")).AsInteger();
        // kundeNochGespeichert is asked for this KNR before anything is posted; it runs inside the
        // unit of work.
        kav::auftrag::kundeNochGespeichert(d.daba_connect, knr);
        if (anrLeer(a)) {
            Make_NeuerAuftrag();
            neu = true;
        }
        // Edit is called only for a stored order; a new one is already in Insert.
        if (!neu)
            a.Edit();
        if (a.State() == DatasetState::Insert) {
            // Another workstation may have stored an order under this number meanwhile.
            gezeigt = a.Schluessel().AsInteger();
            // If the shown number is still free, it stays. If, for example, 120 was stored
            // elsewhere meanwhile, the record takes the returned number and the user is told both
            // numbers after the commit.
            anr = kav::auftrag::freieAuftragsnummer(d.daba_connect, gezeigt);
            if (anr != gezeigt)
                a.Schluessel().SetAsInteger(anr);
        }
        // The KNR is set right before the post from the current customer, for new and edited
        // orders alike.
        a.FieldByName(QStringLiteral("KNR")).SetAsInteger(knr);
        a.Post();
        einheit.Commit();
    }
    glaswerteButtonZeigen(false);
    // After a new order the counter is set to the number actually stored and then moved on. The
    // INI file in the client's database folder gets the new value, so the next start continues
    // from it.
    if (neu) {
        neuerauftrag = false;
        TNummernkreis* nk = GetNummernkreis();
        if (anr > 0)
            nk->Set_Auftragsnummer(anr);
        nk->Set_Next_Auftragsnummer();
        const TAppEnvironment* env = GetAppEnvironment();
        TININummernkreisObject ini(env->Get_Datenbankpfad(GetMandant()->MandantData.MandantNummer)
                                   + env->Get_NummernkreisINIDateiname());
        ini.Set_Auftragsnummer(nk->Get_Auftragsnummer());
        ini.Write_Settings();
    }
    // The customer may have been told the number shown.
    if (gezeigt > 0 && anr != gezeigt)
        info(QStringLiteral("Die Auftragsnummer %1 wurde inzwischen an einem anderen Arbeitsplatz vergeben. "
                            "Der Auftrag wurde unter der Nummer %2 gespeichert.")
                 .arg(gezeigt)
                 .arg(anr));
}

// The user confirms first. With no order or an empty ANR nothing is deleted, but a pending new
// order flag and the offer are still cleared.
void TDlg_AuftragEdit::BTN_AuftragLoeschenClick()
{
    kav::db::Dataset& a = daba().auftrag_query;
    if (!frage(kav::Meldungsart::Warnung, QStringLiteral("Soll der Auftrag wirklich gelöscht werden?")))
        return;
    neuenAuftragPruefen();
    if (a.Active() && !anrLeer(a)) {
        a.Delete();  // permanent at once
    }
    neuerauftrag = false;
    glaswerteButtonZeigen(false);
}

// ---------------------------------------------------------------------------------------
// Carry-over of the last order's values

void TDlg_AuftragEdit::Init_Glaswerte()
{
    // Resets the carried values to a default typGlaswerte and marks none as present.
    Glaswerte = kav::auftrag::typGlaswerte();
    glaswertevorhanden = false;
}

void TDlg_AuftragEdit::Fill_Glaswerte()
{
    // Reads the lens values of the current order record into Glaswerte.
    kav::auftrag::glaswerteLesen(Glaswerte, daba().auftrag_query);
    glaswertevorhanden = true;
}

// Writes the carried values into the current order record.
void TDlg_AuftragEdit::Get_Glaswerte() { kav::auftrag::glaswerteSchreiben(Glaswerte, daba().auftrag_query); }

// The offer is reset, then the last order is read while its controls are paused. With no orders,
// nothing is read and the button stays hidden. Any exception returns before the button is shown.
void TDlg_AuftragEdit::Glaswerte_Aus_Kundenauftrag_Laden()
{
    Init_Glaswerte();
    try {
        kav::db::Dataset& a = daba().auftrag_query;
        Anzeigepause pause(a);
        if (a.RecordCount() > 0) {
            a.Last();
            Fill_Glaswerte();
        }
    } catch (...) {
        // Only an offer: without the last order's values none is made, the button stays.
        return;
    }
    glaswerteButtonZeigen(glaswertevorhanden);
}

void TDlg_AuftragEdit::BTN_GlaswerteUebernehmenClick()
{
    // Places the question relative to the dialog frame: 1.5 button widths to the right and 1.5
    // button heights above it. With a 120 by 44 button that is x + 180 and y - 66.
    const QRect r = frameGeometry();
    const int bw = BTN_GlaswerteUebernehmen->width();
    const int bh = BTN_GlaswerteUebernehmen->height();
    const QString text = QStringLiteral("Sollen die Glaswerte aus dem letzten Auftrag\r\n\r\n"
                                        "        des Kunden übernommen werden?");
    if (Meldung_Frage(r.x() + bw + bw / 2, r.y() - bh - bh / 2, r.width(), r.height(), kav::Meldungsart::Information,
                      text))
        Get_Glaswerte();
}

// ---------------------------------------------------------------------------------------
// Cylinder transposition

void TDlg_AuftragEdit::BTN_ZylinderClick()
{
    TDaba& d = daba();
    // Does nothing while the order data source is not ready.
    if (!d.auftrag_datasource.Bereit())
        return;
    kav::db::Dataset& a = d.auftrag_query;
    // Everything is converted first: a prescription is never left half transposed.
    const kav::auftrag::Zylinderwerte w = kav::auftrag::zylinderTransponieren(
        {DBED_SPHR->text(), DBED_CYLR->text(), DBED_ACHSER->text(), DBED_SPHL->text(), DBED_CYLL->text(),
         DBED_ACHSEL->text()});
    neuenAuftragPruefen();
    if (!neuerauftrag)
        a.Edit();
    // Each pair refers to an optional inside w, which lives until the end of the method. A value
    // the conversion did not give leaves its field unchanged.
    const std::pair<const char*, const std::optional<float>&> zuweisungen[] = {
        {"SPHR", w.SPHR}, {"SPHL", w.SPHL}, {"CYLR", w.CYLR}, {"CYLL", w.CYLL}, {"ACHSER", w.ACHSER}, {"ACHSEL", w.ACHSEL}};
    for (const auto& [spalte, wert] : zuweisungen)
        if (wert)
            a.FieldByName(QString::fromLatin1(spalte)).SetAsFloat(*wert);
}

// ---------------------------------------------------------------------------------------
// Eyeglass pass, print and QR commands

QString TDlg_AuftragEdit::Get_QRCodeText() const
{
    const TDaba& d = daba();
    // The text is built from the licence code, the current customer and the current order.
    return kav::auftrag::qrCodeText(GetAppEnvironment()->Get_Lizenzcode(), d.kunden_query, d.auftrag_query);
}

// Refuses while a new order or changes are unsaved. Otherwise it sets up the preview: a fresh QR
// bitmap, thumbnails hidden, the paper and QR choices shown, and the paper and QR checkbox preset
// from the preview configuration. Then it draws and shows the preview. Nothing happens when either
// dialog is missing.
void TDlg_AuftragEdit::BTN_DruckenClick()
{
    // A value typed but not yet left is a change too: the page never differs from the screen.
    eingabeUebernehmen();
    neuenAuftragPruefen();
    if (neuerauftrag || daba().auftrag_query.Modified()) {
        info(QStringLiteral("Zuerst Auftragsdaten speichern!"));
        return;
    }
    TDlg_Druckvorschau* p = Dlg_Druckvorschau;
    if (!Dlg_QRCode || !p)
        return;
    Dlg_QRCode->QRCode_Text = Get_QRCodeText();
    Dlg_QRCode->Make_QRCode(p->QRCodeBitmap);
    // Every later redraw of the preview encodes the eyeglass pass of the order it draws.
    p->QRCodeText_Quelle = [this] { return Get_QRCodeText(); };
    if (p->ThumbnailPreview) {
        p->ThumbnailPreview->hide();
        p->ThumbnailPreview->setEnabled(false);
    }
    if (p->PN_AuswahlPapier)
        p->PN_AuswahlPapier->show();
    if (p->PN_QRCodeAuswahl)
        p->PN_QRCodeAuswahl->show();
    const TDruckvorschauKonfig* konfig = GetDruckvorschauKonfig();
    if (p->RB_LeeresBlatt && p->RB_Briefpapier)
        (konfig->Get_Medium() == 2 ? p->RB_Briefpapier : p->RB_LeeresBlatt)->setChecked(true);
    if (p->CHK_QRCodeDrucken)
        p->CHK_QRCodeDrucken->setChecked(konfig->Get_QRCode() == 1);
    p->Drucken_Modus = 2;
    // Drawn before it is shown; a preview already visible just gets the new drawing.
    p->Drucken_Rechnung();
    if (!p->isVisible())
        p->zeigen();
}

// Unlike printing, the code is also made for unsaved changes, since it shows what the screen
// shows.
void TDlg_AuftragEdit::BTN_QRCodeClick()
{
    // The code shows what the screen shows, a value still being typed included.
    eingabeUebernehmen();
    if (!Dlg_QRCode)
        return;
    Dlg_QRCode->QRCode_Text = Get_QRCodeText();
    Dlg_QRCode->exec();
}

// ---------------------------------------------------------------------------------------
// Pick lists

void TDlg_AuftragEdit::NotInList(const Pickbox& p)
{
    const QString text = p.box->currentText();
    if (text.isEmpty())
        return;
    for (int i = 0; i < p.box->count(); ++i)
        if (p.box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return;
    p.liste->Add(text);
    p.liste->SaveToFile(Get_PicklistenPfad(p.datei));
    pickboxenFuellen(*p.liste);
}

// Only boxes bound to this list are refilled. clear() also empties the shown text, so the binding
// is asked to show the field's value again afterwards.
void TDlg_AuftragEdit::pickboxenFuellen(const TPickListe& liste)
{
    for (const Pickbox& p : m_pickboxen) {
        if (p.liste != &liste)
            continue;
        p.box->clear();
        p.box->addItems(liste.Items());
        p.box->bindung().anzeigen();
    }
}
