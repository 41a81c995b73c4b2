#pragma once

#include <QClipboard>
#include <QLineEdit>

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;

namespace kav::ui {

// A one-line entry field. Text the user brings in at once, pasted (Ctrl+V, Shift+Insert,
// the context menu's paste, the middle button's X11 selection), dropped or committed by
// an input method, comes in as one line (kav::text::pastedLine): a line break never
// reaches what is stored, so a list shows what the field held.
class Zeilenfeld : public QLineEdit {
    Q_OBJECT
public:
    explicit Zeilenfeld(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    // Puts a pasted text, already one line, in place of the selection or at the cursor.
    // Runs only while the field is not read-only.
    virtual void einfuegen(const QString& zeile);

private:
    void einfuegenAus(QClipboard::Mode ablage);
};

} // namespace kav::ui
