#pragma once

#include "testsupport/testsupport.h"

#include <QString>
#include <QWidget>

namespace kavtest {

// A home for one master-data test, tenant 1 unless told otherwise: private XDG folders,
// the user's tenant folder created, and fresh settings objects and pick lists at the end.
class DialogUmgebung {
public:
    explicit DialogUmgebung(int mandant = 1);
    ~DialogUmgebung();
    DialogUmgebung(const DialogUmgebung&) = delete;
    DialogUmgebung& operator=(const DialogUmgebung&) = delete;

    TestHome home;
    QString mandantordner() const;   // AppDataPath + M<n>/
    QString datenbankordner() const; // the default database folder of the tenant
    QString mainIni() const;         // AppDataPath + SELVARIN.INI

private:
    int m_mandant;
};

// Clicks the named button of the dialog as the user would; fails the test when missing.
void klicke(QWidget* dialog, const char* knopf);

// Empties the named entry field and types the text into it, key by key.
void tippe(QWidget* dialog, const char* feld, const QString& text);

// The named entry field's text.
QString feldtext(QWidget* dialog, const char* feld);

// The text of a Windows-1252 INI or list file, CR LF kept.
QString dateitext(const QString& pfad);

} // namespace kavtest
