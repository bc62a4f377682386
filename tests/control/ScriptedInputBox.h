#pragma once
// An input box for the dialog tests: it takes the items by the box's own
// rules (InputBoxItems), records what each call showed and answers from a
// queue: the texts typed into the fields and OK, or Esc when the queue is
// empty or holds no texts.
#include "control/commands/InputBoxItems.h"
#include "control/store/SxdInputBox.h"
#include "control/store/cModSxd1.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ScriptedInputBox : SxdInputBox {
    struct Call {
        rt::OneBased<std::string> items;         // as passed in
        std::vector<InputBoxItems::Row> rows;
        int32_t lTextWidth = 0;                  // as passed in
    };
    std::vector<Call> calls;
    std::deque<std::optional<std::vector<std::string>>> answers;

    void Ok(std::vector<std::string> typed) { answers.emplace_back(std::move(typed)); }
    void Esc() { answers.emplace_back(std::nullopt); }

    void InputSxdBox(rt::OneBased<std::string>& bded, int16_t& ans, int16_t, int32_t& lTextWidth) override
    {
        calls.push_back(Call{bded, InputBoxItems::ParseItems(bded), lTextWidth});
        if (lTextWidth == 0)
            lTextWidth = 100;
        std::optional<std::vector<std::string>> answer;
        if (!answers.empty()) {
            answer = std::move(answers.front());
            answers.pop_front();
        }
        const rt::OneBased<std::string> passedIn = bded;
        InputBoxItems::Finish(bded, ans, calls.back().rows, passedIn, answer.has_value(),
                              answer.value_or(std::vector<std::string>{}));
    }
    // The labels and start values of the last call, row by row.
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        for (const auto& r : calls.back().rows)
            out.push_back(r.label);
        return out;
    }
    std::vector<std::string> Starts() const
    {
        std::vector<std::string> out;
        for (const auto& r : calls.back().rows)
            out.push_back(r.start);
        return out;
    }
};

// Attaches a scripted box to the instance and gives it.
inline ScriptedInputBox& AttachScriptedBox(cModSxd1& sxd1)
{
    auto box = std::make_unique<ScriptedInputBox>();
    ScriptedInputBox& b = *box;
    sxd1.AttachInputBox(std::move(box));
    return b;
}
