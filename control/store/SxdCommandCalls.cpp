/*
 * Text checks that need no instance: one takes a bracketed label off a text, working backwards
 * from a position, the other judges the characters of a file name. Both report through reference
 * parameters.
 */
#include "control/store/SxdCommandCalls.h"

#include "control/common/LibGen.h"

namespace {

std::string TrimTrailingBlanks(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

void SxdCommandCalls::GiveMeLabel(std::string_view text, int32_t& position, std::string& label)
{
    label.clear();
    // The position may be one past the end of the text. Testing for 1 or less first keeps the
    // index below from going negative.
    if (position <= 1 || static_cast<size_t>(position) - 1 > text.size() ||
        text[static_cast<size_t>(position) - 2] != ']')
        return;
    const size_t close = static_cast<size_t>(position) - 2;
    // A "]" at the very start has nothing before it, and close - 1 would wrap around.
    const size_t open = close == 0 ? std::string_view::npos : text.rfind('[', close - 1);
    if (open == std::string_view::npos)
        return;
    label = TrimTrailingBlanks(text.substr(open + 1, close - open - 1));
    // For "[A][B]" and position 7 the label is "B" and position becomes 4, so a second call gives
    // "A" and position 1.
    position = static_cast<int32_t>(open) + 1;
}

void SxdCommandCalls::CheckFileName(std::string_view name, int16_t& answer)
{
    if (name.empty())
        return;
    // "/" separates our folders, so a path passes; a drive colon only as the
    // second character.
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // "C:/A" passes, while "AB:C" fails at index 2.
        if ((c == ':' && i != 1) || std::string_view("={[]}()*?").find(c) != std::string_view::npos) {
            if (answer == 1)
                LibGen::Beep();
            answer = 0;
            return;
        }
    }
    if (answer == 0)
        answer = 1;
}
