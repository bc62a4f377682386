/*
 * Holds the single shared editor state, created on first use, and the exchange file's path.
 */
#include "docedit/LexorState.h"
#include "platform/win32/Win32.h"

namespace lexor {

EditorState& State()
{
    static EditorState state;
    return state;
}

QString ExchangeFile()
{
    return win32::PathJoin(win32::AppPath(), QStringLiteral("lexor.rtf"));
}

} // namespace lexor
