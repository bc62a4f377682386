#include "editor/AttributeDialog.h"

namespace ruzadu {

void AttributeDialog::Answer(const QString& tag)
{
    Tag = tag;
    answered_ = true;
    Hide();
}

void AttributeDialog::Ask(const QString& tag)
{
    Tag = tag;
    answered_ = false;
}

void AttributeDialog::AddPanelRows(std::vector<forms::ControlDef>& rows, const char* name, const char* frame, int left,
                                   int top)
{
    for (int i = 0; i < 12; ++i)
        rows.push_back({.kind = forms::Kind::PictureBox, .name = name, .index = i, .container = frame,
                        .rect = {left + (i % 4) * 600, top + (i / 4) * 450, 520, 380}});
}

} // namespace ruzadu
