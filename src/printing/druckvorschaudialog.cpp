/*
 * Shows the order document in a print preview and prints it. Drucken_Rechnung builds an
 * AuftragsDokument from the client data, the preview settings and the open customer and order
 * queries. It hands the preview a drawing closure holding a copy of that document, with a guard
 * that drops nested redraws. The dialog redraws on each window activation and after each change of
 * paper, QR option or printer settings. The paper radios and the QR box write their choice both to
 * the in-memory settings and to the INI file. The print and setup buttons check the print system
 * first, then go through the replaceable printer dialogs.
 */
#include "printing/druckvorschaudialog.h"

#include "database/daba.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/aussehen.h"
#include "oberflaeche/bilder.h"
#include "oberflaeche/wartecursor.h"
#include "printing/auftragsdokument.h"
#include "printing/druckerdialoge.h"
#include "printing/drucksystem.h"
#include "printing/qrencoder.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPrinter>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// The dialog's global pointer starts out null.
TDlg_Druckvorschau* Dlg_Druckvorschau = nullptr;

namespace {

QWidget* farbPanel(const QColor& farbe, QSize groesse, QWidget* parent)
{
    // The panel shows its colour only because of automatic background fill with the palette's
    // Window colour.
    auto* panel = new QWidget(parent);
    panel->setFixedSize(groesse);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, farbe);
    panel->setPalette(pal);
    return panel;
}

QToolButton* zoomKnopf(const char* name, kav::bilder::Motiv bild, const QString& text, const QString& hinweis,
                       QWidget* parent)
{
    // Each zoom button is 48 x 48 with a 32-pixel icon and takes no keyboard focus.
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon(kav::bilder::zeichnen(bild, 32)));
    b->setIconSize(QSize(32, 32));
    b->setText(text);
    b->setToolTip(hinweis);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(48, 48);
    return b;
}

} // namespace

