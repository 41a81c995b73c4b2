#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kavtest {

// A private home for one test: every XDG folder the program asks for points into a
// fresh temporary folder, so no test touches the real home or another test's files.
//   config()  -> XDG_CONFIG_HOME   (AppDataPath lies below it)
//   common()  -> XDG_CONFIG_DIRS   (CommonAppDataPath, the seed copies)
//   data()    -> XDG_DATA_HOME     (the database folder)
//   runtime() -> XDG_RUNTIME_DIR
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString root() const;
    QString config() const;
    QString common() const;
    QString data() const;
    QString runtime() const;

    // Paths of the program's own folders inside this home, each ending with "/".
    QString appDataPath() const;        // config()/KAVELINDRAS/
    QString commonAppDataPath() const;  // common()/KAVELINDRAS/
    QString documentsPath() const;      // data()/KAVELINDRAS/

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
};

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);  // creates parent folders

// A full file system for one test function, which starts so:
//   if (!kavtest::onFullDisk()) return;
//   const QString path = kavtest::fileOnFullDisk("NAME", oldBytes);
//   if (path.isEmpty()) return;
// In the test's own run onFullDisk runs the same test function again in a child process
// with a private mount namespace (unshare --mount, as root), passes, fails or skips as
// the child does (skipping also where no namespace may be made), and returns false. In
// the child it returns true; fileOnFullDisk then mounts a 64 KiB tmpfs (skipping where
// that is not permitted), writes the file and fills the rest up to the last byte. The
// mount vanishes with the child.
bool onFullDisk();
QString fileOnFullDisk(const QString& name, const QByteArray& bytes);

// The same for a test function that changes mounts itself (mount(2) over a shared folder,
// as root): in the test's own run it runs that function and data row again in a child
// with a private mount namespace, passes, fails or skips as the child does, and returns
// false; in the child it returns true.
bool inPrivateMounts();

// Odd things in place of a file, for the _data tables of the readers and writers.
// addOddFileRows adds column "kind" with "fifo", "device" (a zero device made here, as
// root), "link to fifo", links to /dev/zero and /dev/urandom, and "too large" (a regular
// file beyond what the readers take). makeOddFile is false
// where this kind cannot be made. writableKind says whether a test may try to write
// there: never through a link into the real /dev. stillOdd: the thing is still there
// as made, not replaced by a file.
void addOddFileRows();
bool makeOddFile(const QString& kind, const QString& path);
bool writableKind(const QString& kind);
bool stillOdd(const QString& kind, const QString& path);

// The private Firebird server ("host/port", KAV_FB_SERVER) for the tests that go through a
// server, two workstations among them. Such a test starts so:
//   const QString server = kavtest::testServer();
//   if (server.isEmpty()) return;
// Under ctest the fixture in tests/CMakeLists.txt starts the server for every test that calls
// this, and it is read from the file the fixture leaves in the build folder when KAV_FB_SERVER
// is not set. Without a server the test skips; under ctest (KAV_FB_SERVER_REQUIRED) it fails
// instead: a skip would count as passed there.
QString testServer();

// The private CUPS server ("host:port", KAV_CUPS_SERVER; its folder in KAV_CUPS_DIR) for the
// printing tests that go through a print system, started and read as testServer() is, by the
// fixture cups_test_server (scripts/cups-test-server, which also names its queues).
QString cupsTestServer();

// Takes over the "export NAME=VALUE" lines scripts/fb-test-server prints for a server.
void useServerExports(const QString& exportLines);

// The source tree and the build tree, for scripts, db/schema.sql and executables.
QString sourceDir();
QString buildDir();

// German locale as a German installation has it (decimal comma).
void useGermanLocale();

} // namespace kavtest
