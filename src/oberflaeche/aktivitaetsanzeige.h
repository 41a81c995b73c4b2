#pragma once

#include <QProgressBar>

namespace kav::ui {

// Runs while a search runs; shown only then.
class Aktivitaetsanzeige : public QProgressBar {
    Q_OBJECT
public:
    explicit Aktivitaetsanzeige(QWidget* parent = nullptr);
    void starten();
    void stoppen();
    bool laeuft() const { return m_laeuft; }

private:
    bool m_laeuft = false;
};

} // namespace kav::ui
