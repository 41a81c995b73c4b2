/*
 * Gives each test an isolated environment and shared helpers. TestHome redirects the four XDG
 * variables into one temporary folder and restores them when it ends. onFullDisk and
 * inPrivateMounts rerun the current test function and data row in a child process under `unshare
 * --mount`, which is told apart from the parent by an environment variable. fileOnFullDisk, which
 * runs only in the child, mounts a small tmpfs and fills it. The odd-file helpers make fifos,
 * devices, links and oversized files for data-driven tests. testServer and cupsTestServer find the
 * address of a fixture's server through environment variables or the file the fixture exports. The
 * remaining helpers cover file I/O and build paths.
 */
#include "testsupport/testsupport.h"

#include "settings/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kavtest {
namespace {
// The order must match the subs array in the TestHome constructor: config, common, data, runtime.
const char* const kVars[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};
const char kFullDiskVar[] = "KAVTEST_FULL_DISK";
const char kPrivateMountsVar[] = "KAVTEST_PRIVATE_MOUNTS";
}

TestHome::TestHome()
{
    // On failure QVERIFY2 returns from the constructor before anything is saved, so the destructor
    // restores nothing.
    QVERIFY2(m_dir.isValid(), "no temporary folder");
    const QString subs[] = {config(), common(), data(), runtime()};
    int i = 0;
    for (const char* var : kVars) {
        // qgetenv gives a null array for an unset variable, which the destructor uses to unset it
        // again rather than set it empty.
        m_saved.append({var, qgetenv(var)});
        QDir().mkpath(subs[i]);
        qputenv(var, subs[i].toLocal8Bit());
        ++i;
    }
    // The runtime folder is limited to its owner, as the XDG specification requires for
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TestHome::~TestHome()
{
    for (const auto& [var, value] : m_saved) {
        if (value.isNull())
            qunsetenv(var.constData());
        else
            qputenv(var.constData(), value);
    }
}

QString TestHome::root() const { return m_dir.path(); }
QString TestHome::config() const { return m_dir.path() + "/config"; }
QString TestHome::common() const { return m_dir.path() + "/xdg"; }
QString TestHome::data() const { return m_dir.path() + "/data"; }
QString TestHome::runtime() const { return m_dir.path() + "/run"; }
QString TestHome::appDataPath() const { return config() + "/KAVELINDRAS/"; }
QString TestHome::commonAppDataPath() const { return common() + "/KAVELINDRAS/"; }
QString TestHome::documentsPath() const { return data() + "/KAVELINDRAS/"; }

// A missing or unreadable file gives the same empty result as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QFAIL returns only from this function; the caller goes on unless it checks
    // QTest::currentTestFailed().
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        QFAIL(qPrintable("cannot write " + path));
    f.write(bytes);
}

namespace {

// Runs the current test function (and data row) again in a child process with a private
// mount namespace, with `var` set to `value`; passes, fails or skips as the child does.
void runInPrivateMounts(const char* var, const QString& value)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(var), value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Passing "function:tag" to the child makes QtTest run exactly this function and data row
    // again.
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += u':' + QString::fromLocal8Bit(QTest::currentDataTag());
    // The child is this same test executable in a new mount namespace. Private propagation keeps
    // its mounts out of the parent's namespace, and they vanish when the child ends.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QCoreApplication::applicationFilePath(), function});
    if (!child.waitForStarted())
        QSKIP(qPrintable(QStringLiteral("unshare cannot be run here: ") + child.errorString()));
    QVERIFY2(child.waitForFinished(120000), "the child with private mounts did not end");
    const QString output = QString::fromLocal8Bit(child.readAll());
    // When unshare itself refuses, for example for lack of privilege, its message starts with
    // "unshare:" and the parent skips instead of failing.
    if (output.startsWith(QStringLiteral("unshare:")))
        QSKIP(qPrintable(QStringLiteral("no private mount namespace for this user here: ") + output.trimmed()));
    const QStringList lines = output.split(u'\n');
    // A skip reported by the child becomes a skip here; without this, its clean exit would count
    // as a pass.
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("SKIP")))
            QSKIP(qPrintable(line));
    // On failure the child's whole output becomes the failure message.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
}

void runFullDiskChild()
{
    // The folder belongs to the parent and is removed after the child ends; the child mounts its
    // tmpfs over it.
    QTemporaryDir mountPoint;
    QVERIFY2(mountPoint.isValid(), "no temporary folder");
    runInPrivateMounts(kFullDiskVar, mountPoint.path());
}

// Takes the last free byte of the file system that holds folder.
bool fillUp(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    // Whole 4096-byte blocks are written until one comes up short, then single bytes until one
    // fails, so even the last free byte is taken. Only ENOSPC counts as success.
    while (::write(fd, block.constData(), block.size()) == block.size()) {
    }
    while (::write(fd, "f", 1) == 1) {
    }
    // errno is saved before close, which could change it.
    const int error = errno;
    ::close(fd);
    return error == ENOSPC;
}

} // namespace

bool onFullDisk()
{
    // The variable is set only in the child, so true means this run is the child.
    if (qEnvironmentVariableIsSet(kFullDiskVar))
        return true;
    runFullDiskChild();
    return false;
}

