/*
 * Records every modal box the program shows and answers it from a queue of scripted answers,
 * falling back to the box's default button. The constructor installs this object as the box
 * presenter and the destructor puts back the previous one, so nested instances must end in reverse
 * order of creation.
 */
#include "testsupport/scriptedboxes.h"

#include <QtTest>

namespace kavtest {

ScriptedBoxes::ScriptedBoxes() : m_vorher(kav::setBoxPresenter(this)) {}

ScriptedBoxes::~ScriptedBoxes()
{
    kav::setBoxPresenter(m_vorher);
}

void ScriptedBoxes::setNextAnswer(kav::Antwort antwort)
{
    m_antworten.append(antwort);
}

const kav::Box& ScriptedBoxes::last() const
{
    static const kav::Box keine;
    if (m_boxes.isEmpty()) {
        // qFail only records the failure, so a reference to an empty box is still returned.
        QTest::qFail("no box was shown", __FILE__, __LINE__);
        return keine;
    }
    return m_boxes.last();
}

kav::Antwort ScriptedBoxes::zeige(const kav::Box& box)
{
    m_boxes.append(box);
    return m_antworten.isEmpty() ? box.standard : m_antworten.takeFirst();
}

} // namespace kavtest
