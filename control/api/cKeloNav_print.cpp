// The printer job of the drawing API layer: the window of the drawing cut
// into a grid of pages as large as the paper's printable area, each page
// drawn through the device-context output, the container told of every
// page; and the completion of an output size from the drawing's aspect.
#include "control/api/cKeloNav.h"

#include "control/common/LibMath.h"
#include "control/common/LibMetafile.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cModEvents.h"
#include "control/common/prgPrint.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_jobs.h"
#include "platform/print/PrinterJob.h"
#include "platform/print/Printers.h"
#include "platform/runtime/Runtime.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {


int32_t PrintRound(double v) { return static_cast<int32_t>(rt::RoundHalfEven(v)); }

// What the printer-name argument asks for.
struct DeviceString {
    enum Mode { None, Image, Count, Range } mode = None;
    int32_t imageWidth = 0, imageHeight = 0;
    std::vector<gdi::HDC> dcs; // page n's DC at n - 1
    int32_t first = 0, last = 0;
};

int32_t NumberField(const QStringList& fields, int index)
{
    if (index > fields.size())
        return 0;
    const double v = rt::Val(fields[index - 1]);
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return 0;
    return PrintRound(v);
}

// A name holding Chr(1) is a device string: a command word, the device
// name and the command's numbers; the device name goes back into the name.
DeviceString ReadDeviceString(std::string& sPrinterName)
{
    DeviceString d;
    const QString text = QString::fromStdString(sPrinterName);
    if (!text.contains(QChar(1)))
        return d;
    QStringList fields = text.split(QChar(1));
    if (fields.size() > 1 && fields.back().isEmpty())
        fields.removeLast(); // a separator at the end adds no field
    const QString word = fields.front();
    if (word == QLatin1String("PRINTIMAGE:"))
        d.mode = DeviceString::Image;
    else if (word == QLatin1String("COUNTPAGES:"))
        d.mode = DeviceString::Count;
    else if (word == QLatin1String("PRINT:"))
        d.mode = DeviceString::Range;
    else
        return d; // the whole text names the printer
    sPrinterName = fields.size() > 1 ? fields[1].toStdString() : std::string();
    if (d.mode == DeviceString::Image) {
        d.imageWidth = NumberField(fields, 3);
        d.imageHeight = NumberField(fields, 4);
        for (int i = 5; i <= fields.size(); ++i)
            d.dcs.push_back(NumberField(fields, i));
    } else if (d.mode == DeviceString::Range) {
        d.first = NumberField(fields, 3);
        d.last = NumberField(fields, 4);
    }
    return d;
}

} // namespace