bool inPrivateMounts()
{
    if (qEnvironmentVariableIsSet(kPrivateMountsVar))
        return true;
    runInPrivateMounts(kPrivateMountsVar, QStringLiteral("1"));
    return false;
}

QString fileOnFullDisk(const QString& name, const QByteArray& bytes)
{
    const QString folder = qEnvironmentVariable(kFullDiskVar);
    // With size=64k, filling the disk takes at most 64 KiB of writes. Mounting needs privilege in
    // the new namespace.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k,mode=0700") != 0) {
        QTest::qSkip(qPrintable(QStringLiteral("mounting a tmpfs is not permitted here: ")
                                + QString::fromLocal8Bit(std::strerror(errno))),
                     __FILE__, __LINE__);
        return {};
    }
    const QString path = folder + u'/' + name;
    writeBytes(path, bytes);
    // The file is read back before filling, so a short or wrong write fails here rather than later
    // in the test.
    if (readBytes(path) != bytes || !fillUp(folder)) {
        QTest::qFail("cannot prepare the full disk", __FILE__, __LINE__);
        return {};
    }
    return path;
}

void addOddFileRows()
{
    QTest::addColumn<QString>("kind");
    // Each name matches one branch of makeOddFile and stillOdd.
    for (const char* kind : {"fifo", "device", "link to fifo", "link to /dev/zero", "link to /dev/urandom", "too large"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

bool makeOddFile(const QString& kind, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray p = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(p.constData(), 0600) == 0;
    if (kind == QLatin1String("device"))
        return ::mknod(p.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    if (kind == QLatin1String("link to fifo"))
        return ::mkfifo((p + ".fifo").constData(), 0600) == 0 && QFile::link(path + ".fifo", path);
    if (kind.startsWith(QLatin1String("link to /dev/")))
        return QFile::link(kind.mid(8), path);
    if (kind == QLatin1String("too large")) {
        QFile file(path);  // sparse: costs no disk space
        // One byte above kGroessteDatei, so the file is just past the limit.
        return file.open(QIODevice::WriteOnly) && file.resize(kav::text::kGroessteDatei + 1);
    }
    // An unknown kind cannot be made.
    return false;
}

bool writableKind(const QString& kind)
{
    return !kind.startsWith(QLatin1String("link to /dev/"));
}

bool stillOdd(const QString& kind, const QString& path)
{
    const QFileInfo info(path);
    if (kind == QLatin1String("too large"))
        return info.isFile() && info.size() == kav::text::kGroessteDatei + 1;
    // QFileInfo follows links for exists and isFile, so a link to a fifo counts as existing and
    // not a regular file, while isSymLink must be true exactly for the "link" kinds.
    return info.exists() && !info.isFile() && info.isSymLink() == kind.startsWith(QLatin1String("link"));
}

namespace {

// The address a fixture's server script left in its file, unless the variable already names one.
QString fixtureServer(const char* variable, const char* exportFile, const char* fixture)
{
    // The export file is read only when the variable is unset, and it may set other variables as
    // well.
    if (!qEnvironmentVariableIsSet(variable)) {
        QFile exports(QString::fromUtf8(exportFile));
        if (exports.open(QIODevice::ReadOnly))
            useServerExports(QString::fromUtf8(exports.readAll()));
    }
    const QString server = qEnvironmentVariable(variable);
    if (!server.isEmpty())
        return server;
    // Under ctest a skip would count as passed, so a missing server fails the test there.
    if (qEnvironmentVariableIsSet("KAV_FB_SERVER_REQUIRED"))
        QTest::qFail(QStringLiteral("no test server: %1 is not set and %2 does not name one (ctest's fixture test %3 writes it)")
                         .arg(QLatin1String(variable), QString::fromUtf8(exportFile), QLatin1String(fixture))
                         .toUtf8()
                         .constData(),
                     __FILE__, __LINE__);
    else
        QTest::qSkip(QStringLiteral("no test server (ctest starts one, or set %1)").arg(QLatin1String(variable)).toUtf8().constData(),
                     __FILE__, __LINE__);
    return {};
}

} // namespace

QString testServer() { return fixtureServer("KAV_FB_SERVER", KAV_FB_SERVER_ENV, "fb_test_server_start"); }

QString cupsTestServer() { return fixtureServer("KAV_CUPS_SERVER", KAV_CUPS_SERVER_ENV, "cups_test_server_start"); }

void useServerExports(const QString& exportLines)
{
    // The values are paths and addresses without blanks.
    for (const QString& line : exportLines.split(u'\n', Qt::SkipEmptyParts)) {
        const QString assignment = line.section(u' ', 1);
        qputenv(assignment.section(u'=', 0, 0).toLatin1().constData(), assignment.section(u'=', 1).toUtf8());
    }
}

QString sourceDir() { return QStringLiteral(KAV_TOP); }
QString buildDir() { return QStringLiteral(KAV_BUILD); }

void useGermanLocale()
{
    // Only Qt's default locale changes, which affects QLocale objects made afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

} // namespace kavtest
