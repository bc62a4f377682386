#pragma once
// Escape presses a window's cancel button, as on the runtime's dialogs
// (the forms kit's windows ignore Escape otherwise).
#include <QKeyEvent>
#include <QPushButton>

namespace lexor {

inline bool EscapeCancels(QKeyEvent* e, QPushButton* cancel)
{
    if (e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier || !cancel) return false;
    cancel->click();
    return true;
}

} // namespace lexor
