#pragma once

#include "customers/kundenedit.h"
#include "customers/kundenliste.h"
#include "customers/kundensuche.h"
#include "database/helper_laden.h"
#include "settings/appenvironment.h"
#include "settings/mandant.h"
#include "testsupport/scriptedboxes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace kavtest {

// A shop with the three customer windows on a fresh database. Unless told otherwise:
//   1 Bauer, Anna (Berlin): orders 10 (Gleitsicht), 11      2 Bäcker, Bernd (Bonn): order 20
//   3 Anton, Zoe (Aachen)                                   5 Zimmer, Carla (Köln)
// In the list's order (NAME, VORNAME): Anton, Bäcker, Bauer, Zimmer.
struct Kundenfenster {
    Laden laden;
    ScriptedBoxes boxen;
    std::unique_ptr<TDlg_KundenEdit> edit;
    std::unique_ptr<TDlg_Kundenliste> liste;
    std::unique_ptr<TDlg_KundenSuche> suche;

    static QStringList laden_()
    {
        return {"INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (1, 'Bauer', 'Anna', 'Berlin')",
                "INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (2, 'Bäcker', 'Bernd', 'Bonn')",
                "INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (3, 'Anton', 'Zoe', 'Aachen')",
                "INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (5, 'Zimmer', 'Carla', 'Köln')",
                "INSERT INTO AUFTRAGTAB (ANR, KNR, BRILLENART, AUFTRAGDATUM) VALUES (11, 1, NULL, '2024-03-05')",
                "INSERT INTO AUFTRAGTAB (ANR, KNR, BRILLENART, AUFTRAGDATUM) VALUES (10, 1, 'Gleitsicht', '2023-12-24')",
                "INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (20, 2)"};
    }

    // `ueberServer`: the database lies on the private test server, so that another
    // attachment is another workstation.
    explicit Kundenfenster(const QStringList& sql = laden_(), bool ueberServer = false) : laden(false, ueberServer)
    {
        for (const QString& s : sql)
            laden.sql(s);
        laden.daba.daba_connect.Commit();
        k().Refresh();
        k().First();
        GetNummernkreis()->Set_Kundennummer(1);
        SortSpaltenIndex = -1;
        edit = std::make_unique<TDlg_KundenEdit>();
        liste = std::make_unique<TDlg_Kundenliste>();
        suche = std::make_unique<TDlg_KundenSuche>();
        Dlg_KundenEdit = edit.get();
        Dlg_Kundenliste = liste.get();
        Dlg_KundenSuche = suche.get();
        edit->FormCreate();
        liste->FormCreate();
        suche->FormCreate();
    }
    ~Kundenfenster()
    {
        Dlg_KundenEdit = nullptr;
        Dlg_Kundenliste = nullptr;
        Dlg_KundenSuche = nullptr;
        suche.reset();
        liste.reset();
        edit.reset();
        GetNummernkreis()->Set_Kundennummer(1);
        SortSpaltenIndex = -1;
    }

    kav::db::Dataset& k() { return laden.k(); }
    kav::db::Dataset& a() { return laden.a(); }
    QString name() { return laden.name(); }
    int knr() { return laden.knr(); }
    // Committed rows, as another workstation sees them.
    int gespeichert(const QString& zaehlSql) { return laden.gespeichert(zaehlSql); }
    // A pending new customer "Neumann" with number 7 that a move left: it is stored, the
    // customer dialog closes without a question, and the number is used up.
    void neumannGespeichertNummerVerbraucht()
    {
        QCOMPARE(gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 7 AND NAME = 'Neumann'"), 1);
        edit->BTN_Schliessen->click();
        QVERIFY(boxen.boxes().isEmpty());
        QVERIFY(!edit->neuerkunde);
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 8);
    }
    QString nummernkreisDatei() const
    {
        return GetAppEnvironment()->Get_Datenbankpfad(1) + GetAppEnvironment()->Get_NummernkreisINIDateiname();
    }
    // Names in the list's current order.
    QStringList namen()
    {
        QStringList out;
        const int feld = k().FieldByName("NAME").Index();
        for (int i = 0; i < k().RecordCount(); ++i)
            out << k().WertIn(i, feld).toString();
        return out;
    }
    static void aktiv(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    static void betrete(QWidget* c)
    {
        c->setFocus();
        QTRY_VERIFY(c->hasFocus());
    }
};

} // namespace kavtest
