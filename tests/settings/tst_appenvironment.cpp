/*
 * Tests the single process-wide TAppEnvironment. This covers how GetAppEnvironment and
 * FreeAppEnvironment hand it out and reset it, the folders it derives from the XDG variables and
 * HOME, the database access string, and CheckAppPath, which copies seed files from the common
 * folder into the user's folder. init frees the environment and makes a fresh kavtest::TestHome
 * before every slot, and cleanup frees and drops both, so no setter value or folder carries from
 * one test into the next. The helpers in the anonymous namespace put environment variables and the
 * umask back after a test, list a folder tree, write seed files and free a start that blocks on a
 * FIFO.
 */
#include "helper_fehler.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "settings/picklist.h"
#include "settings/textfile.h"
#include "testsupport/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Sets or removes environment variables for one test and puts them back afterwards.
class Umgebung {
public:
    Umgebung() = default;
    Umgebung(const Umgebung&) = delete;
    Umgebung& operator=(const Umgebung&) = delete;
    // Restores in reverse order of the setze calls, so a variable set twice ends with the value
    // saved by its first call, which is the one from before the test.
    ~Umgebung()
    {
        for (auto it = m_vorher.crbegin(); it != m_vorher.crend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    void setze(const QByteArray& name, const std::optional<QByteArray>& wert)
    {
        // Saves nullopt when the variable was unset rather than an empty value, so the destructor
        // can unset it again; for example, with HOME unset, setze("HOME", "/h") saves nullopt and
        // the destructor removes HOME.
        m_vorher.append({name, qEnvironmentVariableIsSet(name.constData())
                                   ? std::optional<QByteArray>(qgetenv(name.constData()))
                                   : std::nullopt});
        if (wert)
            qputenv(name.constData(), *wert);
        else
            qunsetenv(name.constData());
    }

private:
    // Name and earlier value per setze call, in call order; nullopt means the variable did not
    // exist.
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_vorher;
};

using Wert = std::optional<QByteArray>;

// Every file and folder below root, as relative paths, sorted.
QStringList inhalt(const QString& root)
{
    QStringList alles;
    QDir dir(root);
    // Hidden and System are included so dot files, links and special files created by CheckAppPath
    // are also caught.
    const auto eintraege = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : eintraege) {
        const QString name = fi.fileName();
        alles << name;
        // A linked folder is listed by its own name but not entered, so a link loop or a link
        // leading out of root cannot make the listing endless or foreign.
        if (fi.isDir() && !fi.isSymLink())
            for (const QString& unter : inhalt(fi.filePath()))
                alles << name + "/" + unter;
    }
    // The nested lists are sorted at every level and the top level once more, so the comparison
    // does not depend on directory order; for example, "KAVELINDRAS" comes before
    // "KAVELINDRAS/M1".
    alles.sort();
    return alles;
}

// Seed names the tests expect CheckAppPath to copy; the first, SELVARIN.INI, is skipped via mid(1)
// where a test writes its own user copy beforehand.
const QStringList kSeeds = {
    "SELVARIN.INI", "SELVARIN_MANDVERW.INI", "M1/SELVARIN_ARTIVERW.INI", "M1/SELVARIN_AUFTVERW.INI",
    "M1/SELVARIN_EINSTELL.INI", "M1/SELVARIN_KUNDVERW.INI", "M1/WARENGRUPPE.TXT", "M1/FHERSTELLER.TXT",
    "M1/GHERSTELLER.TXT", "M1/BRILLENART.TXT", "M1/BEARBEITER.TXT",
};
// Files placed in the common folder that CheckAppPath must leave uncopied.
const QStringList kNieKopiert = {
    "M1/SELVARIN_NUMKVERW.INI", "M1/SELVARIN3.FDB", "M1/FLINIE.TXT",
    "M1/FMODELL.TXT", "M1/GBEZEICHNUNG.TXT", "M1/GVERGUETUNG.TXT",
};

// Content differs per name, so a test can tell which seed ended up in which user file.
QByteArray seedInhalt(const QString& name) { return "seed of " + name.toUtf8() + "\r\n"; }

void seedsAnlegen(const kavtest::TestHome& home, const QStringList& namen)
{
    for (const QString& name : namen)
        kavtest::writeBytes(home.commonAppDataPath() + name, seedInhalt(name));
}

// A reader that waits on a FIFO would hang the whole test run: after a few seconds this
// opens the FIFO for writing and closes it again, which sets such a reader free (it reads
// nothing), and remembers that it had to.
class FifoWaechter {
public:
    // The worker polls m_fertig every 100 ms for up to 50 rounds, which is about 5 s, and only
    // then tries the FIFO.
    explicit FifoWaechter(const QString& fifo) : m_fifo(QFile::encodeName(fifo))
    {
        m_faden = std::thread([this] {
            for (int i = 0; i < 50 && !m_fertig; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (m_fertig)
                return;
            // Succeeds only while a reader has the FIFO open.
            const int fd = ::open(m_fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // With O_NONBLOCK, opening a FIFO for writing fails at once when no reader has it
            // open, so success means a reader was waiting; the close then gives that reader
            // end-of-file.
            if (fd >= 0) {
                m_gebraucht = true;
                ::close(fd);
            }
        });
    }
    // Joining here keeps the thread from outliving the members it reads; a std::thread destroyed
    // while joinable calls std::terminate.
    ~FifoWaechter() { fertig(); }
    FifoWaechter(const FifoWaechter&) = delete;
    FifoWaechter& operator=(const FifoWaechter&) = delete;
    // True when a reader was still waiting on the FIFO when time ran out.
    bool fertig()
    {
        // The flag is set before the join so a thread still in its waiting loop leaves on its next
        // round instead of after the full 5 s; after the join m_gebraucht no longer changes.
        m_fertig = true;
        if (m_faden.joinable())
            m_faden.join();
        return m_gebraucht;
    }

private:
    QByteArray m_fifo;
    // Both flags are atomic because the test thread and the worker read and write them
    // concurrently.
    std::atomic<bool> m_fertig{false};
    std::atomic<bool> m_gebraucht{false};
    std::thread m_faden;
};

// The process's file-creation mask for one test.
class Umask {
public:
    // ::umask returns the previous mask, which is kept to be put back in the destructor.
    explicit Umask(mode_t maske) : m_vorher(::umask(maske)) {}
    ~Umask() { ::umask(m_vorher); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_vorher;
};

} // namespace

class TstAppEnvironment : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Freeing first discards an environment left by an earlier test, so GetAppEnvironment
        // builds a new one that reads the fresh TestHome.
        FreeAppEnvironment();
        m_home = std::make_unique<kavtest::TestHome>();
    }
    void cleanup()
    {
        FreeAppEnvironment();
        m_home.reset();
    }

