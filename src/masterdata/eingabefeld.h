#pragma once

#include "oberflaeche/zeilenfeld.h"

class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;

// A one-line entry field whose limits hold for what the user types or pastes only: a
// value put in by the program (a stored text longer than the limit) is shown whole and
// can be shortened, but no input makes a text longer than the limit. Pasted text comes in
// as one line.
class Eingabefeld : public kav::ui::Zeilenfeld {
    Q_OBJECT
public:
    // grenze: most characters the user can bring in; 0 for none.
    // nurZiffern: typed characters other than 0 to 9 are dropped; pasted text is not filtered.
    explicit Eingabefeld(int grenze, bool nurZiffern, QWidget* parent = nullptr);

    int grenze() const { return m_grenze; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void einfuegen(const QString& zeile) override;

private:
    template <typename F>
    void begrenzt(F&& eingabe);

    int m_grenze;
    bool m_nurZiffern;
};
