// The export step of the walk's jobs on selected records: a selected
// record goes to the DXF writer of the command support, or to the SWF or
// SVG writer of the drawing API, by kind; what a writer does not take
// itself (ellipses, texts, inserts) is drawn by kind, and the drawing
// writes it. A polyline's segments are collected and written once after
// its last segment.
#include "control/view/SelectedJobs.h"

#include "control/commands/cModKelo.h"
#include "control/common/cDrawing2Swf.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cSVG.h"
#include "control/instance/KeloInstance.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_jobs.h"

#include <cctype>
#include <string>

namespace {

WalkExit Onward(const SxdWalk& w) { return w.ItemKind == 2 ? WalkExit::NextRecord : WalkExit::NextSegment; }

bool StartsNoCase(std::string_view text, std::string_view head)
{
    if (text.size() < head.size())
        return false;
    for (size_t i = 0; i < head.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != head[i])
            return false;
    return true;
}

std::string KeyOf(SxdWalk& w)
{
    std::string key;
    JobStep(w, [&] { key = w.in.Handles().oKeys.GetHandleKey(w.RecHandle); });
    return key;
}

int32_t RgbOf(SxdWalk& w)
{
    int32_t rgb = 0;
    JobStep(w, [&] { rgb = w.prop.GetPalColorHdc(w.ItemColor); });
    return rgb;
}

WalkExit Dxf(SxdWalk& w)
{
    cModSxd& s = w.s;
    SxdLinks& links = s.Links();
    const int16_t C = w.ItemColor; // the record's own colour
    if (w.IsShape == 1) {
        JobStep(w, [&] {
            links.ExportShapeToDxf(w.ShapeCount, w.ShapeX, w.ShapeY, w.ShapeZ, w.ShapeFill, w.ItemLayer, w.is_block,
                                   C, w.ItemColor, s.DrawStyle);
        });
    } else if (w.IsXpl == 1) {
        JobStep(w, [&] {
            links.SetDxfLayer(w.ItemLayer);
            links.SetDxfColor(w.ItemColor);
            links.SetDxfStyle(s.DrawStyle);
            links.DxfPolygon(w.XplX, w.XplY, w.XplZ);
        });
        return WalkExit::NextRecord; // one polygon, not drawn
    } else if (w.IsExternal == 1) {
        JobStep(w, [&] {
            prgSxd4::WriteExternalLinesDxf(w.x1, w.y1, w.z1, w.x2, w.y2, w.z2, w.ItemLayer, C, s.DrawStyle,
                                           w.in.klIndex());
        });
    } else if (w.ItemKind == 3) {
        ++w.PolySegCount;
        JobStep(w, [&] {
            w.kelo.PushPolyLineVertices(w.PolySegCount, w.xyz1[1], w.xyz1[2], w.xyz1[3], w.xyz1[4], w.xyz1[5],
                                        w.xyz1[6], w.ItemColor, s.DrawPax, s.DrawStyle);
        });
    } else if (w.is_block == 1) {
        // Inserts, ellipses and texts write their own entities when they
        // are drawn; they take the layer, colour and line type here.
        JobStep(w, [&] {
            links.SetDxfLayer(w.ItemLayer);
            links.SetDxfColor(C);
            links.SetDxfStyle(s.DrawStyle);
        });
    } else {
        JobStep(w, [&] {
            links.NearDXFline(w.xyz1[1], w.xyz1[2], w.xyz1[3], w.xyz1[4], w.xyz1[5], w.xyz1[6], w.ItemLayer, C,
                              s.DrawStyle);
        });
    }
    JobStep(w, [&] { w.DrawByKind(C); });
    return Onward(w);
}

WalkExit Swf(SxdWalk& w, cDrawing2Swf& swf)
{
    const int32_t rgb = RgbOf(w);
    const auto width = static_cast<float>(w.s.DrawPax);
    const auto& p = w.xyz1;
    JobStep(w, [&] {
        if (w.ItemKind == 1) {
            swf.AddPoint(p[1], p[2], rgb, width);
        } else if (w.ItemKind == 2) {
            swf.AddLine(p[1], p[2], p[4], p[5], rgb, width);
        } else if (w.ItemKind == 3) {
            ++w.PolySegCount;
            swf.PushPolyLineVertices(w.PolySegCount, p[1], p[2], p[4], p[5]);
        } else if (w.IsXpl == 1) {
            swf.AddPolyLine(w.XplX, w.XplY, rgb, width);
        } else if (w.IsShape == 1) {
            swf.AddKeloShape(w.ShapeX, w.ShapeY, w.ShapeFill, rgb, width);
        } else if (w.IsExternal == 1) {
            swf.AddExternalLines(w.x1, w.y1, w.x2, w.y2, rgb, width);
        } else if (w.is_block == 1) {
            w.DrawByKind(w.ItemColor);
        }
    });
    return w.IsXpl == 1 ? WalkExit::NextRecord : Onward(w);
}

WalkExit Svg(SxdWalk& w, cSVG& svg)
{
    const int32_t rgb = RgbOf(w);
    const std::string key = KeyOf(w);
    const int16_t width = w.s.DrawPax;
    const auto& p = w.xyz1;
    bool link = false;
    if (w.PropArr.size() > 1 && StartsNoCase(w.PropArr[1], "xlink:href") && LinkTargetAllowed(w.PropArr[1]))
        JobStep(w, [&] {
            svg.BeginLink(w.PropArr[1]);
            link = true;
        });
    JobStep(w, [&] {
        if (w.ItemKind == 1) {
            svg.AddPoint(key, p[1], p[2], rgb, width);
        } else if (w.ItemKind == 2) {
            svg.AddLine(key, p[1], p[2], p[4], p[5], rgb, width);
        } else if (w.ItemKind == 3) {
            ++w.PolySegCount;
            svg.PushPolyLineVertices(w.PolySegCount, p[1], p[2], p[4], p[5]);
        } else if (w.IsXpl == 1) {
            svg.AddPolyLine(key, w.XplX, w.XplY, rgb, width);
        } else if (w.IsShape == 1) {
            svg.AddKeloShape(key, w.ShapeX, w.ShapeY, w.ShapeFill, rgb, width, w.in.klIndex());
        } else if (w.IsExternal == 1) {
            svg.AddExternalLines(key, w.x1, w.y1, w.x2, w.y2, rgb, width);
        } else if (w.is_block == 1) {
            w.DrawByKind(w.ItemColor);
        }
    });
    if (link)
        JobStep(w, [&] { svg.EndLink(); });
    return Onward(w);
}

} // namespace

