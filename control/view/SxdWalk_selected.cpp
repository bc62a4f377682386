// The walk's jobs on selected records: after the pick, clip and select-all
// tests, a segment of a record in the selection goes to the first job that
// is on (redraw of a list of records, Info, text or font change, property
// change, the exports, erase, restore); the passes and the ordinary path
// take what none of them takes. The undo entry of a walk that changes
// records is pushed once, on its first selected record, so that one undo
// step reverses the whole walk. The end of the walk closes the jobs: the
// new text written, the marks of a Divide made one undo entry, a measured
// length shown, the info, change and DXF-output jobs ended.
#include "control/view/SelectedJobs.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <stdexcept>
#include <memory>

namespace {

// The redraw of given items (the whole drawing's outputs) into a writer.
bool HandlesExport(const SxdWalk& w)
{
    return w.dim.RedrawHandles && (w.dim.WriteToSVG || w.dim.WriteToSWF);
}

constexpr int16_t selectedClippos = 0, selectedVisPos = 1, selectedZompos = 2, selectedKindPos = 5;

void JobMark(SxdWalk& w, uint32_t position, int16_t value)
{
    if (position < 1 || position > w.s.sxdarr.size())
        throw rt::Error(9, "walk: position outside the page");
    prgNew1::BytePutMidArrMark(w.drawtrans, std::span<uint8_t>(w.s.sxdarr), static_cast<int16_t>(position), value);
}

// The page buffer may have been moved or cut by the last call.
std::span<uint8_t> JobPage(SxdWalk& w)
{
    if (w.s.sxdarr.size() < static_cast<size_t>(cModSxd::BufferBytes))
        w.s.sxdarr.resize(cModSxd::BufferBytes, 0);
    return std::span<uint8_t>(w.s.sxdarr);
}

bool LayerHidden(const cModSxd& s, int16_t layer)
{
    const auto i = static_cast<size_t>(static_cast<uint16_t>(layer));
    return i < s.LayerOff.size() && s.LayerOff[i] == 1;
}

// A line is done after its one segment; other kinds go on with the next
// segment (the next record for kinds of a single pass).
WalkExit SelectedOnward(const SxdWalk& w) { return w.ItemKind == 2 ? WalkExit::NextRecord : WalkExit::NextSegment; }

class SelectedJobs : public WalkReceiver {
public:
    WalkExit Record(SxdWalk&) override
    {
        RecordHit = 0;
        return WalkExit::GoOn;
    }
    WalkExit Segment(SxdWalk& w) override;
    void RecordEnd(SxdWalk& w) override { ExportRecordEnd(w); }
    void WalkEnd(SxdWalk& w) override;

private:
    WalkExit RedrawList(SxdWalk& w);
    WalkExit Info(SxdWalk& w);
    WalkExit TextChange(SxdWalk& w);
    WalkExit PropertyChange(SxdWalk& w);
    WalkExit Erase(SxdWalk& w);
    WalkExit Restore(SxdWalk& w);
    void WriteNewText(SxdWalk& w);

