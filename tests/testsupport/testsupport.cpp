#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtTest>

namespace kavtest {
namespace {
const char* const kVars[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};
}

TestHome::TestHome()
{
    QVERIFY2(m_dir.isValid(), "no temporary folder");
    const QString subs[] = {config(), common(), data(), runtime()};
    int i = 0;
    for (const char* var : kVars) {
        m_saved.append({var, qgetenv(var)});
        QDir().mkpath(subs[i]);
        qputenv(var, subs[i].toLocal8Bit());
        ++i;
    }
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
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        QFAIL(qPrintable("cannot write " + path));
    f.write(bytes);
}

QString sourceDir() { return QStringLiteral(KAV_TOP); }
QString buildDir() { return QStringLiteral(KAV_BUILD); }

void useGermanLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

} // namespace kavtest
