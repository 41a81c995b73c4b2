#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

// The thin layer over Firebird's own C++ client interface. The client library is loaded
// at run time (dlopen), never linked; every Firebird handle is owned by one object here;
// every database error leaves this layer as kav::Fehler with Firebird's own message.
namespace kav::fb {

class Bibliothek;
class Anweisung;

// Column types the program meets. Text covers VARCHAR and CHAR.
enum class Typ { Integer, SmallInt, BigInt, Float, Double, Date, Text, Null, Sonstige };

struct Spalte {
    QString name;
    Typ typ = Typ::Sonstige;
    int zeichen = 0;  // Text: capacity in characters
};

// How long a statement waits for a row another transaction holds before it fails with a
// lock conflict.
inline constexpr int kSperrfristSekunden = 5;

// How the program shows that it waits for the database (the shell hands in the wait
// cursor). This layer only says when: from the first statement on until the last of
// those running at a time has ended.
class Warteanzeige {
public:
    virtual ~Warteanzeige() = default;
    virtual void beginnen() = 0;
    virtual void beenden() = 0;
};

// Installs the display (nullptr: none, as at the start) and returns the one before. Not
// owned. A display replaced while it shows is ended first.
Warteanzeige* setWarteanzeige(Warteanzeige* anzeige);

// Shows the installed display while alive. Guards nest; the outermost one ends it.
class Sanduhr {
public:
    Sanduhr();
    ~Sanduhr();
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};

// The library name used when no LibLocation is given.
inline constexpr const char* kSystemBibliothek = "libfbclient.so.2";

// Whether the client library (empty: the system's) loads and is a Firebird client. A
// library that loads stays loaded for the connection that follows.
bool bibliothekLadbar(const QString& libLocation) noexcept;

// One attachment with its one open transaction (read committed, record versions, wait
// at most kSperrfristSekunden, write). Text columns without a character set (NONE, from
// older installations) are read and written as Windows-1252; a text that Windows-1252
// cannot hold is refused before the statement runs. Nothing commits by itself; the destructor rolls back and detaches.
class Verbindung {
public:
    // libLocation: full path of the client library, or empty for the system's.
    // Raises kav::Fehler when the library cannot be loaded or the attach fails.
    Verbindung(const QString& libLocation, const QString& zugriff,
               const QString& benutzer, const QString& passwort);
    ~Verbindung();
    Verbindung(const Verbindung&) = delete;
    Verbindung& operator=(const Verbindung&) = delete;

    void Commit();    // commits and starts the next transaction
    void Rollback();  // rolls back and starts the next transaction

    std::unique_ptr<Anweisung> prepare(const QString& sql);

    // Runs a statement without result rows (DDL or DML) in the open transaction.
    void ausfuehren(const QString& sql);

    struct Impl;  // internal

private:
    friend class Anweisung;
    std::unique_ptr<Impl> d;
};

// Result rows of an opened statement, one row at a time. Values are read from the
// current row; texts as UTF-8 bytes (valid until the next fetch). The wait cursor shows
// until the last row was fetched or the result is closed.
class Ergebnis {
public:
    ~Ergebnis();
    Ergebnis(const Ergebnis&) = delete;
    Ergebnis& operator=(const Ergebnis&) = delete;

    bool next();
    int spaltenzahl() const;
    const Spalte& spalte(int i) const;

    bool istNull(int i) const;
    std::int64_t ganzzahl(int i) const;  // Integer, SmallInt, BigInt
    float einfach(int i) const;          // Float
    double gleitkomma(int i) const;      // Float or Double
    QDate datum(int i) const;
    QByteArrayView textUtf8(int i) const;
    QVariant wert(int i) const;          // null QVariant for NULL

    struct Impl;  // internal

private:
    friend class Anweisung;
    Ergebnis() = default;
    std::unique_ptr<Impl> d;
};

// A prepared statement. Parameters are written ":NAME" in the text and set by name;
// one name may appear several times. A null QVariant binds NULL. Texts are cut to the
// parameter's character count.
class Anweisung {
public:
    ~Anweisung();
    Anweisung(const Anweisung&) = delete;
    Anweisung& operator=(const Anweisung&) = delete;

    const QStringList& parameter() const;  // names in order, repeats included
    bool hatParameter(const QString& name) const;
    void setze(const QString& name, const QVariant& wert);  // Fehler for an unknown name
    void setzeAlleNull();

    void ausfuehren();
    // Rows the last ausfuehren inserted, changed or deleted.
    std::uint64_t geaenderteZeilen() const;
    std::unique_ptr<Ergebnis> oeffnen();
    std::vector<Spalte> spalten() const;  // output columns

    struct Impl;  // internal

private:
    friend class Verbindung;
    Anweisung() = default;
    std::shared_ptr<Impl> d;  // an open result keeps its statement alive
};

// ":NAME" to "?", skipping quoted literals, quoted identifiers and comments; the names
// in order of appearance go to `namen`.
QString parameterUebersetzen(const QString& sql, QStringList& namen);

// Cuts a text to at most `zeichen` characters (code points; a surrogate pair is not split).
QString aufZeichenKuerzen(const QString& text, int zeichen);

} // namespace kav::fb