    int16_t RecordHit = 0;
    // The record a change walk treats lies on a hidden layer (as it was
    // before the change): its row is written, its look left as it is.
    bool hiddenRecord_ = false;
    // The text found by a text or font change, for the record that replaces it.
    bool textFound_ = false;
    int16_t textLayer_ = 0, textColour_ = 0, textWidth_ = 0, textStyle_ = 0, textFont_ = 0, textTransform_ = 0;
    float textX_ = 0, textY_ = 0, textZ_ = 0, textElevation_ = 0, textHeight_ = 0;
    LibMath::Matrix textMatrix_;
    std::vector<std::string> textProps_;
};

WalkExit SelectedJobs::Segment(SxdWalk& w)
{
    cModSxd& s = w.s;
    // The pick, clip and select-all tests take these segments; the handle,
    // repaint and extents jobs draw nothing here, except a redraw of given
    // items into an SVG or SWF output, which writes them.
    if (w.dim.GetClipHandles || s.mselect != 0 || (w.dim.fHandlesJob && !HandlesExport(w)) || w.dim.RePaintOn ||
        s.ExtentsOn != 0)
        return WalkExit::GoOn;
    if (s.SelectStr.empty())
        return WalkExit::GoOn;
    w.SelIndex = 0;
    w.SelectionTest();
    if (w.SelIndex == 0) {
        if (w.SelOnly == 1)
            return WalkExit::NextRecord;
        if (s.InfoOn == 1 && w.firstdr == 1)
            return WalkExit::EndOfWalk; // the report is done
        // The redraw of a list shows only the records it names.
        if (s.RedrawListOn == 1)
            return WalkExit::NextRecord;
        return WalkExit::GoOn;
    }
    if (s.RedrawListOn == 1)
        return RedrawList(w);
    if (s.InfoOn == 1)
        return Info(w);
    if (s.ChangeText[0] == 1 || s.fChangeFont == 1)
        return TextChange(w);
    if (s.ChangeOn != 0)
        return PropertyChange(w);
    WalkExit exit = WalkExit::GoOn;
    if (ExportSelected(w, exit))
        return exit;
    if (s.eraseon == 1)
        return Erase(w);
    if (s.eraseon == 2)
        return Restore(w);
    return WalkExit::GoOn;
}

WalkExit SelectedJobs::RedrawList(SxdWalk& w)
{
    w.s.fDrawText = 1;
    JobStep(w, [&] { w.DrawByKind(w.ItemColor); });
    w.s.fDrawText = 0;
    return WalkExit::NextSegment;
}

WalkExit SelectedJobs::Info(SxdWalk& w)
{
    // Counted once per record: a polyline's later segments are the same
    // record, and the report ends at the next record not selected.
    if (++RecordHit == 1)
        ++w.firstdr;
    if (w.firstdr == 1 && RecordHit == 1) {
        JobStep(w, [&] {
            const bool ellipse = w.is_arc == 1 && w.is_text == 0;
            const bool insert = w.ItemKind == 4;
            w.kelo.KindLineInfo(w.is_line, w.IsPoint, ellipse ? 1 : 0, insert ? 1 : 0, w.is_text, w.IsShape,
                                w.ItemLayer, w.ItemColor, w.s.DrawPax, w.s.DrawStyle, w.ItemKind);
        });
    }
    JobStep(w, [&] { w.DrawByKind(w.ItemColor); });
    return w.ItemKind == 2 ? WalkExit::EndOfWalk : WalkExit::NextSegment;
}

WalkExit SelectedJobs::TextChange(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (w.is_text != 1)
        return WalkExit::EndOfWalk;
    JobStep(w, [&] { w.DrawByKind(s.BakRnd); });
    JobStep(w, [&] { w.s1.PutUndoString(1, s.SelectStr, s.ContRedo); });
    JobStep(w, [&] { JobMark(w, w.RecBase + selectedVisPos, 0); });
    // What the new text record takes over from the old one.
    textFound_ = true;
    textLayer_ = w.ItemLayer;
    textColour_ = w.ItemColor;
    textWidth_ = s.DrawPax;
    textStyle_ = s.DrawStyle;
    textElevation_ = w.zstathm[0];
    textHeight_ = w.zstathm[1];
    textX_ = w.DefPts[0][1];
    textY_ = w.DefPts[0][2];
    textZ_ = w.DefPts[0][3];
    textFont_ = w.FontNo;
    textProps_ = w.PropArr;
    textMatrix_ = LibMath::Matrix(3, 3);
    LibMath::MatIdentity(textMatrix_);
    textTransform_ = 0;
    // The transform part: dimension byte, kind byte, then the nine reals
    // of the matrix row by row.
    if (w.trans_bl.size() >= 2 + 36) {
        const LibMath::Settings& set = w.in.Settings();
        textTransform_ = static_cast<uint8_t>(w.trans_bl[1]);
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t c = 1; c <= 3; ++c)
                textMatrix_(r, c) =
                    LibMath::Bin4ToSingle(set, std::string_view(w.trans_bl).substr(2 + 4 * ((r - 1) * 3 + (c - 1)), 4));
    }
    if (s.fChangeFont == 1) {
        w.FontNo = s.LastFont;
        textFont_ = s.LastFont;
        JobStep(w, [&] { w.DrawByKind(w.ItemColor); });
        JobStep(w, [&] { s.SelText = prgSxd4::TextWithoutFontString(w.TextStr, w.in.klIndex()); });
        w.TextStr.clear();
    }
    s.ChangeText[0] = 2;
    w.drawtrans = 1;
    return WalkExit::EndOfWalk;
}