// Window settings live in the INI file's "SettingsDruckvorschau" section, and the window can be
// resized.
TDlg_Druckvorschau::TDlg_Druckvorschau(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_EinstellungINIDateiname(), QStringLiteral("SettingsDruckvorschau"), Groesse::Veraenderbar, parent)
{
    setObjectName(QStringLiteral("Dlg_Druckvorschau"));
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setFont(kav::ui::schrift(11));
    resize(654, 661);

    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);

    auto* PAN_Background = new QWidget(this);
    PAN_Background->setObjectName(QStringLiteral("PAN_Background"));
    auto* hinten = new QVBoxLayout(PAN_Background);
    hinten->setContentsMargins(0, 0, 0, 0);
    hinten->setSpacing(0);

    auto* PP_ToolBar = new kav::ui::GradientPanel(QColor(240, 240, 240), QColor(210, 210, 210), Qt::Vertical, PAN_Background);
    PP_ToolBar->setObjectName(QStringLiteral("PP_ToolBar"));
    PP_ToolBar->setFixedHeight(60);
    auto* leiste = new QHBoxLayout(PP_ToolBar);
    leiste->setContentsMargins(6, 6, 6, 6);
    // Each zoom button has a symbol text beside its icon and a tooltip.
    TB_ZoomIn = zoomKnopf("TB_ZoomIn", kav::bilder::Motiv::LupePlus, QStringLiteral("+"), QStringLiteral("Vergrößern"), PP_ToolBar);
    TB_ZoomOut = zoomKnopf("TB_ZoomOut", kav::bilder::Motiv::LupeMinus, QStringLiteral("−"), QStringLiteral("Verkleinern"), PP_ToolBar);
    TB_ZoomOrg = zoomKnopf("TB_ZoomOrg", kav::bilder::Motiv::SeiteGanz, QStringLiteral("▢"), QStringLiteral("auf Seite anzeigen"), PP_ToolBar);
    leiste->addWidget(TB_ZoomIn);
    leiste->addWidget(TB_ZoomOut);
    leiste->addWidget(TB_ZoomOrg);

    PN_AuswahlPapier = farbPanel(QColor(255, 231, 206), QSize(210, 48), PP_ToolBar);
    PN_AuswahlPapier->setObjectName(QStringLiteral("PN_AuswahlPapier"));
    auto* papier = new QVBoxLayout(PN_AuswahlPapier);
    papier->setContentsMargins(6, 2, 6, 2);
    // These two radios choose the paper; their handlers store 2 for letterhead paper and 1 for a
    // blank sheet.
    RB_LeeresBlatt = new QRadioButton(QStringLiteral("Ausdruck auf leeres Blatt"), PN_AuswahlPapier);
    RB_LeeresBlatt->setObjectName(QStringLiteral("RB_LeeresBlatt"));
    RB_Briefpapier = new QRadioButton(QStringLiteral("Ausdruck auf Briefpapier"), PN_AuswahlPapier);
    RB_Briefpapier->setObjectName(QStringLiteral("RB_Briefpapier"));
    papier->addWidget(RB_LeeresBlatt);
    papier->addWidget(RB_Briefpapier);
    leiste->addWidget(PN_AuswahlPapier);

    PN_QRCodeAuswahl = farbPanel(QColor(192, 220, 192), QSize(160, 48), PP_ToolBar);
    PN_QRCodeAuswahl->setObjectName(QStringLiteral("PN_QRCodeAuswahl"));
    auto* qr = new QVBoxLayout(PN_QRCodeAuswahl);
    qr->setContentsMargins(6, 2, 6, 2);
    CHK_QRCodeDrucken = new QCheckBox(QStringLiteral("QR-Code drucken"), PN_QRCodeAuswahl);
    CHK_QRCodeDrucken->setObjectName(QStringLiteral("CHK_QRCodeDrucken"));
    CHK_QRCodeDrucken->setFocusPolicy(Qt::NoFocus);
    qr->addWidget(CHK_QRCodeDrucken);
    leiste->addWidget(PN_QRCodeAuswahl);
    leiste->addStretch();
    hinten->addWidget(PP_ToolBar);

    auto* mitte = new QHBoxLayout;
    mitte->setSpacing(0);
    // The thumbnail strip is kept hidden: the order document has one page.
    ThumbnailPreview = new QWidget(PAN_Background);
    ThumbnailPreview->setObjectName(QStringLiteral("ThumbnailPreview"));
    ThumbnailPreview->setFixedWidth(150);
    ThumbnailPreview->hide();
    ThumbnailPreview->setEnabled(false);
    mitte->addWidget(ThumbnailPreview);
    // The preview takes all the width that the hidden thumbnail strip leaves.
    PrintPreview = new TPrintPreview(PAN_Background);
    mitte->addWidget(PrintPreview, 1);
    hinten->addLayout(mitte, 1);
    haupt->addWidget(PAN_Background, 1);

    auto* PAN_Bottom = new kav::ui::GradientPanel(QColor(230, 230, 230), QColor(200, 200, 200), Qt::Vertical, this);
    PAN_Bottom->setObjectName(QStringLiteral("PAN_Bottom"));
    PAN_Bottom->setFixedHeight(60);
    auto* unten = new QHBoxLayout(PAN_Bottom);
    unten->setContentsMargins(10, 10, 10, 10);
    BTN_Drucken = kav::ui::flacherKnopf(QStringLiteral("Drucken"), PAN_Bottom);
    BTN_Drucken->setObjectName(QStringLiteral("BTN_Drucken"));
    BTN_Druckerkonfig = kav::ui::flacherKnopf(QStringLiteral("Drucker-\nkonfiguration"), PAN_Bottom);
    BTN_Druckerkonfig->setObjectName(QStringLiteral("BTN_Druckerkonfig"));
    auto* BTN_Schliessen = kav::ui::flacherKnopf(QStringLiteral("Schliessen"), PAN_Bottom);
    BTN_Schliessen->setObjectName(QStringLiteral("BTN_Schliessen"));
    for (QPushButton* b : {BTN_Drucken, BTN_Druckerkonfig, BTN_Schliessen}) {
        b->setFixedSize(160, 40);
        unten->addWidget(b);
    }
    unten->addStretch();
    haupt->addWidget(PAN_Bottom);

    kav::geschuetztVerbinden(TB_ZoomIn, &QToolButton::clicked, this, &TDlg_Druckvorschau::TB_ZoomInClick);
    kav::geschuetztVerbinden(TB_ZoomOut, &QToolButton::clicked, this, &TDlg_Druckvorschau::TB_ZoomOutClick);
    kav::geschuetztVerbinden(TB_ZoomOrg, &QToolButton::clicked, this, &TDlg_Druckvorschau::TB_ZoomOrgClick);
    kav::geschuetztVerbinden(PrintPreview, &TPrintPreview::ZoomChange, this, &TDlg_Druckvorschau::PrintPreviewZoomChange);
    // A button selected or a box changed by the program runs the same handler as a click.
    kav::geschuetztVerbinden(RB_Briefpapier, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            RB_BriefpapierClick();
    });
    kav::geschuetztVerbinden(RB_LeeresBlatt, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            RB_LeeresBlattClick();
    });
    kav::geschuetztVerbinden(CHK_QRCodeDrucken, &QCheckBox::toggled, this, &TDlg_Druckvorschau::CHK_QRCodeDruckenClick);
    kav::geschuetztVerbinden(BTN_Drucken, &QPushButton::clicked, this, &TDlg_Druckvorschau::BTN_DruckenClick);
    kav::geschuetztVerbinden(BTN_Druckerkonfig, &QPushButton::clicked, this, &TDlg_Druckvorschau::BTN_DruckerkonfigClick);
    kav::geschuetztVerbinden(BTN_Schliessen, &QPushButton::clicked, this, &TFensterDialog::BTN_SchliessenClick);

    // Sets the initial mode and the zoom buttons' enabled state for the preview's starting zoom.
    Drucken_Modus = 2;
    PrintPreviewZoomChange();
}