    void oneObjectForTheProcess()
    {
        // Two calls yield the same pointer, and values set through one pointer are seen through
        // the next call.
        TAppEnvironment* env = GetAppEnvironment();
        QCOMPARE(GetAppEnvironment(), env);
        env->Set_Lizenzcode("Optik Brandt");
        env->Set_DabaServerName("kasse");
        QCOMPARE(GetAppEnvironment()->Get_Lizenzcode(), QString("Optik Brandt"));

        FreeAppEnvironment();
        TAppEnvironment* frisch = GetAppEnvironment();
        QCOMPARE(frisch->Get_Lizenzcode(), QString());
        QCOMPARE(frisch->Get_UserDataPath(), QString());
        QCOMPARE(frisch->Get_DabaServerName(), QString());
        // After FreeAppEnvironment the new object has empty strings, yet the port getter still
        // reports 35353 when no port is set.
        QCOMPARE(frisch->Get_DabaServerPort(), QString("35353"));
    }

    void foldersFollowTheXdgVariables()
    {
        const TAppEnvironment* env = GetAppEnvironment();
        QCOMPARE(env->AppDataPath(), m_home->appDataPath());
        QCOMPARE(env->CommonAppDataPath(), m_home->commonAppDataPath());
        QCOMPARE(env->CommonDocumentsPath(), m_home->documentsPath());
        // Each tenant number adds "M<n>/" below the documents folder, and the access string
        // appends SELVARIN3.FDB to that.
        QCOMPARE(env->Get_Datenbankpfad(1), m_home->documentsPath() + "M1/");
        QCOMPARE(env->Get_DabaZugriffStr(1), m_home->documentsPath() + "M1/SELVARIN3.FDB");

        // Asked anew on every call: a changed variable shows at once.
        kavtest::TestHome anderes;
        // The second TestHome changes the variables while env still exists, and env follows at
        // once, so the paths are not cached.
        QCOMPARE(env->AppDataPath(), anderes.appDataPath());
        QCOMPARE(env->Get_Datenbankpfad(3), anderes.documentsPath() + "M3/");
    }