WalkExit SelectedJobs::PropertyChange(SxdWalk& w)
{
    cModSxd& s = w.s;
    ++RecordHit;
    const int32_t kindAt = w.RecBase + selectedKindPos;
    if (RecordHit == 1) {
        hiddenRecord_ = LayerHidden(s, w.ItemLayer);
        JobStep(w, [&] {
            w.kelo.NearChange(s.ChangeOn, s.ChangeW, w.firstdr, s.noselected, s.aaChange, JobPage(w), kindAt,
                              s.SelectStr, s.redoon, w.drawtrans);
        });
    }
    // A selected record on a hidden layer takes no change (nor a redo of
    // one), but its row is written all the same: the undo reads back a row
    // for every selected record, hidden or not, and a missing one would
    // shift the rows of the records after it.
    if ((s.noselected == 0 || s.redoon == 1) && !hiddenRecord_) {
        // The old look goes before the head changes under it, so that a
        // new width or style leaves nothing of the old one behind.
        JobStep(w, [&] { w.DrawByKind(s.BakRnd); });
        if (RecordHit == 1) {
            int16_t textStyle = s.DrawStyle;
            JobStep(w, [&] {
                w.kelo.ChangeObjectSet(JobPage(w), kindAt, w.ItemLayer, w.ItemColor, s.DrawPax, s.DrawStyle,
                                       s.ChangeOn, s.ChangeW, w.drawtrans, s.ChPstyle, w.ItemKind, textStyle);
            });
        }
        if (w.is_text == 1)
            JobStep(w, [&] { w.s2.KillFastLines(static_cast<int16_t>(w.PageNo), static_cast<int16_t>(w.RecPos)); });
        if (!LayerHidden(s, w.ItemLayer))
            JobStep(w, [&] { w.DrawByKind(w.ItemColor); });
    } else if (w.is_text == 1) {
        JobStep(w, [&] { w.s2.KillFastLines(static_cast<int16_t>(w.PageNo), static_cast<int16_t>(w.RecPos)); });
    }
    return SelectedOnward(w);
}

// The erase of one selected record, its undo entry pushed on the walk's
// first.
void EraseSelectedRecord(SxdWalk& w)
{
    cModSxd& s = w.s;
    ++w.firstdr;
    if (w.firstdr == 1 && s.noselected == 0)
        JobStep(w, [&] { w.s1.PutUndoString(1, s.SelectStr, s.ContRedo); });
    if (w.AllSel == 2) {
        JobStep(w, [&] {
            int16_t add = 1;
            w.kelo.AddDelEraseSel(add, s.SelectAllPoi, w.firstdr, static_cast<int16_t>(w.PageNo), w.RecPos);
        });
    }
    JobStep(w, [&] { JobMark(w, w.RecBase + selectedVisPos, 0); });
}

WalkExit SelectedJobs::Erase(SxdWalk& w)
{
    cModSxd& s = w.s;
    int16_t C = s.BakRnd;
    EraseSelectedRecord(w);
    if (s.BlockOn != 0) {
        // Records taken into a block stay drawn and give the block its extents.
        if (w.AllSel != 0)
            JobStep(w, [&] { JobMark(w, w.RecBase + selectedClippos, 1); });
        C = w.ItemColor;
        int16_t first = 1;
        cModKelo::CaseLineMinMaxXYZ(first, s.dminx1, s.dmaxx1, s.dminy1, s.dmaxy1, s.dminz1, s.dmaxz1, w.xyz1[1],
                                    w.xyz1[2], w.xyz1[3], w.xyz1[4], w.xyz1[5], w.xyz1[6]);
    }
    // A record on a hidden layer (erased by an undo) is not on the screen:
    // painting it in the background would cut what is.
    if (!LayerHidden(s, w.ItemLayer))
        JobStep(w, [&] { w.DrawByKind(C); });
    return SelectedOnward(w);
}

// The restore of one selected record, its undo entry pushed on the walk's
// first: false when the record stays erased.
bool RestoreSelectedRecord(SxdWalk& w)
{
    cModSxd& s = w.s;
    ++w.firstdr;
    if (w.firstdr == 1 && s.noselected == 1) {
        int16_t kind = w.AllSel == 1 ? 18 : 3;
        const size_t plain = s.SelectStr.size();
        const bool block = s.SetBlock == 1;
        if (block) {
            kind = 14;
            s.SelectStr += s.ShowBl;
        }
        JobStep(w, [&] { w.s1.PutUndoString(kind, s.SelectStr, s.ContRedo); });
        if (block) {
            s.SelectStr.resize(plain);
            s.ShowBl.clear();
            s.SetBlock = 0;
        }
    }
    if (w.AllSel == 2) {
        int16_t notListed = 1;
        JobStep(w, [&] {
            int16_t add = 0;
            w.kelo.AddDelEraseSel(add, s.SelectAllPoi, w.firstdr, static_cast<int16_t>(w.PageNo), w.RecPos);
            notListed = add;
        });
        // A record erased earlier by another command stays erased.
        if (notListed != 0)
            return false;
    }
    // Every restored record takes the window byte too, not only a line: a
    // record erased by a walk over the view (the source of an explode, the
    // old record of a text change) lost it, and the erase walk of a later
    // Redo finds only records that carry it.
    JobStep(w, [&] {
        JobMark(w, w.RecBase + selectedVisPos, 1);
        JobMark(w, w.RecBase + selectedZompos, 1);
    });
    w.Visible = 1;
    return true;
}