bool ExportSelected(SxdWalk& w, WalkExit& exit)
{
    if (w.s.DxfOutOn == 1) {
        exit = Dxf(w);
        return true;
    }
    SxdLinks& links = w.s.Links();
    if (w.dim.WriteToSWF) {
        if (cDrawing2Swf* swf = links.oSWF())
            exit = Swf(w, *swf);
        else
            exit = Onward(w); // nothing to write to
        return true;
    }
    if (w.dim.WriteToSVG) {
        if (cSVG* svg = links.oSVG())
            exit = Svg(w, *svg);
        else
            exit = Onward(w);
        return true;
    }
    return false;
}

void ExportRecordEnd(SxdWalk& w)
{
    // Only a polyline whose segments went to a writer in this walk has
    // something collected to write.
    if (w.ItemKind != 3 || w.PolySegCount == 0)
        return;
    cModSxd& s = w.s;
    SxdLinks& links = s.Links();
    if (s.DxfOutOn == 1) {
        JobStep(w, [&] { links.SetDxfPolyLine(w.is_block, s.DrawPax, w.ItemLayer, w.ItemColor, w.ItemColor); });
    } else if (w.dim.WriteToSWF) {
        if (cDrawing2Swf* swf = links.oSWF())
            JobStep(w, [&] { swf->AddKeloPolyline(RgbOf(w), static_cast<float>(s.DrawPax)); });
    } else if (w.dim.WriteToSVG) {
        if (cSVG* svg = links.oSVG())
            JobStep(w, [&] { svg->AddKeloPolyline(KeyOf(w), RgbOf(w), s.DrawPax); });
    }
}

bool LinkTargetAllowed(std::string_view property)
{
    // The SVG writer links to what follows "xlink:href=" with its first and
    // last characters (the quotes) dropped, and to the whole text when it
    // does not begin so: only a target quoted whole is linked to as it is
    // judged here.
    constexpr std::string_view head = "xlink:href=";
    if (property.substr(0, head.size()) != head)
        return false;
    std::string_view t = property.substr(head.size());
    if (t.size() < 3 || (t.front() != '"' && t.front() != '\'') || t.back() != t.front())
        return false;
    const char quote = t.front();
    t = t.substr(1, t.size() - 2);
    if (t.find(quote) != std::string_view::npos)
        return false;
    // A browser takes blanks around a link away before it reads it.
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    if (t.empty())
        return false;
    for (char c : t)
        if (static_cast<unsigned char>(c) < 32)
            return false;
    if (StartsNoCase(t, "http://") || StartsNoCase(t, "https://") || StartsNoCase(t, "mailto:") || t.front() == '#')
        return true;
    // A relative path: no scheme before the first "/", "?" or "#", and no
    // host of its own ("//...").
    if (t.size() >= 2 && (t[0] == '/' || t[0] == '\\') && (t[1] == '/' || t[1] == '\\'))
        return false;
    const size_t end = t.find_first_of("/?#");
    return t.substr(0, end).find(':') == std::string_view::npos;
}
