#pragma once

#include "settings/textcodec.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kav::text {

// Settings and list files are small: a larger one (a stray log, a damaged disk) would
// only fill the memory, so it counts as unreadable and is not replaced either.
constexpr qint64 kGroessteDatei = 64 * 1024 * 1024;

// The bytes of a regular file; nullopt when it is missing, cannot be opened, is larger
// than kGroessteDatei or is no regular file at all: a FIFO would block the reader and a
// device such as /dev/zero never ends, so they count as unreadable.
std::optional<QByteArray> readBytes(const QString& path);

// Reads and decodes a whole file; nullopt as readBytes.
std::optional<Decoded> readFile(const QString& path);

// Writes the file whole and atomically (QSaveFile): the old file is replaced only once
// every byte has reached the disk, so a refused or incomplete write (a full disk, say)
// leaves it byte for byte as it was. Returns false when the folder is missing, the file
// is refused, is no regular file or is one that readBytes refuses for its size, or the
// path lies where no base folder could be found.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace kav::text