int16_t cKeloNav::PrintToPrinter(std::string& sPrinterName, int32_t& klPaperSize, float UnitMM, float xKeloMin,
                                 float yKeloMin, float xKeloMax, float yKeloMax, int16_t& fSelected,
                                 int16_t fLandScape, int16_t fExtends, int16_t fPrinterDialogOn)
{
    if (fSelected != 0 && isSelected() == 0)
        return 0;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    const DeviceString dev = ReadDeviceString(sPrinterName);
    const bool drawsOnPrinter = dev.mode == DeviceString::None || dev.mode == DeviceString::Range;

    hPrinterDC_ = 0;
    if (!(UnitMM > 0))
        fExtends = -1;
    // The document carries the library's name.
    const QString docName = QStringLiteral("libkelo");

    bool result = false;
    bool keptKlo = false;
    float keptKlo6[6] = {};
    int32_t hPrinter = 0;
    gdi::HGDIOBJ pen = 0, oldPen = 0;
    gdi::HRGN region = 0;
    int saved = 0;

    // Makes the printer DC and runs the pages; every end goes to the cleanup.
    const auto run = [&]() -> bool {
        float paperW = 0, paperH = 0;
        if (fPrinterDialogOn != 0) {
            Step([&] { hPrinterDC_ = print::PrintDialogJobDC(nullptr); });
        } else {
            if (!LibMetafile::OpenPrinterByName(sPrinterName, hPrinter))
                return false;
            print::PrinterSettings settings;
            print::GetPrinterSettings(hPrinter, settings);
            settings.orientation = fLandScape != 0 ? 2 : 1;
            settings.paperSize = static_cast<int16_t>(klPaperSize);
            // The user paper's X is its width, Y its height.
            if (klPaperSize == 256) {
                settings.paperWidth = static_cast<int16_t>(PrintRound(prop.PrintPaperX_MM() * 10.0));
                settings.paperLength = static_cast<int16_t>(PrintRound(prop.PrintPaperY_MM() * 10.0));
            } else {
                // Every other code is the paper our paper table gives it: the
                // print system knows some codes by other sizes (A0, A1, the
                // C envelopes, B4) or not at all.
                float tableW = 0, tableH = 0;
                std::string description;
                if (prgPrint::GetPaperSizeMM(klPaperSize, tableW, tableH, description) && tableW > 0 && tableH > 0) {
                    settings.paperWidth = static_cast<int16_t>(PrintRound(tableW * 10.0));
                    settings.paperLength = static_cast<int16_t>(PrintRound(tableH * 10.0));
                }
            }
            Step([&] { hPrinterDC_ = print::CreateJobDC(QString::fromStdString(sPrinterName), settings); });
            if (klPaperSize == 256) {
                paperW = prop.PrintPaperX_MM();
                paperH = prop.PrintPaperY_MM();
                if (fLandScape != 0)
                    std::swap(paperW, paperH);
            }
        }
        if (hPrinterDC_ == 0)
            return false;

        // Device measures.
        gdi::SetMapMode(hPrinterDC_, gdi::MM_TEXT);
        dim.PrintingMaxPage = 0;
        dim.PrintingNowPage(0);
        dim.IsPrinting = true;
        const auto cap = [&](int index) { return print::GetJobDeviceCaps(hPrinterDC_, index); };
        const float pxPerMMx = static_cast<float>(cap(gdi::LOGPIXELSX) / 25.4);
        const float pxPerMMy = static_cast<float>(cap(gdi::LOGPIXELSY) / 25.4);
        const int32_t horz = cap(print::HORZSIZE), vert = cap(print::VERTSIZE);
        const int32_t pageW = paperW != 0 && horz != 0
                                  ? PrintRound(double(cap(print::PHYSICALWIDTH)) / horz * paperW)
                                  : cap(print::PHYSICALWIDTH);
        const int32_t pageH = paperH != 0 && vert != 0
                                  ? PrintRound(double(cap(print::PHYSICALHEIGHT)) / vert * paperH)
                                  : cap(print::PHYSICALHEIGHT);
        const int32_t offX = -cap(print::PHYSICALOFFSETX), offY = -cap(print::PHYSICALOFFSETY);
        const int32_t slackX = static_cast<int32_t>(std::floor(pxPerMMx)) + 1;
        const int32_t slackY = static_cast<int32_t>(std::floor(pxPerMMy)) + 1;
        int32_t printW = PrintRound(paperW * pxPerMMx);
        if (printW == 0 || pageW + offX < printW) {
            printW = pageW + offX;
            paperW = static_cast<float>(horz);
        }
        int32_t printH = PrintRound(paperH * pxPerMMy);
        if (printH == 0 || pageH + offY < printH) {
            printH = pageH + offY;
            paperH = static_cast<float>(vert);
        }
        if (paperW == 0 || paperH == 0)
            return false;

        // Window.
        float x0 = xKeloMin, y0 = yKeloMin, x1 = xKeloMax, y1 = yKeloMax;
        LibMath::OrderRectS(x0, y0, x1, y1);
        GetDrawingKeloBounds();
        GetDrawingZoomBounds();
        keptKlo = true;
        keptKlo6[0] = xMinKlo_, keptKlo6[1] = yMinKlo_, keptKlo6[2] = xMaxKlo_, keptKlo6[3] = yMaxKlo_;
        keptKlo6[4] = zMinKlo_, keptKlo6[5] = zMaxKlo_;
        OutputWindow(x0, y0, x1, y1);
        if (x0 == x1 || y0 == y1)
            return false;
        NeedPart(parts_.ModSxd).SetPrintBounds(x0, x1, y0, y1);

        // Scale and margin.
        float w = x1 - x0, h = y1 - y0;
        if (w == 0) w = 1;
        if (h == 0) h = 1;
        if (fExtends != 0)
            UnitMM = prgSxd4::GetFitScale(paperW, paperH, w, h);
        const float m = prop.PrintPaperMarginXY_MM();
        if (m != 0 && UnitMM != 0) {
            const float grow = m / UnitMM;
            x0 -= grow, y0 -= grow, x1 += grow, y1 += grow;
            w = x1 - x0, h = y1 - y0;
            if (w == 0) w = 1;
            if (h == 0) h = 1;
            if (fExtends != 0)
                UnitMM = prgSxd4::GetFitScale(paperW, paperH, w, h);
        }

        // Page grid: at most 1000 pages, refused before any page starts.
        const double cols = rt::RoundHalfEven(LibMath::CeilTol(w * UnitMM / paperW));
        const double rows = rt::RoundHalfEven(LibMath::CeilTol(h * UnitMM / paperH));
        const double pages = cols * rows;
        if (!(pages >= 1) || pages > 1000)
            return false;
        // A page range that holds no page of the grid would print nothing
        // and answer that it printed: refused before the document starts.
        if (dev.first != 0 && dev.last != 0 && std::max<double>(dev.first, 1) > std::min<double>(dev.last, pages))
            return false;
        dim.PrintingMaxPage = static_cast<int32_t>(pages);
        const float pageWorldW = paperW / UnitMM, pageWorldH = paperH / UnitMM;

        // Start.
        if (drawsOnPrinter && print::StartDoc(hPrinterDC_, docName) <= 0)
            return false;
        Step([&] {
            pen = gdi::CreatePen(DrawStyle_, pWidth_, static_cast<gdi::COLORREF>(ForeColor_));
            oldPen = gdi::SelectObject(hPrinterDC_, pen);
        });
        dim.IsPrinting = true;
        int32_t page = 0;
        bool pageResult = false;
        for (int32_t r = static_cast<int32_t>(rows); r >= 1; --r) {
            for (int32_t c = 1; c <= static_cast<int32_t>(cols); ++c) {
                if (!dim.IsPrinting)
                    return false;
                ++page;
                if (dev.mode == DeviceString::Count)
                    sPrinterName = std::to_string(page);
                dim.PrintingNowPage(page);
                if (dev.mode != DeviceString::Count) {
                    int32_t maxPage = dim.PrintingMaxPage;
                    NeedPart(parts_.ModEvents).RaiseEventPrintingPage(page, maxPage);
                }
                if (!dim.IsPrinting)
                    return false;
                if (dev.first != 0 && dev.last != 0 && (page < dev.first || page > dev.last))
                    continue; // counted and announced, not drawn

                float px0 = x0 + (c - 1) * pageWorldW, px1 = px0 + pageWorldW;
                float py0 = y0 + (r - 1) * pageWorldH, py1 = py0 + pageWorldH;
                // The last column and the top row end where the window ends.
                int32_t left = offX - slackX, top = offY - slackY;
                int32_t right = printW + offX + slackX, bottom = printH + offY + slackY;
                bool clipped = false;
                if (px1 > x1) {
                    right = PrintRound(printW - (px1 - x1) * UnitMM * pxPerMMx + offX + slackX);
                    clipped = true;
                }
                if (py1 > y1) {
                    top = PrintRound((py1 - y1) * UnitMM * pxPerMMy + offY - slackY);
                    clipped = true;
                }
                const std::array<gdi::Point, 4> corners{
                    {{left, top}, {left, bottom}, {right, bottom}, {right, top}}};
                region = gdi::CreatePolygonRgn(corners, gdi::WINDING);
                if (clipped) {
                    saved = gdi::SaveDC(hPrinterDC_);
                    gdi::SelectClipRgn(hPrinterDC_, region);
                }

                if (dev.mode == DeviceString::Count) {
                    pageResult = true;
                } else {
                    QCoreApplication::processEvents();
                    int32_t lLeft = 0, lTop = 0;
                    float scale = 1.0f;
                    if (dev.mode == DeviceString::Image) {
                        if (static_cast<size_t>(page) <= dev.dcs.size()) {
                            gdi::HDC target = dev.dcs[static_cast<size_t>(page) - 1];
                            int32_t iw = dev.imageWidth, ih = dev.imageHeight;
                            pageResult = PrintTohDC(target, iw, ih, fSelected, lLeft, lTop, px0, py0, px1, py1,
                                                    scale) != 0;
                        }
                    } else if (dim.IsPrinting) {
                        // A page the printer cannot start (its file cannot be
                        // written) is a page that failed.
                        pageResult = print::StartPage(hPrinterDC_) > 0;
                        gdi::HDC target = hPrinterDC_;
                        int32_t pw = pageW + 2 * offX - 10, ph = pageH + 2 * offY - 10;
                        if (pageResult)
                            pageResult = PrintTohDC(target, pw, ph, fSelected, lLeft, lTop, px0, py0, px1, py1,
                                                    scale) != 0;
                        print::EndPage(hPrinterDC_);
                    }
                }
                gdi::DeleteObject(region);
                region = 0;
                if (saved != 0) {
                    gdi::RestoreDC(hPrinterDC_, -1);
                    saved = 0;
                }
                if (!dim.IsPrinting || !pageResult)
                    return false;
            }
        }
        return true;
    };
    result = run();

    // Cleanup: an aborted run, or one that never drew, leaves no document.
    if (hPrinterDC_ != 0) {
        if (region != 0)
            gdi::DeleteObject(region);
        if (saved != 0)
            gdi::RestoreDC(hPrinterDC_, -1);
        if (pen != 0) {
            gdi::SelectObject(hPrinterDC_, oldPen);
            gdi::DeleteObject(pen);
        }
        if (drawsOnPrinter) {
            // A document that cannot be finished (its file not written) is
            // no print.
            if (dim.IsPrinting) {
                if (print::EndDoc(hPrinterDC_) <= 0)
                    result = false;
            } else {
                print::AbortDoc(hPrinterDC_);
            }
        }
        print::DeleteJobDC(hPrinterDC_);
    }
    hPrinterDC_ = 0;
    if (hPrinter != 0)
        print::ClosePrinter(hPrinter);

    // Final step.
    dim.IsPrinting = false;
    if (keptKlo) {
        xMinKlo_ = keptKlo6[0], yMinKlo_ = keptKlo6[1], xMaxKlo_ = keptKlo6[2], yMaxKlo_ = keptKlo6[3];
        zMinKlo_ = keptKlo6[4], zMaxKlo_ = keptKlo6[5];
        SetDrawingKeloBounds();
    }
    NeedPart(parts_.ModSxd).ErasePrintBounds();
    SetPixelRes(hDC_);
    if (prop.PixelWidth_MM() != 0 || prop.HasNonPrintableLayer()) {
        constexpr int32_t Redraw_c = 31;
        Command(Redraw_c);
    }
    return result ? -1 : 0;
}

void cKeloNav::CheckWidthAndHeight(int32_t& lWidth, int32_t& lHeight)
{
    if ((lWidth == 0) == (lHeight == 0))
        return;
    BoundsDrawing_Calc();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
    NeedPart(parts_.ModSxd).GetBounds(x0, x1, y0, y1, z0, z1);
    float w = x1 - x0, h = y1 - y0;
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    const float r = w / h;
    // A size past the whole numbers a Long holds is none: the missing one
    // stays 0, and the output that asked for it refuses a zero size.
    auto complete = [](double v, int32_t& size) {
        if (std::isfinite(v) && std::fabs(v) <= 2147483647.0)
            size = PrintRound(v);
    };
    if (lWidth != 0) {
        if (r != 0)
            complete(lWidth / r, lHeight);
    } else {
        complete(r * lHeight, lWidth);
    }
}