    void specialFolder_data()
    {
        // The number passed to GetSpecialFolderPath, the variable for that number, its value and
        // HOME (nullopt meaning unset), and the expected folder without a trailing slash.
        QTest::addColumn<int>("ordner");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<Wert>("wert");
        QTest::addColumn<Wert>("home");
        QTest::addColumn<QString>("erwartet");

        const Wert ohne = std::nullopt;
        QTest::newRow("26 set") << 26 << QByteArray("XDG_CONFIG_HOME") << Wert("/h/cfg") << Wert("/h") << "/h/cfg";
        // Trailing slashes are stripped: "/h/cfg//" becomes "/h/cfg".
        QTest::newRow("26 trailing slash") << 26 << QByteArray("XDG_CONFIG_HOME") << Wert("/h/cfg//") << Wert("/h") << "/h/cfg";
        QTest::newRow("26 unset -> HOME") << 26 << QByteArray("XDG_CONFIG_HOME") << ohne << Wert("/h") << "/h/.config";
        // An empty variable counts as unset, and HOME "/h/" still gives "/h/.config" with a single
        // slash.
        QTest::newRow("26 empty -> HOME") << 26 << QByteArray("XDG_CONFIG_HOME") << Wert("") << Wert("/h/") << "/h/.config";
        QTest::newRow("26 unset, no HOME") << 26 << QByteArray("XDG_CONFIG_HOME") << ohne << ohne << "";
        // A relative HOME is as unusable as none, so the result is empty.
        QTest::newRow("26 unset, HOME relative") << 26 << QByteArray("XDG_CONFIG_HOME") << ohne << Wert("h") << "";
        QTest::newRow("26 relative -> HOME") << 26 << QByteArray("XDG_CONFIG_HOME") << Wert("cfg") << Wert("/h") << "/h/.config";
        QTest::newRow("26 relative, no HOME") << 26 << QByteArray("XDG_CONFIG_HOME") << Wert("cfg") << ohne << "";
        // "/" alone is refused and yields an empty result, not the root folder.
        QTest::newRow("26 root") << 26 << QByteArray("XDG_CONFIG_HOME") << Wert("/") << Wert("/h") << "";
        QTest::newRow("35 first entry") << 35 << QByteArray("XDG_CONFIG_DIRS") << Wert("/a/xdg:/b/xdg") << ohne << "/a/xdg";
        QTest::newRow("35 unset") << 35 << QByteArray("XDG_CONFIG_DIRS") << ohne << ohne << "/etc/xdg";
        QTest::newRow("35 empty") << 35 << QByteArray("XDG_CONFIG_DIRS") << Wert("") << ohne << "/etc/xdg";
        // The first absolute entry wins; with none, the "/etc/xdg" default applies.
        QTest::newRow("35 relative first") << 35 << QByteArray("XDG_CONFIG_DIRS") << Wert("xdg:/b/xdg") << ohne << "/b/xdg";
        QTest::newRow("35 all relative") << 35 << QByteArray("XDG_CONFIG_DIRS") << Wert("xdg:b") << ohne << "/etc/xdg";
        QTest::newRow("46 set") << 46 << QByteArray("XDG_DATA_HOME") << Wert("/h/data") << Wert("/h") << "/h/data";
        QTest::newRow("46 unset -> HOME") << 46 << QByteArray("XDG_DATA_HOME") << ohne << Wert("/h") << "/h/.local/share";
        QTest::newRow("46 relative -> HOME") << 46 << QByteArray("XDG_DATA_HOME") << Wert("./data") << Wert("/h") << "/h/.local/share";
        QTest::newRow("46 unset, no HOME") << 46 << QByteArray("XDG_DATA_HOME") << ohne << ohne << "";
        // A number with no mapping gives an empty string even when variables are set.
        QTest::newRow("unknown folder") << 5 << QByteArray("XDG_DATA_HOME") << Wert("/h/data") << Wert("/h") << "";
    }
    void specialFolder()
    {
        QFETCH(int, ordner);
        QFETCH(QByteArray, variable);
        QFETCH(Wert, wert);
        QFETCH(Wert, home);
        QFETCH(QString, erwartet);
        // The Umgebung destructor puts both variables back even when a QCOMPARE ends the slot
        // early.
        Umgebung u;
        u.setze(variable, wert);
        u.setze("HOME", home);
        QCOMPARE(TAppEnvironment::GetSpecialFolderPath(ordner), erwartet);
    }

