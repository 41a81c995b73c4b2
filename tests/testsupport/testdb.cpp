#include "testsupport/testdb.h"

#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>

namespace kavtest {
namespace {

QString schemaText()
{
    return QString::fromUtf8(readBytes(sourceDir() + "/db/schema.sql"));
}

QString isqlLauf(const QString& skriptText, QString* fehler)
{
    QTemporaryFile skript(QDir::tempPath() + "/kav-isql-XXXXXX.sql");
    if (!skript.open())
        return {};
    skript.write(skriptText.toUtf8());
    skript.flush();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("isql-fb", {"-q", "-ch", "UTF8", "-i", skript.fileName()});
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAll());
    if (fehler && (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0))
        *fehler = out.isEmpty() ? QStringLiteral("isql-fb failed") : out;
    return out;
}

} // namespace

bool neueDatenbank(const QString& pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    const QString text = QStringLiteral("SET SQL DIALECT 3;\nCREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 8192 "
                                        "DEFAULT CHARACTER SET UTF8;\n%2\nCOMMIT;\n")
                             .arg(pfad, schemaText());
    QString fehler;
    isqlLauf(text, &fehler);
    if (!fehler.isEmpty() || !QFile::exists(pfad)) {
        qWarning("%s", qPrintable(fehler));
        return false;
    }
    return true;
}

QString isqlSkript(const QString& skript)
{
    QString fehler;
    const QString out = isqlLauf(skript, &fehler);
    return fehler.isEmpty() ? out : fehler;
}

QString isql(const QString& pfad, const QString& skript)
{
    return isqlSkript(QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n").arg(pfad) + skript);
}

} // namespace kavtest
