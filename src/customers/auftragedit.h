#pragma once

#include "customers/auftragslogik.h"
#include "oberflaeche/boxpresenter.h"
#include "oberflaeche/dbcontrols.h"
#include "oberflaeche/fensterdialog.h"

#include <memory>
#include <vector>

class QPushButton;
class TPickListe;

namespace kav::db {
class Dataset;
}

// A pick-list combo box of the order dialog: reports when the user leaves it, so the
// dialog can add a typed value that its list lacks, and moves on with Enter itself.
class TPicklistComboBox : public kav::ui::DBComboBox {
    Q_OBJECT
public:
    using kav::ui::DBComboBox::DBComboBox;

signals:
    void verlassen();

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The glasses order of the current customer: works on the current record of
// auftrag_query, shows the current customer of kunden_query.
class TDlg_AuftragEdit : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_AuftragEdit(QWidget* parent = nullptr);
    ~TDlg_AuftragEdit() override;

    void FormCreate() override;

    // A new order record is pending in auftrag_query and was never saved.
    bool neuerauftrag = false;
    // Moves the order number range to the first number no order of any customer uses.
    // An error is raised, after the customer's orders are shown again.
    void Check_NextAuftragsnummer();
    void Glaswerte_Aus_Kundenauftrag_Laden();
    // The customer windows' "Neuer Auftrag": refusals on `aufrufer`, a new order with
    // the next free number, then the dialog is shown.
    void Neuer_Auftrag(QWidget* aufrufer);
    // Whether the current order holds what the user has not saved: a new order, or a
    // change, the text still being typed included.
    bool ungespeichert();

    // The payload of the eyeglass pass for the current customer and order.
    QString Get_QRCodeText() const;

    // The carry-over record (public for the customer windows' tests).
    void Init_Glaswerte();
    void Fill_Glaswerte();
    void Get_Glaswerte();
    bool glaswertevorhanden = false;
    kav::auftrag::typGlaswerte Glaswerte;

    kav::ui::DBEdit* DBED_Auftragnummer = nullptr;
    kav::ui::DBDateEdit* DBED_Auftragdatum = nullptr;
    TPicklistComboBox* DBCBX_Brillenart = nullptr;
    kav::ui::DBEdit* DBED_Kundennummer = nullptr;
    kav::ui::DBEdit* DBED_Kundenvorname = nullptr;
    kav::ui::DBEdit* DBED_Kundenname = nullptr;
    kav::ui::DBEdit* DBED_SPHR = nullptr;
    kav::ui::DBEdit* DBED_CYLR = nullptr;
    kav::ui::DBEdit* DBED_ACHSER = nullptr;
    kav::ui::DBEdit* DBED_ADDR = nullptr;
    kav::ui::DBEdit* DBED_PDR = nullptr;
    kav::ui::DBEdit* DBED_HOEHER = nullptr;
    kav::ui::DBEdit* DBED_VISUSR = nullptr;
    kav::ui::DBEdit* DBED_HSAR = nullptr;
    kav::ui::DBEdit* DBED_SPHL = nullptr;
    kav::ui::DBEdit* DBED_CYLL = nullptr;
    kav::ui::DBEdit* DBED_ACHSEL = nullptr;
    kav::ui::DBEdit* DBED_ADDL = nullptr;
    kav::ui::DBEdit* DBED_PDL = nullptr;
    kav::ui::DBEdit* DBED_HOEHEL = nullptr;
    kav::ui::DBEdit* DBED_VISUSL = nullptr;
    kav::ui::DBEdit* DBED_HSAL = nullptr;
    QPushButton* BTN_Zylinder = nullptr;
    TPicklistComboBox* DBCBX_Glashersteller = nullptr;
    TPicklistComboBox* DBCBX_GlasBezeichR = nullptr;
    TPicklistComboBox* DBCBX_GlasBezeichL = nullptr;
    kav::ui::DBEdit* DBED_GlasIndexR = nullptr;
    kav::ui::DBEdit* DBED_GlasIndexL = nullptr;
    kav::ui::DBEdit* DBED_GlasfarbeR = nullptr;
    kav::ui::DBEdit* DBED_GlasfarbeL = nullptr;
    TPicklistComboBox* DBCBX_GlasVerguetungR = nullptr;
    TPicklistComboBox* DBCBX_GlasVerguetungL = nullptr;
    kav::ui::DBEdit* DBED_GlasGroesseR = nullptr;
    kav::ui::DBEdit* DBED_GlasGroesseL = nullptr;
    TPicklistComboBox* DBCBX_Fassunglieferant = nullptr;
    TPicklistComboBox* DBCBX_Fassunglinie = nullptr;
    TPicklistComboBox* DBCBX_Fassungmodell = nullptr;
    kav::ui::DBEdit* DBED_Fassungfarbe = nullptr;
    kav::ui::DBEdit* DBED_Fassunggroesse = nullptr;
    kav::ui::DBMemo* DBED_Bemerkung = nullptr;
    QPushButton* BTN_GlaswerteUebernehmen = nullptr;
    QPushButton* BTN_AuftragSpeichern = nullptr;
    QPushButton* BTN_AuftragLoeschen = nullptr;
    QPushButton* BTN_QRCode = nullptr;
    QPushButton* BTN_Drucken = nullptr;
    QPushButton* BTN_Schliessen = nullptr;

public slots:
    void BTN_AuftragSpeichernClick();
    void BTN_AuftragLoeschenClick();
    void BTN_ZylinderClick();
    void BTN_GlaswerteUebernehmenClick();
    void BTN_DruckenClick();
    void BTN_QRCodeClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    struct Pickbox;

    void bauen();
    void binden();
    void Make_NeuerAuftrag();
    // A refraction edit shows red while its text reads as a negative number.
    void negativFaerben(QLineEdit* edit);
    void NotInList(const Pickbox& box);
    void pickboxenFuellen(const TPickListe& liste);
    void glaswerteButtonZeigen(bool an);
    // Stores what is typed in the focused bound control, as leaving it would.
    void eingabeUebernehmen();
    // A new order that a customer change settled underneath is no longer pending.
    void neuenAuftragPruefen();
    void info(const QString& text);
    bool frage(kav::Meldungsart art, const QString& text);

    std::vector<Pickbox> m_pickboxen;
    bool m_gebunden = false;
};

extern TDlg_AuftragEdit* Dlg_AuftragEdit;

namespace kav::kunden {

// Whether the order window's order holds what the user has not saved (ungespeichert);
// without the window, the order dataset's modified flag. The customer commands that would
// store it unasked, by making another customer current, refuse while it does.
bool auftragUngespeichert();

} // namespace kav::kunden