    void appPathIsTheExecutablesFolder()
    {
        const QString pfad = GetAppEnvironment()->AppPath();
        QVERIFY(pfad.endsWith('/'));
        // AppPath must end with '/' and name the folder holding the running test binary, compared
        // after resolving links.
        QVERIFY(QFileInfo(pfad + QFileInfo(QCoreApplication::applicationFilePath()).fileName()).isExecutable());
        QCOMPARE(QFileInfo(pfad).canonicalFilePath(),
                 QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
    }

    void mandantDirname_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("0") << 0 << "M0/";
        QTest::newRow("7") << 7 << "M7/";
        // 255 is the largest value std::uint8_t can hold.
        QTest::newRow("255") << 255 << "M255/";
    }
    void mandantDirname()
    {
        QFETCH(int, nummer);
        QFETCH(QString, erwartet);
        QCOMPARE(GetAppEnvironment()->Get_MandantDirname(std::uint8_t(nummer)), erwartet);
    }

    void userDataPathSetter_data()
    {
        QTest::addColumn<QString>("gegeben");
        QTest::addColumn<QString>("gespeichert");
        // The setter appends a missing '/' but leaves an empty path empty.
        QTest::newRow("without separator") << "/srv/optik" << "/srv/optik/";
        QTest::newRow("with separator") << "/srv/optik/" << "/srv/optik/";
        QTest::newRow("empty") << "" << "";
    }
    void userDataPathSetter()
    {
        QFETCH(QString, gegeben);
        QFETCH(QString, gespeichert);
        TAppEnvironment* env = GetAppEnvironment();
        // Setting "/vorher/" first shows that the empty row really overwrites the earlier path
        // rather than being ignored.
        env->Set_UserDataPath("/vorher/");
        env->Set_UserDataPath(gegeben);
        QCOMPARE(env->Get_UserDataPath(), gespeichert);
    }

    void dataPathServesEveryTenant()
    {
        TAppEnvironment* env = GetAppEnvironment();
        env->Set_UserDataPath("/srv/optik");
        for (int n : {0, 1, 7, 255})
            QCOMPARE(env->Get_Datenbankpfad(std::uint8_t(n)), QString("/srv/optik/"));
        QCOMPARE(env->CommonDocumentsPath(), QString("/srv/optik/"));
        QCOMPARE(env->Get_DabaZugriffStr(9), QString("/srv/optik/SELVARIN3.FDB"));
    }

