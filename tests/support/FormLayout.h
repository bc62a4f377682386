#pragma once
// What the form-layout test checks of a form built from its control table:
// each caption, label, button, check box, option, frame caption and fixed
// grid header fits its control in the control's own font, a grid of a few
// rows shows them all, and no two visible controls of one container
// overlap. Shared by the test programs of the programs' forms.
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/TabControl.h"

#include <QFontMetrics>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QStringList>
#include <vector>

namespace testsupport::formlayout {


// The text a caption shows: "&x" is an underlined x, "&&" one "&".
inline QString Shown(const QString& caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// Whether the text fits a box of that size: on one line, or within the
// box's height where the control wraps its text at word boundaries.
inline bool Fits(const QFontMetrics& fm, const QString& text, int width, int height, bool wraps)
{
    if (text.isEmpty()) return true;
    if (!wraps) return fm.horizontalAdvance(text) <= width && fm.height() <= std::max(height, fm.ascent());
    const QRect r = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    return r.width() <= width && r.height() <= height;
}

inline QString NameOf(const QWidget* w) { return w->objectName(); }

// The tab control's own parts (its tab bar, its scroll buttons, the stack
// of its pages), which Qt names; what lies on the pages is measured.
inline bool IsPartOfATabControl(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (!qobject_cast<const forms::TabControl*>(p->parentWidget())) continue;
        // Only the pages' contents are controls of the table.
        return p == w || !qobject_cast<const QStackedWidget*>(p);
    }
    return false;
}

// The controls of the form's tables: named widgets of the form's own window.
inline std::vector<QWidget*> ControlsOf(forms::Form& form)
{
    std::vector<QWidget*> out;
    for (QWidget* w : form.findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && w->window() == &form && !qobject_cast<forms::Line*>(w)
            && w->objectName() != QLatin1String("MenuBar") && !IsPartOfATabControl(w))
            out.push_back(w);
    return out;
}

// The caption's box of a frame (its own coordinates); empty without one.
inline QRect CaptionBox(forms::Frame* f)
{
    if (f->title().isEmpty()) return QRect();
    QStyleOptionGroupBox opt;
    opt.initFrom(f);
    opt.text = f->title();
    opt.textAlignment = f->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.lineWidth = 1;
    return f->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, f);
}

// The widest values a form's boxes take, where a box holds a number: each
// must show whole in the box.
// A check box set into a frame's caption, which leaves blanks for it: it
// lies on the frame's top edge, over those blanks.
inline bool SetIntoCaption(const QWidget* control, const QWidget* other)
{
    const auto* frame = qobject_cast<const forms::Frame*>(other);
    if (!frame || !frame->title().startsWith(QLatin1String("   ")) || !qobject_cast<const QAbstractButton*>(control))
        return false;
    const QFontMetrics fm(frame->font());
    const QRect blanks(frame->x(), frame->y() - fm.height(), fm.horizontalAdvance(QStringLiteral("   ")) + fm.height(),
                       2 * fm.height());
    return blanks.contains(control->geometry().center());
}

// Every text of the form that does not fit its control, and every pair of
// visible controls of one container that overlap, one line each.
inline QStringList Faults(forms::Form& form)
{
    QStringList faults;
    const std::vector<QWidget*> controls = ControlsOf(form);
    for (QWidget* w : controls) {
        const QFontMetrics fm(w->font());
        QStyle* style = w->style();
        auto clipped = [&](const QString& text, int room) {
            faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(NameOf(w), text)
                          .arg(fm.horizontalAdvance(text)).arg(room);
        };
        if (auto* l = qobject_cast<forms::Label*>(w)) {
            const QString text = Shown(l->Caption());
            const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            if (!l->AutoSize() && !Fits(fm, text, room.width(), room.height(), l->wordWrap()))
                clipped(text, room.width());
        } else if (auto* b = qobject_cast<forms::CommandButton*>(w)) {
            const QString text = Shown(b->text());
            // The button's frame and the room the style keeps around a text;
            // a caption too long for one line wraps within the button.
            int room = b->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b) - 4;
            if (!b->icon().isNull()) room -= b->iconSize().width() + 4;
            if (!Fits(fm, text, room, b->height(), true)) clipped(text, room);
        } else if (qobject_cast<forms::CheckBox*>(w) || qobject_cast<forms::OptionButton*>(w)) {
            auto* a = static_cast<QAbstractButton*>(w);
            const bool check = qobject_cast<forms::CheckBox*>(w) != nullptr;
            const int indicator =
                style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, a)
                + style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                     nullptr, a);
            const QString text = Shown(a->text());
            if (!Fits(fm, text, a->width() - indicator, a->height(), false)) clipped(text, a->width() - indicator);
        } else if (auto* f = qobject_cast<forms::Frame*>(w)) {
            const QRect caption = CaptionBox(f);
            if (!caption.isEmpty() && (caption.left() < 0 || caption.right() >= f->width()))
                clipped(Shown(f->title()), f->width());
            // A control inside the frame must not lie under its caption.
            for (QWidget* c : controls)
                if (c->parentWidget() == f && c->isVisibleTo(f) && c->geometry().intersects(caption))
                    faults << QStringLiteral("%1: caption \"%2\" over %3").arg(NameOf(f), f->title(), NameOf(c));
        } else if (auto* g = qobject_cast<forms::FlexGrid*>(w)) {
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
            QFont bold = g->font();
            bold.setBold(true);
            const QFontMetrics heavy(bold);
            for (int r = 0; r < std::min(g->FixedRows(), g->Rows()); ++r)
                for (int c = 0; c < g->Cols(); ++c) {
                    const int width = g->columnWidth(c);
                    if (g->isColumnHidden(c) || width <= 0) continue;
                    const QString text = g->TextMatrix(r, c);
                    const QFontMetrics& m = g->CellFontBold(r, c) ? heavy : fm;
                    const int room = width - 2 * margin;
                    if (!Fits(m, text, room, g->rowHeight(r), g->wordWrap()))
                        faults << QStringLiteral("%1: header %2 \"%3\" needs %4 px, has %5")
                                      .arg(NameOf(g)).arg(c).arg(text).arg(m.horizontalAdvance(text)).arg(room);
                }
            // A grid of a few rows shows them all.
            if (g->Rows() <= 4) {
                int height = 0;
                for (int r = 0; r < g->Rows(); ++r) height += g->rowHeight(r);
                if (height > g->viewport()->height())
                    faults << QStringLiteral("%1: %2 rows need %3 px, has %4")
                                  .arg(NameOf(g)).arg(g->Rows()).arg(height).arg(g->viewport()->height());
            }
        }
    }
    // Two visible controls of one container that share a pixel.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->parentWidget() != b->parentWidget()) continue;
            if (!a->isVisibleTo(a->parentWidget()) || !b->isVisibleTo(b->parentWidget())) continue;
            if (a->geometry().intersects(b->geometry()) && !SetIntoCaption(a, b) && !SetIntoCaption(b, a))
                faults << QStringLiteral("%1 overlaps %2").arg(NameOf(a), NameOf(b));
        }
    return faults;
}

} // namespace testsupport::formlayout
