#pragma once

#include <QObject>

class QWidget;

// Enter moves on to the next control in tab order, in every window of the program, as the
// shop's users are used to from paper-like forms. Memos, buttons, check boxes, radio
// buttons and the pick-list combos keep Enter for themselves. The key press is delivered
// as usual either way.
class TEingabeFilter : public QObject {
    Q_OBJECT
public:
    explicit TEingabeFilter(QObject* parent = nullptr);

    // True when Enter in `w` moves the focus on.
    static bool bewegtFokus(const QWidget* w);

    // Gives the focus to the control after `w` in its window's tab order; false when there
    // is none.
    static bool naechstesFeld(QWidget* w);

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;
};
