#include "settings/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kav::text {

std::optional<Decoded> readFile(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.readAll());
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFileInfo info(path);
    // A read-only file is refused as Windows refuses it, also for root (who may write
    // anything); QSaveFile alone would simply replace it.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner)))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    return true;
}

} // namespace kav::text