void TDlg_Druckvorschau::FormCreate()
{
    // A new form starts without a stored QR image, at zoom 100.
    QRCodeBitmap = QImage();
    PrintPreview->SetZoom(100);
    Drucken_Modus = 2;
    TFensterDialog::FormCreate();
}

void TDlg_Druckvorschau::Drucken_Rechnung()
{
    // A redraw asked for while the page is being built is dropped.
    if (m_zeichnet)
        return;
    // The scope guard clears the flag on every exit, a thrown exception included, so later redraws
    // are not blocked.
    m_zeichnet = true;
    const auto ende = qScopeGuard([this] { m_zeichnet = false; });

    // The paper first, then its bounds: after a change in the printer dialogs the page is
    // laid out on the new paper.
    if (UsePrinterOptions)
        PrintPreview->GetPrinterOptions(kav::druck::Drucker());
    // PageBoundsAfterMargin is kept for the dialog's other members; the page itself computes the
    // same rectangle again.
    const QRect seite = PrintPreview->PageBounds();
    PageBoundsAfterMargin = kav::druck::seitenRandInnen(seite);

    kav::druck::AuftragsDokument dok;
    dok.mandant = GetMandant()->MandantData;
    // Any stored Medium other than 2 becomes 1.
    dok.Medium = GetDruckvorschauKonfig()->Get_Medium() == 2 ? 2 : 1;
    dok.QRCode = GetDruckvorschauKonfig()->Get_QRCode() == 1;
    // Without both queries open and an order present, the page prints the defaults: empty texts,
    // zeros and an invalid date.
    if (Daba && Daba->kunden_query.Active() && Daba->auftrag_query.Active() && !Daba->auftrag_query.IsEmpty())
        dok.werte = kav::druck::werteAus(Daba->kunden_query, Daba->auftrag_query);

    // The page carries the eyeglass pass of the order it shows, never another's.
    if (QRCodeText_Quelle) {
        // With a text source the code is encoded anew on each redraw and tied to the order shown
        // now.
        QRCodeBitmap = kav::qr::kodieren(QRCodeText_Quelle());
        m_qrSchluessel = QRCodeBitmap.cacheKey();
        m_qrAuftrag = dok.werte.ANR;
    } else if (QRCodeBitmap.cacheKey() != m_qrSchluessel) {
        // A fresh code from the print command belongs to the order current now.
        m_qrSchluessel = QRCodeBitmap.cacheKey();
        m_qrAuftrag = dok.werte.ANR;
    }
    // A stored image prints only while the order that was current when it arrived is shown.
    // Example: an image set while order 17 is current prints on 17, but on order 18 the page
    // leaves the QR box empty.
    if (m_qrAuftrag == dok.werte.ANR)
        dok.qrBild = QRCodeBitmap;

    // The job's name in the print system's queue.
    m_auftragsname = dok.werte.ANR ? QStringLiteral("Kundenauftrag %1").arg(dok.werte.ANR) : QStringLiteral("Kundenauftrag");
    // The closure captures the page and the document by value, so the preview can redraw later
    // without this method.
    PrintPreview->SetSeite([seite, dok](QPainter& p, int dpi) { kav::druck::zeichneAuftrag(p, dpi, seite, dok); });
}

