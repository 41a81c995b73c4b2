#pragma once

#include "settings/textcodec.h"

#include <QString>
#include <optional>

namespace kav::text {

// Reads a whole file; nullopt when it does not exist or cannot be opened.
std::optional<Decoded> readFile(const QString& path);

// Writes the file whole and atomically (QSaveFile): a refused write leaves the previous
// file as it was. Returns false when the folder is missing or the file is refused.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace kav::text
