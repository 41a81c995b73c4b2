/*
 * Wraps the Firebird client's OO API behind Verbindung, Anweisung and Ergebnis. The client library
 * is loaded once per path. A connection attaches with a UTF-8 connection character set and keeps
 * one read-committed transaction, which it restarts after each commit or rollback. SQL with :name
 * parameters is rewritten to '?' markers, and the values are bound into a message buffer by
 * position. Rows are read from a fetch buffer through typed accessors; 8-bit texts are converted
 * to UTF-8 on demand. The connection tracks its live statement and result impls so that it can
 * free their handles before it detaches. Firebird errors are rethrown as kav::Fehler.
 */
#include "database/fbclient.h"

#include "basis/fehler.h"
#include "settings/eigenerordner.h"
#include "settings/textcodec.h"

#include <firebird/Interface.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace kav::fb {

using namespace Firebird;

namespace {

constexpr unsigned kDialekt = 3;
constexpr unsigned kZeichensatzNone = 0;  // 8-bit text of older files: Windows-1252 here

// A status object with the throwing wrapper around it; disposed with the holder.
struct Status {
    // The status comes from the master and is disposed by the destructor; copying is deleted so it
    // is never disposed twice.
    explicit Status(IMaster* master) : status(master->getStatus()), w(status) {}
    ~Status() { status->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    IStatus* status;
    ThrowStatusWrapper w;
};

// Whether the status names one of the given errors.
bool nennt(IStatus* status, std::initializer_list<intptr_t> fehler)
{
    // Walks the status vector as tag/value pairs. A cstring argument carries a length and a
    // pointer, so it takes three slots. Only isc_arg_gds entries are compared with the wanted
    // codes.
    const intptr_t* v = status->getErrors();
    while (v && v[0] != isc_arg_end) {
        if (v[0] == isc_arg_gds && std::find(fehler.begin(), fehler.end(), v[1]) != fehler.end())
            return true;
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    return false;
}

// Firebird's own text is English: where the program knows what it means for the user, a
// German sentence says so first, and Firebird's text follows for whoever looks further.
// `anmelden`: the error came from attaching the database.
[[noreturn]] void wirf(IUtil* util, const FbException& e, bool anmelden = false)
{
    // The buffer starts zeroed and formatStatus gets one byte less, so the text stays terminated
    // even when it is cut off.
    char text[4096] = {};
    util->formatStatus(text, sizeof text - 1, e.getStatus());
    const QString meldung = QString::fromLocal8Bit(text).trimmed();
    // The server stopped or the network went away under an attachment.
    if (nennt(e.getStatus(), {isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection}))
        throw kav::Fehler(QStringLiteral("Die Verbindung zum Datenbankserver wurde unterbrochen.\n\n%1").arg(meldung));
    // The checks run in order and the first match wins, so a status naming both a lost connection
    // and this code reads as a broken connection.
    if (nennt(e.getStatus(), {isc_network_error}))
        throw kav::Fehler(QStringLiteral("Der Datenbankserver ist nicht erreichbar.\n\n%1").arg(meldung));
    // A file without a database's header, or shorter than its first page.
    if (nennt(e.getStatus(), {isc_bad_db_format})
        || (anmelden && nennt(e.getStatus(), {isc_io_error}) && nennt(e.getStatus(), {isc_random})))
        throw kav::Fehler(QStringLiteral("Die Datei ist keine Datenbank dieses Programms.\n\n%1").arg(meldung));
    // A row that another transaction holds or changed meanwhile.
    if (nennt(e.getStatus(), {isc_lock_timeout, isc_update_conflict, isc_deadlock, isc_lock_conflict}))
        throw kav::Fehler(QStringLiteral("Der Datensatz wird an einem anderen Arbeitsplatz bearbeitet und konnte "
                                         "nicht gespeichert werden. Bitte später noch einmal versuchen.\n\n%1")
                              .arg(meldung));
    // The key of a new record, stored by another workstation after the search for a free
    // number.
    if (nennt(e.getStatus(), {isc_unique_key_violation, isc_no_dup}))
        throw kav::Fehler(QStringLiteral("Die Nummer des Datensatzes wurde inzwischen an einem anderen Arbeitsplatz "
                                         "vergeben; er wurde nicht gespeichert.\n\n%1")
                              .arg(meldung));
    // Any other error keeps Firebird's text alone.
    throw kav::Fehler(meldung);
}

struct Client {
    IMaster* master = nullptr;
    IUtil* util = nullptr;
};

// A loaded library is never unloaded: the engine keeps threads and atexit handlers in
// it, and unloading it under them crashes at exit.
Client laden(const QString& libLocation)
{
    // Cached per path for the life of the process; a repeated path returns the same interfaces
    // without loading again. An empty libLocation selects kSystemBibliothek.
    static std::map<QString, Client> geladen;
    const QString pfad = libLocation.isEmpty() ? QString::fromLatin1(kSystemBibliothek) : libLocation;
    if (auto it = geladen.find(pfad); it != geladen.end())
        return it->second;

    kav::sperrordnerEinrichten();
    // RTLD_NOW resolves all symbols at load, so a broken library fails here rather than at a later
    // call. RTLD_LOCAL keeps its symbols out of the global namespace.
    void* handle = dlopen(QFile::encodeName(pfad).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw kav::Fehler(QStringLiteral("Die Datenbank-Clientbibliothek „%1“ kann nicht geladen werden: %2")
                              .arg(pfad, QString::fromLocal8Bit(dlerror())));
    using Einstieg = IMaster* (*)();
    auto einstieg = reinterpret_cast<Einstieg>(dlsym(handle, "fb_get_master_interface"));
    // A library without the entry point is closed again. It was never cached, so a later call
    // tries anew.
    if (!einstieg) {
        dlclose(handle);
        throw kav::Fehler(QStringLiteral("„%1“ ist keine Firebird-Clientbibliothek.").arg(pfad));
    }
    Client c;
    c.master = einstieg();
    c.util = c.master->getUtilInterface();
    geladen.emplace(pfad, c);
    return c;
}

// Turns a text column's byte length into characters: a UTF8 column of 40 bytes gives 40 / 4 = 10
// characters.
int bytesJeZeichen(unsigned zeichensatz)
{
    switch (zeichensatz) {
    case 4:  // UTF8
        return 4;
    case 3:  // UNICODE_FSS
        return 3;
    default:
        return 1;
    }
}

Typ typVon(unsigned sqlTyp)
{
    // The lowest bit of a Firebird SQL type marks a nullable column; masking it off maps both
    // variants to one type.
    switch (sqlTyp & ~1u) {
    case SQL_LONG:
        return Typ::Integer;
    case SQL_SHORT:
        return Typ::SmallInt;
    case SQL_INT64:
        return Typ::BigInt;
    case SQL_FLOAT:
        return Typ::Float;
    case SQL_DOUBLE:
        return Typ::Double;
    case SQL_TYPE_DATE:
        return Typ::Date;
    case SQL_VARYING:
    case SQL_TEXT:
        return Typ::Text;
    case SQL_NULL:
        return Typ::Null;
    default:
        return Typ::Sonstige;
    }
}

// Where one column or parameter lies in a message buffer.
struct Slot {
    Spalte spalte;
    unsigned sqlTyp = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned laenge = 0;  // bytes
    int skala = 0;
    unsigned zeichensatz = 0;
};

// Reads each column's place and shape from the metadata. The alias names the column when present,
// otherwise the underlying field name does. For texts, the character set is kept and the byte
// length is turned into a character count.
std::vector<Slot> slotsVon(IMessageMetadata* meta, ThrowStatusWrapper& st)
{
    std::vector<Slot> out;
    const unsigned n = meta->getCount(&st);
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        Slot s;
        s.sqlTyp = meta->getType(&st, i) & ~1u;
        s.offset = meta->getOffset(&st, i);
        s.nullOffset = meta->getNullOffset(&st, i);
        s.laenge = meta->getLength(&st, i);
        s.skala = meta->getScale(&st, i);
        s.spalte.name = QString::fromUtf8(meta->getAlias(&st, i));
        if (s.spalte.name.isEmpty())
            s.spalte.name = QString::fromUtf8(meta->getField(&st, i));
        s.spalte.typ = typVon(s.sqlTyp);
        if (s.spalte.typ == Typ::Text) {
            s.zeichensatz = meta->getCharSet(&st, i);
            s.spalte.zeichen = int(s.laenge) / bytesJeZeichen(s.zeichensatz);
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Firebird 3 opens its shared files (lock table, monitoring area) in attach and detach in a
// loop that repeats while errno reads EINTR, also after the call succeeded. A signal that
// interrupted the event loop's wait leaves EINTR behind, and the client then spins for
// ever: it is entered with errno cleared.
void errnoFuerDenClient() { errno = 0; }

// Firebird scales are zero or negative for decimals, so callers pass the scale or its negation to
// move the decimal point.
double zehnHoch(int n) { return std::pow(10.0, n); }

[[noreturn]] void keineZahl(const QVariant& wert, const QString& name)
{
    throw kav::Fehler(QStringLiteral("„%1“ ist kein gültiger Wert für %2.").arg(wert.toString(), name));
}

} // namespace

// ---------------------------------------------------------------------------------------

struct Verbindung::Impl {
    Client client;
    std::unique_ptr<Status> st;
    IProvider* provider = nullptr;
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;
    // The live statements and results of this connection. Each removes itself in its destructor.
    // The connection's destructor frees the ones still listed before it detaches.
    std::set<Anweisung::Impl*> anweisungen;
    std::set<Ergebnis::Impl*> ergebnisse;

    ~Impl();
    void starten();
    // Starts a transaction lazily when none is open.
    ITransaction* transaktion()
    {
        if (!tra)
            starten();
        return tra;
    }
};

struct Anweisung::Impl {
    Verbindung::Impl* v = nullptr;
    IStatement* stmt = nullptr;
    IMessageMetadata* inMeta = nullptr;
    IMessageMetadata* outMeta = nullptr;
    std::vector<Slot> ein;
    std::vector<Slot> aus;
    std::vector<unsigned char> inBuf;
    QStringList namen;
    std::vector<QVariant> werte;

    void freigeben();
    // A statement whose connection was destroyed has v cleared, and a freed one has stmt null;
    // both are reported as no connection.
    void lebendig() const
    {
        if (!v || !stmt)
            throw kav::Fehler(QStringLiteral("Keine Verbindung zur Datenbank."));
    }
    void binden();
    // Frees the handles, then unregisters. v is null when the connection went first, and the
    // connection has then already freed them.
    ~Impl()
    {
        freigeben();
        if (v)
            v->anweisungen.erase(this);
    }
};

struct Ergebnis::Impl {
    // A shared reference keeps the statement's impl and handle alive while a cursor on it exists,
    // even after its Anweisung is gone.
    std::shared_ptr<Anweisung::Impl> anweisung;
    Verbindung::Impl* v = nullptr;
    IResultSet* rs = nullptr;
    IMessageMetadata* meta = nullptr;
    std::vector<Slot> plaetze;
    std::vector<unsigned char> buf;
    std::vector<QByteArray> umgewandelt;  // UTF-8 of the current row's 8-bit texts
    bool achtBit = false;                 // some column holds text without a character set
    // Keeps the wait display up while the cursor is open; freigeben drops it once fetching ends.
    std::optional<Sanduhr> sanduhr;

    void freigeben()
    {
        sanduhr.reset();
        if (rs) {
            try {
                rs->close(&v->st->w);
            } catch (const FbException&) {
                rs->release();  // a cursor that cannot close cleanly is only dropped
            }
            rs = nullptr;
        }
        if (meta) {
            meta->release();
            meta = nullptr;
        }
    }
    // Address of column i in the current fetched row.
    const unsigned char* at(int i) const { return buf.data() + plaetze[size_t(i)].offset; }
    ~Impl()
    {
        freigeben();
        if (v)
            v->ergebnisse.erase(this);
    }
};

// Each pointer is cleared after release, so calling this twice does nothing more.
void Anweisung::Impl::freigeben()
{
    if (inMeta) {
        inMeta->release();
        inMeta = nullptr;
    }
    if (outMeta) {
        outMeta->release();
        outMeta = nullptr;
    }
    if (stmt) {
        try {
            stmt->free(&v->st->w);
        } catch (const FbException&) {
            stmt->release();  // the handle goes with the attachment anyway
        }
        stmt = nullptr;
    }
}

Verbindung::Impl::~Impl()
{
    // Results are freed before statements, since a cursor belongs to its statement. Clearing v
    // makes their own destructors skip the connection, makes next() return false and makes
    // lebendig throw.
    for (Ergebnis::Impl* e : ergebnisse) {
        e->freigeben();
        e->v = nullptr;
    }
    for (Anweisung::Impl* a : anweisungen) {
        a->freigeben();
        a->v = nullptr;
    }
    // An open transaction is rolled back, so uncommitted work ends with the connection.
    if (tra) {
        try {
            tra->rollback(&st->w);
        } catch (const FbException&) {
            tra->release();  // the server drops the transaction with the attachment
        }
    }
    if (att) {
        try {
            errnoFuerDenClient();
            att->detach(&st->w);
        } catch (const FbException&) {
            att->release();  // nothing more can be done for a broken attachment
        }
    }
    if (provider)
        provider->release();
}

void Verbindung::Impl::starten()
{
    // The lock timeout goes into the parameter block as a one-byte length and a one-byte value, so
    // it must be positive and fit in a signed byte.
    static_assert(kSperrfristSekunden > 0 && kSperrfristSekunden < 128);
    // Read committed with record versions sees other workstations' committed changes and does not
    // wait on their uncommitted ones. Wait with a lock timeout lets a write to a locked row wait
    // up to kSperrfristSekunden; after that it fails with a lock error, which wirf reports as a
    // record being edited elsewhere.
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_wait,
                                        isc_tpb_lock_timeout, 1, static_cast<unsigned char>(kSperrfristSekunden)};
    try {
        tra = att->startTransaction(&st->w, sizeof tpb, tpb);
    } catch (const FbException& e) {
        wirf(client.util, e);
    }
}

Verbindung::Verbindung(const QString& libLocation, const QString& zugriff,
                       const QString& benutzer, const QString& passwort)
    : d(std::make_unique<Impl>())
{
    // Loading first lets a missing client library fail before any status object exists.
    d->client = laden(libLocation);
    // Only an access string beginning with '/' is checked by sperrplatzPruefen.
    if (zugriff.startsWith(u'/'))
        kav::sperrplatzPruefen();
    d->st = std::make_unique<Status>(d->client.master);
    IXpbBuilder* dpb = nullptr;
    try {
        // The dispatcher passes the attach to whichever provider serves the access string.
        d->provider = d->client.master->getDispatcher();
        dpb = d->client.util->getXpbBuilder(&d->st->w, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&d->st->w, isc_dpb_user_name, benutzer.toUtf8().constData());
        dpb->insertString(&d->st->w, isc_dpb_password, passwort.toUtf8().constData());
        // With UTF8 as the connection character set, texts in columns that have a character set
        // travel as UTF-8. Columns without one still pass raw bytes; binden and textUtf8 handle
        // those.
        dpb->insertString(&d->st->w, isc_dpb_lc_ctype, "UTF8");
        const QByteArray ziel = zugriff.toUtf8();
        errnoFuerDenClient();
        // The builder is disposed on both paths. A failure goes to wirf with anmelden set, so a
        // file that is not a database is recognised.
        d->att = d->provider->attachDatabase(&d->st->w, ziel.constData(), dpb->getBufferLength(&d->st->w),
                                             dpb->getBuffer(&d->st->w));
        dpb->dispose();
        dpb = nullptr;
    } catch (const FbException& e) {
        if (dpb)
            dpb->dispose();
        wirf(d->client.util, e, true);
    }
    // If the first transaction fails to start, d is destroyed during unwinding and its destructor
    // detaches again.
    d->starten();
}

Verbindung::~Verbindung() = default;

// tra is cleared only after a successful commit. On failure it stays set and the error goes to the
// caller without a new start.
void Verbindung::Commit()
{
    const Sanduhr sanduhr;
    try {
        d->transaktion()->commit(&d->st->w);
        d->tra = nullptr;
    } catch (const FbException& e) {
        wirf(d->client.util, e);
    }
    d->starten();
}

void Verbindung::Rollback()
{
    const Sanduhr sanduhr;
    try {
        d->transaktion()->rollback(&d->st->w);
        d->tra = nullptr;
    } catch (const FbException& e) {
        wirf(d->client.util, e);
    }
    d->starten();
}

// The impl registers with the connection before preparing. If preparing fails, the unwinding drops
// a, and the impl's destructor unregisters it.
std::unique_ptr<Anweisung> Verbindung::prepare(const QString& sql)
{
    std::unique_ptr<Anweisung> a(new Anweisung);
    a->d = std::make_shared<Anweisung::Impl>();
    Anweisung::Impl& x = *a->d;
    x.v = d.get();
    d->anweisungen.insert(&x);
    // Named parameters become '?' markers; namen receives one upper-case name per marker, in
    // order, repeats included.
    const QByteArray text = parameterUebersetzen(sql, x.namen).toUtf8();
    const Sanduhr sanduhr;
    try {
        ThrowStatusWrapper& st = d->st->w;
        // Prepared within the current transaction; PREPARE_PREFETCH_METADATA fetches the column
        // descriptions in the same round trip.
        x.stmt = d->att->prepare(&st, d->transaktion(), text.size(), text.constData(), kDialekt,
                                 IStatement::PREPARE_PREFETCH_METADATA);
        x.inMeta = x.stmt->getInputMetadata(&st);
        x.outMeta = x.stmt->getOutputMetadata(&st);
        x.ein = slotsVon(x.inMeta, st);
        x.aus = slotsVon(x.outMeta, st);
        // The input buffer is sized once here; binden refills it for each execution.
        x.inBuf.assign(x.inMeta->getMessageLength(&st), 0);
    } catch (const FbException& e) {
        wirf(d->client.util, e);
    }
    // Values are matched to inputs by position, so the marker count must equal the number of
    // inputs.
    if (size_t(x.namen.size()) != x.ein.size())
        throw kav::Fehler(QStringLiteral("Die Parameter der Anweisung passen nicht zu ihrem Text."));
    x.werte.resize(x.ein.size());
    return a;
}

// The prepared statement is freed when the temporary goes out of scope after running.
void Verbindung::ausfuehren(const QString& sql)
{
    prepare(sql)->ausfuehren();
}

// ---------------------------------------------------------------------------------------

Anweisung::~Anweisung() = default;

const QStringList& Anweisung::parameter() const { return d->namen; }

bool Anweisung::hatParameter(const QString& name) const
{
    // Names are stored upper-case, so the lookup ignores case.
    return d->namen.contains(name.toUpper());
}

// A name used several times in the SQL sets every occurrence; an unknown name is an error rather
// than ignored.
void Anweisung::setze(const QString& name, const QVariant& wert)
{
    const QString gross = name.toUpper();
    bool gefunden = false;
    for (qsizetype i = 0; i < d->namen.size(); ++i) {
        if (d->namen[i] == gross) {
            d->werte[size_t(i)] = wert;
            gefunden = true;
        }
    }
    if (!gefunden)
        throw kav::Fehler(QStringLiteral("Die Anweisung hat keinen Parameter „%1“.").arg(name));
}

// The next execution then binds every parameter as null.
void Anweisung::setzeAlleNull()
{
    for (QVariant& w : d->werte)
        w = QVariant();
}

void Anweisung::Impl::binden()
{
    // Zeroing the whole buffer clears the values and indicators left from the last execution.
    std::fill(inBuf.begin(), inBuf.end(), 0);
    IUtil* util = v->client.util;
    for (size_t i = 0; i < ein.size(); ++i) {
        const Slot& s = ein[i];
        const QVariant& w = werte[i];
        const QString& name = namen[qsizetype(i)];
        unsigned char* p = inBuf.data() + s.offset;
        auto* nullFlag = reinterpret_cast<short*>(inBuf.data() + s.nullOffset);
        // A null or invalid value only sets the indicator to -1; the data area stays zero.
        if (w.isNull() || !w.isValid()) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        bool ok = true;
        switch (s.sqlTyp) {
        case SQL_LONG:
        case SQL_SHORT:
        case SQL_INT64: {
            qint64 n = 0;
            // Scaled integers are multiplied by 10^-scale and rounded half away from zero: 0.125
            // into a column of scale -2 gives 12.5, stored as 13.
            if (s.skala == 0) {
                n = w.toLongLong(&ok);
            } else {
                const double x = w.toDouble(&ok) * zehnHoch(-s.skala);
                n = qint64(std::llround(x));
            }
            if (!ok)
                keineZahl(w, name);
            // Range checks run after rounding, so a value too wide for the column is rejected
            // rather than wrapped: 40000 into a SMALLINT fails.
            if (s.sqlTyp == SQL_LONG) {
                if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
                    keineZahl(w, name);
                const auto v32 = qint32(n);
                std::memcpy(p, &v32, sizeof v32);
            } else if (s.sqlTyp == SQL_SHORT) {
                if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
                    keineZahl(w, name);
                const auto v16 = qint16(n);
                std::memcpy(p, &v16, sizeof v16);
            } else {
                std::memcpy(p, &n, sizeof n);
            }
            break;
        }
        case SQL_FLOAT: {
            const auto f = float(w.toDouble(&ok));
            if (!ok)
                keineZahl(w, name);
            std::memcpy(p, &f, sizeof f);
            break;
        }
        case SQL_DOUBLE: {
            const double x = w.toDouble(&ok);
            if (!ok)
                keineZahl(w, name);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_TYPE_DATE: {
            // QVariant::toDate gives an invalid date for anything it cannot convert, and that is
            // rejected.
            const QDate datum = w.toDate();
            if (!datum.isValid())
                keineZahl(w, name);
            const ISC_DATE dt = util->encodeDate(unsigned(datum.year()), unsigned(datum.month()),
                                                 unsigned(datum.day()));
            std::memcpy(p, &dt, sizeof dt);
            break;
        }
        case SQL_VARYING:
        case SQL_TEXT: {
            // The text is first cut to the column's length in characters, with a surrogate pair
            // counted as one.
            const QString text = aufZeichenKuerzen(w.toString(), s.spalte.zeichen);
            QByteArray bytes;
            // Columns without a character set receive Windows-1252 bytes; text outside that set is
            // refused rather than altered.
            if (s.zeichensatz == kZeichensatzNone) {
                if (!kav::text::fitsWindows1252(text))
                    throw kav::Fehler(QStringLiteral("„%1“ enthält Zeichen, die diese Datenbank nicht speichern kann "
                                                     "(%2 nimmt nur westeuropäische Zeichen auf).")
                                          .arg(text, name));
                bytes = kav::text::toWindows1252(text);
            } else {
                bytes = text.toUtf8();
            }
            // A column in a single-byte character set counts bytes; never split a UTF-8 sequence.
            while (s.zeichensatz != kZeichensatzNone && bytes.size() > qsizetype(s.laenge)) {
                // Drops the last byte, then any continuation bytes (10xxxxxx), then a lead byte
                // (11xxxxxx) left at the end. For example, "aä" (61 C3 A4) in a 2-byte slot: A4
                // goes, C3 is a lead byte and goes too, and "a" remains.
                bytes.chop(1);
                while (!bytes.isEmpty() && (static_cast<unsigned char>(bytes.back()) & 0xC0) == 0x80)
                    bytes.chop(1);
                if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) >= 0xC0)
                    bytes.chop(1);
            }
            // VARCHAR data is a 2-byte length followed by the bytes; CHAR data is padded with
            // spaces to its full length.
            if (s.sqlTyp == SQL_VARYING) {
                const auto len = std::uint16_t(bytes.size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + sizeof len, bytes.constData(), size_t(bytes.size()));
            } else {
                std::memset(p, ' ', s.laenge);
                std::memcpy(p, bytes.constData(), size_t(bytes.size()));
            }
            break;
        }
        case SQL_NULL:
            break;  // only the indicator counts
        default:
            throw kav::Fehler(QStringLiteral("Der Parameter %1 hat einen Typ, den das Programm nicht kennt.").arg(name));
        }
    }
}

// Binding comes before the wait guard, so a bad value is reported without a wait display.
void Anweisung::ausfuehren()
{
    d->lebendig();
    d->binden();
    const Sanduhr sanduhr;
    try {
        d->stmt->execute(&d->v->st->w, d->v->transaktion(), d->inMeta, d->inBuf.data(), nullptr, nullptr);
    } catch (const FbException& e) {
        wirf(d->v->client.util, e);
    }
}

// The result registers with the connection like a statement. Its Sanduhr stays up from here until
// the cursor is freed, across all fetches.
std::unique_ptr<Ergebnis> Anweisung::oeffnen()
{
    d->lebendig();
    d->binden();
    std::unique_ptr<Ergebnis> e(new Ergebnis);
    e->d = std::make_unique<Ergebnis::Impl>();
    Ergebnis::Impl& x = *e->d;
    x.anweisung = d;
    x.v = d->v;
    d->v->ergebnisse.insert(&x);
    x.plaetze = d->aus;
    x.umgewandelt.resize(x.plaetze.size());
    // Computed once, so next() clears the conversion cache only when some column needs it.
    x.achtBit = std::any_of(x.plaetze.begin(), x.plaetze.end(), [](const Slot& s) {
        return s.spalte.typ == Typ::Text && s.zeichensatz == kZeichensatzNone;
    });
    x.sanduhr.emplace();
    try {
        ThrowStatusWrapper& st = d->v->st->w;
        x.meta = d->outMeta;
        // The result takes its own reference on the output metadata and releases it in freigeben.
        x.meta->addRef();
        x.buf.assign(x.meta->getMessageLength(&st), 0);
        x.rs = d->stmt->openCursor(&st, d->v->transaktion(), d->inMeta, d->inBuf.data(), x.meta, 0);
    } catch (const FbException& ex) {
        wirf(d->v->client.util, ex);
    }
    return e;
}

std::uint64_t Anweisung::geaenderteZeilen() const
{
    d->lebendig();
    try {
        return d->stmt->getAffectedRecords(&d->v->st->w);
    } catch (const FbException& e) {
        wirf(d->v->client.util, e);
    }
}

// The column descriptions of the prepared statement, available before any cursor is opened.
std::vector<Spalte> Anweisung::spalten() const
{
    std::vector<Spalte> out;
    for (const Slot& s : d->aus)
        out.push_back(s.spalte);
    return out;
}

// ---------------------------------------------------------------------------------------

Ergebnis::~Ergebnis() = default;

// Each successful fetch overwrites buf, so the previous row's converted texts are cleared. When no
// row is left, the cursor and wait display are released at once, and later calls return false.
bool Ergebnis::next()
{
    if (!d->v || !d->rs)
        return false;
    try {
        if (d->rs->fetchNext(&d->v->st->w, d->buf.data()) == IStatus::RESULT_OK) {
            if (d->achtBit)
                for (QByteArray& t : d->umgewandelt)
                    t.clear();
            return true;
        }
    } catch (const FbException& e) {
        wirf(d->v->client.util, e);
    }
    d->freigeben();
    return false;
}

int Ergebnis::spaltenzahl() const { return int(d->plaetze.size()); }
const Spalte& Ergebnis::spalte(int i) const { return d->plaetze[size_t(i)].spalte; }

// Any non-zero indicator counts as null.
bool Ergebnis::istNull(int i) const
{
    short flag = 0;
    std::memcpy(&flag, d->buf.data() + d->plaetze[size_t(i)].nullOffset, sizeof flag);
    return flag != 0;
}

// Integer columns give the raw unscaled number: a NUMERIC value of 123.45 with scale -2 reads as
// 12345 here. Other types go through gleitkomma and are rounded.
std::int64_t Ergebnis::ganzzahl(int i) const
{
    const unsigned char* p = d->at(i);
    switch (d->plaetze[size_t(i)].sqlTyp) {
    case SQL_LONG: {
        qint32 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case SQL_SHORT: {
        qint16 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case SQL_INT64: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    default:
        return std::llround(gleitkomma(i));
    }
}

float Ergebnis::einfach(int i) const
{
    if (d->plaetze[size_t(i)].sqlTyp == SQL_FLOAT) {
        float f;
        std::memcpy(&f, d->at(i), sizeof f);
        return f;
    }
    return float(gleitkomma(i));
}

// Applies the scale to integer columns: 12345 with scale -2 gives 12345 * 10^-2 = 123.45. Types
// that hold no number give 0.
double Ergebnis::gleitkomma(int i) const
{
    const Slot& s = d->plaetze[size_t(i)];
    switch (s.sqlTyp) {
    case SQL_FLOAT:
        // For SQL_FLOAT, einfach reads the value directly, so the two functions never call each
        // other in a loop.
        return einfach(i);
    case SQL_DOUBLE: {
        double v;
        std::memcpy(&v, d->at(i), sizeof v);
        return v;
    }
    case SQL_LONG:
    case SQL_SHORT:
    case SQL_INT64:
        return double(ganzzahl(i)) * zehnHoch(s.skala);
    default:
        return 0.0;
    }
}

QDate Ergebnis::datum(int i) const
{
    // Columns that are not dates give an invalid QDate.
    if (d->plaetze[size_t(i)].sqlTyp != SQL_TYPE_DATE)
        return {};
    ISC_DATE dt;
    std::memcpy(&dt, d->at(i), sizeof dt);
    unsigned y = 0, m = 0, t = 0;
    d->v->client.util->decodeDate(dt, &y, &m, &t);
    return QDate(int(y), int(m), int(t));
}

// The returned view points into the fetch buffer or the conversion cache, so it holds only until
// the next fetch.
QByteArrayView Ergebnis::textUtf8(int i) const
{
    const Slot& s = d->plaetze[size_t(i)];
    const unsigned char* p = d->at(i);
    QByteArrayView roh;
    if (s.sqlTyp == SQL_VARYING) {
        std::uint16_t len;
        std::memcpy(&len, p, sizeof len);
        roh = QByteArrayView(reinterpret_cast<const char*>(p + sizeof len), len);
    } else if (s.sqlTyp == SQL_TEXT) {
        qsizetype len = s.laenge;
        // CHAR values arrive padded with spaces to their full length; the padding is stripped.
        while (len > 0 && p[len - 1] == ' ')
            --len;
        roh = QByteArrayView(reinterpret_cast<const char*>(p), len);
    }
    // Text in a column with a character set already arrives as UTF-8 through the connection
    // setting and is returned as it stands.
    if (s.zeichensatz != kZeichensatzNone || s.spalte.typ != Typ::Text || roh.isEmpty())
        return roh;
    QByteArray& utf8 = d->umgewandelt[size_t(i)];
    // Converted at most once per row and column; next() clears the cache.
    if (utf8.isEmpty())
        utf8 = kav::text::fromWindows1252(roh).toUtf8();
    return utf8;
}

// Gives a QVariant typed by the column; a null value or a type the program does not handle gives
// an empty QVariant.
QVariant Ergebnis::wert(int i) const
{
    if (istNull(i))
        return {};
    const Slot& s = d->plaetze[size_t(i)];
    switch (s.spalte.typ) {
    case Typ::Integer:
    case Typ::SmallInt:
        // Scaled integers come back as doubles, unscaled ones as int.
        if (s.skala == 0)
            return int(ganzzahl(i));
        return gleitkomma(i);
    case Typ::BigInt:
        if (s.skala == 0)
            return qlonglong(ganzzahl(i));
        return gleitkomma(i);
    case Typ::Float:
        return einfach(i);
    case Typ::Double:
        return gleitkomma(i);
    case Typ::Date:
        return datum(i);
    case Typ::Text:
        return QString::fromUtf8(textUtf8(i));
    case Typ::Null:
    case Typ::Sonstige:
        break;
    }
    return {};
}

// ---------------------------------------------------------------------------------------

QString parameterUebersetzen(const QString& sql, QStringList& namen)
{
    // Scans the SQL once. Quoted strings, quoted identifiers and comments are copied unchanged, so
    // a colon inside them is no parameter. Each :name becomes '?' and its name is appended
    // upper-case: "A = :nr AND B = ':x'" gives "A = ? AND B = ':x'" with namen ["NR"].
    namen.clear();
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto kopiereBis = [&](QChar ende) {
        // Copies a quoted part; a doubled quote stands for itself.
        out += sql[i++];
        while (i < n) {
            const QChar c = sql[i++];
            out += c;
            if (c == ende) {
                if (i < n && sql[i] == ende) {
                    out += sql[i++];
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            kopiereBis(c);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment runs up to the newline, which the main loop then copies.
            while (i < n && sql[i] != u'\n')
                out += sql[i++];
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // An unclosed block comment takes the rest of the text.
            const qsizetype ende = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype bis = ende < 0 ? n : ende + 2;
            out += QStringView(sql).mid(i, bis - i);
            i = bis;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            // A colon followed by anything other than a letter or underscore is copied as it
            // stands by the last branch.
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            namen.append(sql.mid(i + 1, j - i - 1).toUpper());
            out += u'?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Counts characters as code points, with a surrogate pair as one. With zeichen 2, "a" + a
// surrogate pair + "b" (4 UTF-16 units) is cut after the pair. A zero or negative zeichen means no
// limit.
QString aufZeichenKuerzen(const QString& text, int zeichen)
{
    if (zeichen <= 0 || text.size() <= zeichen)
        return text;
    int gezaehlt = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (gezaehlt == zeichen)
            return text.left(i);
        i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        ++gezaehlt;
    }
    return text;
}

namespace {
// Process-wide wait state: the display installed, the one currently shown, and the number of live
// Sanduhr guards.
Warteanzeige* warteanzeige = nullptr;
Warteanzeige* wartetGezeigt = nullptr;  // the display begun by the outermost guard
int sanduhrTiefe = 0;
} // namespace

Warteanzeige* setWarteanzeige(Warteanzeige* anzeige)
{
    // Replacing the display while a wait is shown ends the shown one. The new display starts only
    // with the next outermost guard. The previous display is returned.
    if (wartetGezeigt && wartetGezeigt != anzeige) {
        wartetGezeigt->beenden();
        wartetGezeigt = nullptr;
    }
    return std::exchange(warteanzeige, anzeige);
}

Sanduhr::Sanduhr()
{
    // Only the outermost guard begins the display; nested guards just count.
    if (sanduhrTiefe++ == 0 && warteanzeige) {
        wartetGezeigt = warteanzeige;
        wartetGezeigt->beginnen();
    }
}

Sanduhr::~Sanduhr()
{
    // The guard that brings the depth back to zero ends the display that was begun, unless
    // setWarteanzeige has ended it already.
    if (--sanduhrTiefe == 0 && wartetGezeigt)
        std::exchange(wartetGezeigt, nullptr)->beenden();
}

// On success the library stays in the cache, so a later connection reuses it.
bool bibliothekLadbar(const QString& libLocation) noexcept
{
    try {
        laden(libLocation);
        return true;
    } catch (const std::exception&) {
        // The answer is the point here; the caller reports a missing client library.
        return false;
    }
}

} // namespace kav::fb