// Refresh runs only in Browse state without changes.
void TDlg_Druckvorschau::FormClose()
{
    // Only a settled order is read again: a refresh would post pending changes.
    if (Daba && Daba->auftrag_query.Active() && Daba->auftrag_query.State() == kav::db::DatasetState::Browse
        && !Daba->auftrag_query.Modified())
        Daba->auftrag_query.Refresh();
    // Closing resets the mode to 2, as FormCreate does.
    Drucken_Modus = 2;
}

bool TDlg_Druckvorschau::event(QEvent* e)
{
    // The base class handles the event first, and its result is returned unchanged.
    const bool r = TFensterDialog::event(e);
    // Each activation redraws, so a return to the window shows the current order.
    if (e->type() == QEvent::WindowActivate)
        kav::geschuetzt([this] { FormActivate(); });
    return r;
}

void TDlg_Druckvorschau::FormActivate()
{
    Drucken_Rechnung();
}

// Cancelling changes nothing; after OK the preview takes the printer's settings back and the page
// is laid out again on them.
void TDlg_Druckvorschau::BTN_DruckerkonfigClick()
{
    // The printer lookups below wait long on a server that does not answer.
    kav::druck::drucksystemPruefen();
    // The printer object is shared by every print command, so settings chosen here carry over to
    // printing.
    QPrinter& drucker = kav::druck::Drucker();
    // The dialog starts from the paper shown, not from the queue's own.
    PrintPreview->SetPrinterOptions(drucker);
    if (!kav::druck::druckerdialoge().einrichten(drucker, this))
        return;
    PrintPreview->GetPrinterOptions(drucker);
    Drucken_Rechnung();
}

void TDlg_Druckvorschau::BTN_DruckenClick()
{
    // Throws before any dialog opens when the print server takes the connection but does not
    // answer.
    kav::druck::drucksystemPruefen();
    QPrinter& drucker = kav::druck::Drucker();
    // The printer starts from the preview's settings, as in the setup dialog.
    PrintPreview->SetPrinterOptions(drucker);
    const int seiten = PrintPreview->TotalPages();
    int von = 1;
    int bis = seiten;
    // The page range is offered only when there are two pages or more; von..bis defaults to all
    // pages.
    if (!kav::druck::druckerdialoge().drucken(drucker, this, 1, seiten, seiten >= 2, von, bis))
        return;
    // From now on each redraw first reads the printer's settings into the preview.
    UsePrinterOptions = true;
    // Paper chosen in the print dialog: lay the page out on it before it is printed.
    if (!PrintPreview->GleichesPapier(drucker))
        Drucken_Rechnung();
    // The hourglass while the job runs.
    const kav::ui::Wartecursor sanduhr;
    // The job name comes from the last redraw, so it names the order shown.
    PrintPreview->PrintPages(drucker, von, bis, m_auftragsname);
}

