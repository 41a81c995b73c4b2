#pragma once

#include "oberflaeche/fensterdialog.h"

#include <QString>
#include <QStringList>

class Eingabefeld;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TPickListe;

// What sets one pick-list editor apart from the other six.
struct PicklistenArt {
    QString fensterdatei;   // window INI file in the tenant folder
    QString section;        // its window section
    QString objektname;     // "Dlg_FassungHersteller"
    QString titel;          // window caption
    QString beschriftung;   // text above the entry field
    QString feldname;       // the controls are ED_<feldname> and LBX_<feldname>
    TPickListe* liste;
    QString dateiname;      // the list's file in the tenant folder
    QString frage;          // the save question at closing
};

// One modal editor of one pick list. Its list box is the working copy: the list and its
// file change only when the user saves, or answers Yes at closing.
class TPicklistenEditor : public TFensterDialog {
    Q_OBJECT
public:
    TPicklistenEditor(const PicklistenArt& art, QWidget* parent = nullptr);

    void FormCreate() override;

    // Saves the list box into the list and its file. A refused write throws kav::Fehler;
    // the list then holds the new entries but counts as unsaved.
    void BTN_SpeichernClick();
    void BTN_UebernehmenClick();
    void BTN_LoeschenClick();
    void BTN_UPClick();
    void BTN_DNClick();

    // The entries as shown, in order.
    QStringList Eintraege() const;
    // Entries of the last showing or the last successful save; closing asks when the
    // list box differs from them.
    const QStringList& StartEintraege() const { return m_startEintraege; }
    qsizetype StartCount() const { return m_startEintraege.size(); }

    const PicklistenArt& art() const { return m_art; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    static void Move_ItemUp(QListWidget* liste);
    static void Move_ItemDown(QListWidget* liste);
    // Back to what the file holds, after the user declined to save.
    void Liste_Neu_Laden();

    PicklistenArt m_art;
    QStringList m_startEintraege;

    Eingabefeld* ED_Eintrag = nullptr;
    QListWidget* LBX_Eintraege = nullptr;
    QPushButton* BTN_Uebernehmen = nullptr;
    QPushButton* BTN_Loeschen = nullptr;
    QToolButton* BTN_UP = nullptr;
    QToolButton* BTN_DN = nullptr;
    QLabel* LBL_Eingabe = nullptr;
};