WalkExit SelectedJobs::Restore(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (!RestoreSelectedRecord(w))
        return WalkExit::NextRecord;
    // The ordinary path of a walk without a transformation: drawn by kind
    // in its own colour, unless its layer is hidden now.
    if (!LayerHidden(s, w.ItemLayer))
        JobStep(w, [&] { w.DrawByKind(w.ItemColor); });
    return SelectedOnward(w);
}

void SelectedJobs::WalkEnd(SxdWalk& w)
{
    cModSxd& s = w.s;
    if (textFound_)
        WriteNewText(w);
    // Measure shows the length summed over the selection.
    JobStep(w, [&] {
        w.kelo.NearMeasureInfoEtc(w.firstdr, s.noselected, s.redoon, s.aaChange, s.MeasureOn, s.MeasureD, s.InfoOn,
                                  s.ChangeOn, s.DxfOutOn);
    });
}

void SelectedJobs::WriteNewText(SxdWalk& w)
{
    // The text that replaces the one found: the entered text, or the old
    // one with the new font, in the old one's pen, continuing the erase's
    // undo entry.
    cModSxd& s = w.s;
    textFound_ = false;
    const std::string text = s.SelText;
    s.SelText.clear();
    s.LastFont = 0;
    if (text.empty())
        return;
    int16_t layer = 0, colour = 0, pax = 0, style = 0, pnt = 0, ptype = 0, drawPax = 0, drawStyle = 0;
    float z1 = 0, z2 = 0;
    s.GetPalette1(layer, colour, pax, style, z1, z2, pnt, ptype, drawPax, drawStyle);
    s.SetPalette1(textLayer_, textColour_, textWidth_, style, textElevation_, textHeight_, pnt, ptype, textWidth_,
                  drawStyle);
    // The properties go along only when the walk read their texts.
    std::vector<std::string> props;
    if (textProps_.size() > 1 &&
        std::none_of(textProps_.begin() + 1, textProps_.end(), [](const std::string& p) { return p.empty(); }))
        props = textProps_;
    JobStep(w, [&] {
        w.s1.NewDrawText(-3, textFont_, text, textX_, textY_, textZ_, 1, 1, textTransform_, textMatrix_, props,
                         textStyle_);
    });
    s.SetPalette1(layer, colour, pax, style, z1, z2, pnt, ptype, drawPax, drawStyle);
}

} // namespace

// An item of data goes to the next record before the jobs (it has no
// segments): its erase and restore are taken here, with the undo entry and
// the walk's count, so that an erase of items of data alone can be undone
// and an undone erase or a redone addition gives them back as it does every
// other record.
void SxdWalk::EraseDataRecord()
{
    EraseSelectedRecord(*this);
}

void SxdWalk::RestoreDataRecord()
{
    RestoreSelectedRecord(*this);
}

void JobStep(SxdWalk& w, const std::function<void()>& f)
{
    try {
        f();
    } catch (const rt::Error&) {
        ++w.errors;
    } catch (const std::out_of_range&) {
        ++w.errors;
    }
}

void ChooseSelectedJobs(SxdWalk& w)
{
    const cModSxd& s = w.s;
    // The handle and repaint jobs take none of them, but for the redraw of
    // given items into an SVG or SWF output.
    if ((w.dim.fHandlesJob && !HandlesExport(w)) || w.dim.RePaintOn)
        return;
    // Measure and Divide take their records in the edit jobs; the measure
    // result is shown at this job's end (Divide closes with the walk).
    if (s.RedrawListOn == 1 || s.InfoOn != 0 || s.ChangeText[0] != 0 || s.fChangeFont != 0 || s.ChangeOn != 0 ||
        s.DxfOutOn != 0 || w.dim.WriteToSWF || w.dim.WriteToSVG || s.eraseon != 0 || s.MeasureOn != 0 ||
        s.DivideOn != 0)
        w.AddJob(std::make_unique<SelectedJobs>());
}