// The zoom buttons' enabled state follows through the ZoomChange signal.
void TDlg_Druckvorschau::TB_ZoomInClick() { PrintPreview->SetZoom(PrintPreview->Zoom() + TPrintPreview::ZoomStep); }
void TDlg_Druckvorschau::TB_ZoomOutClick() { PrintPreview->SetZoom(PrintPreview->Zoom() - TPrintPreview::ZoomStep); }

void TDlg_Druckvorschau::TB_ZoomOrgClick()
{
    // Cycles 100 % → fit width → fit height → fit page → 100 %. Any other zoom goes to 100 %
    // first; e.g. from 150 % the clicks give 100 %, width, height, page, then 100 % again.
    switch (PrintPreview->ZoomState()) {
    case TPrintPreview::zsZoomOther:
        if (PrintPreview->Zoom() == 100)
            PrintPreview->SetZoomState(TPrintPreview::zsZoomToWidth);
        else
            PrintPreview->SetZoom(100);
        break;
    case TPrintPreview::zsZoomToWidth:
        PrintPreview->SetZoomState(TPrintPreview::zsZoomToHeight);
        break;
    case TPrintPreview::zsZoomToHeight:
        PrintPreview->SetZoomState(TPrintPreview::zsZoomToFit);
        break;
    case TPrintPreview::zsZoomToFit:
        PrintPreview->SetZoom(100);
        break;
    }
}

void TDlg_Druckvorschau::PrintPreviewZoomChange()
{
    // Each button is disabled at its limit, so a click can never step past ZoomMin or ZoomMax.
    TB_ZoomOut->setEnabled(PrintPreview->Zoom() > TPrintPreview::ZoomMin);
    TB_ZoomIn->setEnabled(PrintPreview->Zoom() < TPrintPreview::ZoomMax);
}

void TDlg_Druckvorschau::radiosSetzen(bool briefpapier)
{
    // Blocking both radios keeps the program's own selection from running the click handlers
    // again.
    const QSignalBlocker a(RB_LeeresBlatt);
    const QSignalBlocker b(RB_Briefpapier);
    (briefpapier ? RB_Briefpapier : RB_LeeresBlatt)->setChecked(true);
}

void TDlg_Druckvorschau::wahlSchreiben(const std::function<void(TINIDruckvorschauObject&)>& aendern)
{
    // Opens the window's INI file, applies only the given change and writes it back.
    TINIDruckvorschauObject ini(FensterINIPfad(GetAppEnvironment()->Get_EinstellungINIDateiname()));
    aendern(ini);
    ini.Write_Settings();
}

void TDlg_Druckvorschau::RB_BriefpapierClick()
{
    TDruckvorschauKonfig* konfig = GetDruckvorschauKonfig();
    // Nothing happens when letterhead paper is already set, so a repeated toggle neither rewrites
    // the file nor redraws.
    if (konfig->Get_Medium() == 2)
        return;
    // The in-memory setting changes first, then the radios, then the file; the redraw reads the
    // new value.
    konfig->Set_Medium(2);
    radiosSetzen(true);
    wahlSchreiben([](TINIDruckvorschauObject& ini) { ini.Set_Medium(2); });
    Drucken_Rechnung();
}

void TDlg_Druckvorschau::RB_LeeresBlattClick()
{
    // Any stored value other than 2 already means a blank sheet.
    TDruckvorschauKonfig* konfig = GetDruckvorschauKonfig();
    if (konfig->Get_Medium() != 2)
        return;
    konfig->Set_Medium(1);
    radiosSetzen(false);
    wahlSchreiben([](TINIDruckvorschauObject& ini) { ini.Set_Medium(1); });
    Drucken_Rechnung();
}

void TDlg_Druckvorschau::CHK_QRCodeDruckenClick()
{
    // The box's state is stored as 1 or 0 and is read back as dok.QRCode on the redraw.
    const std::uint8_t qr = CHK_QRCodeDrucken->isChecked() ? 1 : 0;
    GetDruckvorschauKonfig()->Set_QRCode(qr);
    wahlSchreiben([qr](TINIDruckvorschauObject& ini) { ini.Set_QRCode(qr); });
    Drucken_Rechnung();
}