    void accessString_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("datenpfad");
        // The five columns are server name, port, data path, expected access string and the port
        // the getter reports.
        QTest::addColumn<QString>("erwartet");  // "<docs>" stands for the documents folder
        QTest::addColumn<QString>("portAnzeige");
        QTest::newRow("local") << "" << "" << "" << "<docs>M1/SELVARIN3.FDB" << "35353";
        QTest::newRow("name without port") << "kasse" << "" << "" << "<docs>M1/SELVARIN3.FDB" << "35353";
        QTest::newRow("port without name") << "" << "3050" << "" << "<docs>M1/SELVARIN3.FDB" << "3050";
        // Only when both name and port are given does the string take the "server/port:path" form;
        // for example, "kasse" and "3050" give "kasse/3050:" plus the documents folder and
        // "M1/SELVARIN3.FDB".
        QTest::newRow("server") << "kasse" << "3050" << "" << "kasse/3050:<docs>M1/SELVARIN3.FDB" << "3050";
        QTest::newRow("server and data path") << "kasse" << "3050" << "/srv/optik"
                                              << "kasse/3050:/srv/optik/SELVARIN3.FDB" << "3050";
    }
    void accessString()
    {
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, datenpfad);
        QFETCH(QString, erwartet);
        QFETCH(QString, portAnzeige);
        TAppEnvironment* env = GetAppEnvironment();
        env->Set_DabaServerName(server);
        env->Set_DabaServerPort(port);
        env->Set_UserDataPath(datenpfad);
        // QString::replace changes erwartet in place and returns it, so the comparison sees the
        // filled-in path.
        QCOMPARE(env->Get_DabaZugriffStr(1), erwartet.replace("<docs>", m_home->documentsPath()));
        QCOMPARE(env->Get_DabaServerPort(), portAnzeige);
    }

    void checkAppPathWithoutSeedFolder()
    {
        GetAppEnvironment()->CheckAppPath();
        // Without seeds, only the config tree gets KAVELINDRAS and its M1 folder, while data gets
        // KAVELINDRAS alone and the common folder stays empty.
        QCOMPARE(inhalt(m_home->config()), QStringList({"KAVELINDRAS", "KAVELINDRAS/M1"}));
        QCOMPARE(inhalt(m_home->data()), QStringList({"KAVELINDRAS"}));  // no database folder M1
        QCOMPARE(inhalt(m_home->common()), QStringList());
    }

    void checkAppPathCopiesMissingSeeds()
    {
        seedsAnlegen(*m_home, kSeeds + kNieKopiert);
        // An existing user SELVARIN.INI must survive the copy unchanged.
        kavtest::writeBytes(m_home->appDataPath() + "SELVARIN.INI", "[Mandant]\r\nNummer=1\r\n");

        GetAppEnvironment()->CheckAppPath();

        QCOMPARE(kavtest::readBytes(m_home->appDataPath() + "SELVARIN.INI"), QByteArray("[Mandant]\r\nNummer=1\r\n"));
        for (const QString& seed : kSeeds.mid(1))
            QCOMPARE(kavtest::readBytes(m_home->appDataPath() + seed), seedInhalt(seed));
        for (const QString& nie : kNieKopiert)
            QVERIFY2(!QFileInfo::exists(m_home->appDataPath() + nie), qPrintable(nie));
        // No database folder M1 appears under data, even though SELVARIN3.FDB is among the seeds.
        QCOMPARE(inhalt(m_home->data()), QStringList({"KAVELINDRAS"}));

        // A second start copies nothing: the user's files stay as the user left them.
        for (const QString& seed : kSeeds)
            kavtest::writeBytes(m_home->commonAppDataPath() + seed, "neuer Seed\r\n");
        kavtest::writeBytes(m_home->appDataPath() + "M1/BRILLENART.TXT", "Gleitsicht\r\n");
        // After the seeds change and a user file is edited, a snapshot of the tree lets the check
        // prove that the second run adds nothing.
        const QStringList vorher = inhalt(m_home->config());
        GetAppEnvironment()->CheckAppPath();
        QCOMPARE(inhalt(m_home->config()), vorher);
        QCOMPARE(kavtest::readBytes(m_home->appDataPath() + "M1/BRILLENART.TXT"), QByteArray("Gleitsicht\r\n"));
        // FHERSTELLER.TXT keeps the first seed's content, so existing copies are not refreshed
        // from the changed seed.
        QCOMPARE(kavtest::readBytes(m_home->appDataPath() + "M1/FHERSTELLER.TXT"), seedInhalt("M1/FHERSTELLER.TXT"));
    }

    void copiedSeedIsWritable()
    {
        seedsAnlegen(*m_home, {"M1/FHERSTELLER.TXT"});
        const QString seed = m_home->commonAppDataPath() + "M1/FHERSTELLER.TXT";
        // The seed is made read-only for everyone, yet the copy must give its owner write access.
        QVERIFY(QFile::setPermissions(seed, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        GetAppEnvironment()->CheckAppPath();

        const QString kopie = m_home->appDataPath() + "M1/FHERSTELLER.TXT";
        QCOMPARE(kavtest::readBytes(kopie), seedInhalt("M1/FHERSTELLER.TXT"));
        QVERIFY(QFile::permissions(kopie) & QFile::WriteOwner);
    }

    // A system seed that is a FIFO, a device, a link to one or a huge file is read as every
    // settings file is, which refuses it: the start neither blocks nor leaves the user an
    // empty or endless file, and the other seeds still come.
    void seedThatIsNoSettingsFileIsNotCopied_data() { kavtest::addOddFileRows(); }
    void seedThatIsNoSettingsFileIsNotCopied()
    {
        QFETCH(QString, kind);
        const QString seed = m_home->commonAppDataPath() + "SELVARIN.INI";
        // Some kinds, such as devices, may not be creatable without privileges; the row is then
        // skipped, not failed.
        if (!kavtest::makeOddFile(kind, seed))
            QSKIP("this kind of file cannot be made here");
        seedsAnlegen(*m_home, {"SELVARIN_MANDVERW.INI", "M1/BRILLENART.TXT"});

        // The watcher must exist before CheckAppPath so that a blocking read of the FIFO seed is
        // released after about 5 s instead of hanging the run.
        FifoWaechter waechter(seed);
        GetAppEnvironment()->CheckAppPath();
        QVERIFY2(!waechter.fertig(), "the start waited on the FIFO");

        QVERIFY(!QFileInfo::exists(m_home->appDataPath() + "SELVARIN.INI"));
        // The odd seed itself stays as it was, so the refusal does not replace it.
        QVERIFY(kavtest::stillOdd(kind, seed));
        QCOMPARE(kavtest::readBytes(m_home->appDataPath() + "SELVARIN_MANDVERW.INI"), seedInhalt("SELVARIN_MANDVERW.INI"));
        QCOMPARE(kavtest::readBytes(m_home->appDataPath() + "M1/BRILLENART.TXT"), seedInhalt("M1/BRILLENART.TXT"));
    }

    // Whatever mode the seed has in the system folder, the user's copy gets the mode that
    // the program gives the user's own settings files.
    void copiedSeedHasTheModeOfTheUsersFiles_data()
    {
        QTest::addColumn<int>("seedModus");
        QTest::newRow("read-only for all") << 0444;
        QTest::newRow("private") << 0600;
        QTest::newRow("open to all") << 0666;
        QTest::newRow("executable") << 0755;
    }
    void copiedSeedHasTheModeOfTheUsersFiles()
    {
        QFETCH(int, seedModus);
        // A fixed mask of 027 makes the reference file's mode independent of the umask the test
        // runner happens to have.
        const Umask maske(027);
        const QStringList namen = {"SELVARIN.INI", "M1/FHERSTELLER.TXT"};
        seedsAnlegen(*m_home, namen);
        for (const QString& name : namen)
            QCOMPARE(::chmod(QFile::encodeName(m_home->commonAppDataPath() + name).constData(), mode_t(seedModus)), 0);

        GetAppEnvironment()->CheckAppPath();

        // A settings file of the user's own, as the program writes it.
        const QString eigene = m_home->appDataPath() + "M1/SELVARIN_EINSTELL.INI";
        // Writing a real settings file gives the mode the program uses for the user's own files,
        // which serves as the reference.
        TINIWindowsObject(eigene, QStringLiteral("SettingsInfo")).Write_Settings();
        QVERIFY(QFile::permissions(eigene) & QFile::WriteOwner);
        for (const QString& name : namen) {
            const QString kopie = m_home->appDataPath() + name;
            QCOMPARE(kavtest::readBytes(kopie), seedInhalt(name));
            // For example, a seed of mode 0755 must not pass its executable bits on to the copy.
            QCOMPARE(QFile::permissions(kopie), QFile::permissions(eigene));
        }
    }

    void onlyTenantOneIsCreated()
    {
        // The main INI names tenant 2 and a tenant-2 seed exists, yet only M1 may be created.
        kavtest::writeBytes(m_home->appDataPath() + "SELVARIN.INI", "[Mandant]\r\nNummer=2\r\n");
        seedsAnlegen(*m_home, {"M1/BRILLENART.TXT"});
        kavtest::writeBytes(m_home->commonAppDataPath() + "M2/BRILLENART.TXT", "M2\r\n");

        GetAppEnvironment()->CheckAppPath();

        QVERIFY(QFileInfo(m_home->appDataPath() + "M1").isDir());
        QVERIFY(!QFileInfo::exists(m_home->appDataPath() + "M2"));
        QVERIFY(!QFileInfo::exists(m_home->documentsPath() + "M2"));
    }

    void configuredDataPathIsNeverCreated()
    {
        // A configured data path, for example on a network share, must not be created by the
        // start, while the default documents folder still is.
        const QString datenpfad = m_home->root() + "/netz/optik";
        GetAppEnvironment()->Set_UserDataPath(datenpfad);
        GetAppEnvironment()->CheckAppPath();
        QVERIFY(!QFileInfo::exists(m_home->root() + "/netz"));
        QVERIFY(QFileInfo(m_home->documentsPath()).isDir());
    }

    void existenceFollowsSymlinks()
    {
        seedsAnlegen(*m_home, {"SELVARIN.INI", "SELVARIN_MANDVERW.INI"});
        QDir().mkpath(m_home->appDataPath());
        const QString echteDatei = m_home->root() + "/woanders.ini";
        kavtest::writeBytes(echteDatei, "eigene\r\n");
        QVERIFY(QFile::link(echteDatei, m_home->appDataPath() + "SELVARIN.INI"));
        // This link points at a file that does not exist, so the link dangles.
        QVERIFY(QFile::link(m_home->root() + "/fehlt.ini", m_home->appDataPath() + "SELVARIN_MANDVERW.INI"));

        GetAppEnvironment()->CheckAppPath();

        // A link to an existing file is the user's file; a dangling one counts as missing.
        QCOMPARE(kavtest::readBytes(echteDatei), QByteArray("eigene\r\n"));
        // The link to an existing file stays a link and is not replaced by a copy.
        QVERIFY(QFileInfo(m_home->appDataPath() + "SELVARIN.INI").isSymLink());
        QCOMPARE(kavtest::readBytes(m_home->appDataPath() + "SELVARIN_MANDVERW.INI"),
                 seedInhalt("SELVARIN_MANDVERW.INI"));
    }

    void undeterminableFolderCreatesNothing_data()
    {
        // Each row leaves no absolute config or data base folder to derive, whether from unset,
        // relative or root values.
        QTest::addColumn<Wert>("config");
        QTest::addColumn<Wert>("data");
        QTest::addColumn<Wert>("home");
        const Wert ohne = std::nullopt;
        QTest::newRow("no variables, no HOME") << ohne << ohne << ohne;
        QTest::newRow("relative variables") << Wert("rel/config") << Wert("rel/data") << ohne;
        QTest::newRow("relative HOME") << ohne << ohne << Wert("rel");
        QTest::newRow("root") << Wert("/") << Wert("/") << ohne;
    }
    void undeterminableFolderCreatesNothing()
    {
        QFETCH(Wert, config);
        QFETCH(Wert, data);
        QFETCH(Wert, home);
        // If /KAVELINDRAS already existed, the check at the end would prove nothing.
        QVERIFY2(!QFileInfo::exists("/KAVELINDRAS"), "left over from elsewhere");
        seedsAnlegen(*m_home, kSeeds);
        QTemporaryDir arbeitsordner;
        const QString vorher = QDir::currentPath();
        // A temporary working directory catches anything created under a relative path, which the
        // listing of arbeitsordner then reveals.
        QVERIFY(QDir::setCurrent(arbeitsordner.path()));
        {
            // The scope ends before the working directory is restored and before the checks, so
            // the variables are back for TestHome's paths.
            Umgebung u;
            u.setze("XDG_CONFIG_HOME", config);
            u.setze("XDG_DATA_HOME", data);
            u.setze("HOME", home);
            GetAppEnvironment()->CheckAppPath();
        }
        QVERIFY(QDir::setCurrent(vorher));
        // The result is stored before removing the folder so that the removal does not hide the
        // failure.
        const bool amWurzelAngelegt = QFileInfo::exists("/KAVELINDRAS");
        if (amWurzelAngelegt)
            QDir("/KAVELINDRAS").removeRecursively();  // tidy up before failing
        QVERIFY(!amWurzelAngelegt);
        QCOMPARE(inhalt(arbeitsordner.path()), QStringList());
        QCOMPARE(inhalt(m_home->config()), QStringList());
        QCOMPARE(inhalt(m_home->data()), QStringList());
    }

    // Without a base folder the paths lead into "/KAVELINDRAS/": the writers refuse them
    // there with their usual error, even where that folder exists.
    void noBaseFolderNoWrite()
    {
        const TAppEnvironment* env = GetAppEnvironment();
        // With the normal folders from TestHome, the main INI path is not flagged.
        QVERIFY(!TAppEnvironment::OhneBasisordner(env->AppDataPath() + env->Get_MainINIDateiname()));
        Umgebung u;
        u.setze("XDG_CONFIG_HOME", Wert("rel/config"));
        // A relative XDG_CONFIG_HOME with no HOME leaves no base folder, so AppDataPath falls back
        // to "/KAVELINDRAS/".
        u.setze("HOME", std::nullopt);
        const QString datei = env->AppDataPath() + env->Get_MainINIDateiname();
        QCOMPARE(datei, QStringLiteral("/KAVELINDRAS/SELVARIN.INI"));
        // The folder is recognised after "//", "." and ".." in the path are resolved.
        for (const QString& pfad : {datei, QStringLiteral("/KAVELINDRAS/M1/FHERSTELLER.TXT"),
                                    QStringLiteral("//KAVELINDRAS/./x.ini"), QStringLiteral("/tmp/../KAVELINDRAS/x")})
            QVERIFY2(TAppEnvironment::OhneBasisordner(pfad), qPrintable(pfad));
        // Only a top-level folder named exactly KAVELINDRAS counts: neither a file with that
        // prefix nor the folder below another path.
        for (const QString& pfad : {QStringLiteral("/KAVELINDRAS.INI"), QStringLiteral("/h/KAVELINDRAS/x.ini")})
            QVERIFY2(!TAppEnvironment::OhneBasisordner(pfad), qPrintable(pfad));
        // The plain text writer reports the refusal by returning false, while the INI and
        // pick-list writers below throw kav::Fehler, each with its own message.
        QVERIFY(!kav::text::writeFile(datei, "[Benutzer]\r\nName=x\r\n"));
        QCOMPARE(kavtest::fehlerOf([] {
                     TINIMainObject main(QStringLiteral("/KAVELINDRAS/SELVARIN.INI"));
                     main.Write_Settings();
                 }),
                 QStringLiteral("In /KAVELINDRAS/SELVARIN.INI kann nicht geschrieben werden"));
        QCOMPARE(kavtest::fehlerOf([] {
                     TPickListe liste;
                     liste.Add("Zeiss");
                     liste.SaveToFile(QStringLiteral("/KAVELINDRAS/M1/FHERSTELLER.TXT"));
                 }),
                 QStringLiteral("Datei /KAVELINDRAS/M1/FHERSTELLER.TXT kann nicht geschrieben werden"));
    }

private:
    // Replaced with a fresh home in init and dropped in cleanup.
    std::unique_ptr<kavtest::TestHome> m_home;
};

// The tests need no widgets, so a QCoreApplication suffices.
QTEST_GUILESS_MAIN(TstAppEnvironment)
#include "tst_appenvironment.moc"
