#pragma once

#include "basis/fehler.h"

#include <QString>

namespace kavtest {

// The message of the kav::Fehler that `f` throws, or "(no error)", so that a test can
// compare the text the user would read.
template <typename F>
QString fehlerOf(F&& f)
{
    try {
        f();
    } catch (const kav::Fehler& e) {
        return e.text();
    }
    return QStringLiteral("(no error)");
}

} // namespace kavtest
