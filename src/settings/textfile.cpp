#include "settings/textfile.h"

#include "settings/appenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace kav::text {

std::optional<QByteArray> readBytes(const QString& path)
{
    // Asked before opening: opening a FIFO blocks until a writer comes.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<Decoded> readFile(const QString& path)
{
    const auto bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return decode(*bytes);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (TAppEnvironment::OhneBasisordner(path))
        return false;
    QFileInfo info(path);
    // QSaveFile would replace a FIFO or a device, or follow a link to one into /dev.
    if (info.exists() && !info.isFile())
        return false;
    // A read-only file is refused as Windows refuses it, also for root (who may write
    // anything); QSaveFile alone would simply replace it.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFile::WriteOwner)))
        return false;
    QSaveFile file(path);
    // Unbuffered, so a full disk shows at the write itself; commit would rename the file
    // into place even after its closing flush failed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Delayed allocation can still refuse the blocks when they go to the disk: only a
    // successful fsync says they are there. commit's own sync ignores errors.
    const bool vollstaendig = file.write(bytes) == bytes.size() && file.flush()
        && file.error() == QFileDevice::NoError && ::fsync(file.handle()) == 0;
    if (!vollstaendig) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kav::text
