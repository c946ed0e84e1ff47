// Message boxes and questions on the desktop. A run works on its own thread, so a box it raises is shown
// on the GUI thread while the run thread waits for the answer.
#pragma once

#include <QObject>
#include <functional>

#include "platform/dialogs.h"

namespace tavrik {

class Qt_dialogs final : public QObject, public Dialogs {
    Q_OBJECT

public:
    // Made on the GUI thread; boxes from any other thread are handed to it.
    explicit Qt_dialogs(QObject* lk_p_parent = nullptr) : QObject(lk_p_parent) {}

    int Show(const Message_box& lk_box) override;

    // Tests answer boxes here instead of showing them; the hook runs on the GUI thread, as a box would.
    std::function<int(const Message_box&)> m_answer_hook;

private:
    int Show_here(const Message_box& lk_box);
};

}  // namespace tavrik
