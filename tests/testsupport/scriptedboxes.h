#pragma once

#include "oberflaeche/boxpresenter.h"

#include <QList>

namespace kavtest {

// Answers the program's modal boxes in a test: while it lives, every box is recorded
// instead of shown and answered with the next queued answer, or with its default button
// (as Enter would) when none is queued.
class ScriptedBoxes : public kav::BoxPresenter {
public:
    ScriptedBoxes();
    ~ScriptedBoxes() override;
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    void setNextAnswer(kav::Antwort antwort);
    const QList<kav::Box>& boxes() const { return m_boxes; }
    const kav::Box& last() const;
    void clear() { m_boxes.clear(); }

    kav::Antwort zeige(const kav::Box& box) override;

private:
    kav::BoxPresenter* m_vorher = nullptr;
    QList<kav::Antwort> m_antworten;
    QList<kav::Box> m_boxes;
};

} // namespace kavtest
