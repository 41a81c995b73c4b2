#include "shell/plattform.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace kav::shell {

namespace {

bool xDisplayAntwortet()
{
    // DISPLAY as the toolkit would use it; an unset one fails at once.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool verbunden = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return verbunden;
}

} // namespace

void plattformWaehlen()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    if (xDisplayAntwortet())
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}

} // namespace kav::shell
