#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace kav {

// The one exception type of the program: it carries the message the user will read.
// The event-handler guard shows it in the application's error box.
class Fehler : public std::exception {
public:
    explicit Fehler(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString& text() const noexcept { return m_text; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

} // namespace kav
