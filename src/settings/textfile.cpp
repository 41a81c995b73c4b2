#include "settings/textfile.h"

#include "settings/appenvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kav::text {
namespace {

// Delayed allocation can still refuse the blocks when they go to the disk: only a
// successful fsync says they are there (commit's own sync ignores errors). A file
// system that cannot sync at all says EINVAL; there the write itself has to do.
bool aufDerPlatte(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

} // namespace

std::optional<QByteArray> readBytes(const QString& path)
{
    // Opened without blocking (a FIFO would wait for a writer) and checked as opened,
    // so nothing can be swapped in between check and read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kGroessteDatei || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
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
    if (info.exists() && (!info.isFile() || info.size() > kGroessteDatei))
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
    const bool vollstaendig = file.write(bytes) == bytes.size() && file.flush()
        && file.error() == QFileDevice::NoError && aufDerPlatte(file.handle());
    if (!vollstaendig) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kav::text
