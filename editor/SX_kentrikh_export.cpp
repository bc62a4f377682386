// "Εξαγωγή": the drawing, or its selection, written by the control in the
// format the target's extension names. A format nothing writes, and a
// refusal by the control, are told.
#include "editor/FileKinds.h"
#include "editor/SX_kentrikh.h"
#include "editor/Snapshots.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"

#include <cmath>

namespace ruzadu {

namespace {

// Writes the drawing to a file that the user names. ExportToFile runs the save dialog, lets the
// extension pick one of the Export…File methods and shows a message when nothing was written.
// Those writers work alike: each refuses an empty name, asks for the drawing's extent, makes one
// print call on the control and hands its result back as its own. BMP, JPG and RTF take their size
// from the export picture members, where zero or a negative size gives way to a default.
int32_t ExportSizeOr(int32_t size, int32_t otherwise) { return size > 0 ? size : otherwise; }

} // namespace

bool SX_kentrikh::ExportToFile()
{
    QString name;
    try {
        CommonDialog1->FileName.clear();
        // With CancelError set, a cancelled dialog comes out of ShowSave as an exception, and the
        // catch below turns it into a quiet false with no balloon.
        CommonDialog1->CancelError = true;
        CommonDialog1->DialogTitle = QStringLiteral("Export File...");
        CommonDialog1->Filter = QStringLiteral(
            "ACAD drawing (*.DXF)|*.DXF|ACAD drawing (*.DWG)|*.DWG|Scalable Vector Graphics SVG (*.SVG)|*.SVG|"
            "Windows Metafile (*.WMF)|*.WMF|Portable Document Format (*.PDF)|*.PDF|RTF Word Document (*.RTF)|*.RTF|"
            "Plotter (*.PLT)|*.PLT|Picture (*.BMP)|*.BMP|Picture (*.PIC)|*.PIC|Picture (*.JPG)|*.JPG|"
            "XML (*.XML)|*.XML|All files (*.*)|*.*|");
        CommonDialog1->Flags = 2;
        CommonDialog1->ShowSave();
        name = CommonDialog1->FileName;
    } catch (const std::exception&) {
        return false;
    }
    if (name.isEmpty()) return false;
    using FileKinds::Export;
    bool written = false;
    // The extension of the typed name decides, not the filter row picked in the dialog, which is
    // not read back.
    switch (FileKinds::ExportKind(FileKinds::FParseExt(name))) {
    case Export::Dxf: written = ExportDXFFile(name); break;
    case Export::Dwg: written = ExportDWGFile(name); break;
    case Export::Wmf: written = ExportWMFFile(name); break;
    case Export::Bmp: written = ExportBMPFile(name); break;
    case Export::Svg: written = ExportSVGFile(name); break;
    case Export::Pic: written = ExportPICFile(name); break;
    case Export::Plt: written = ExportPLTFile(name); break;
    case Export::Jpg: written = ExportJPGFile(name); break;
    case Export::Rtf: written = ExportRTFFile(name); break;
    // These kinds return before any writer runs, and with a message of their own, so the general
    // failure message below is not shown as well.
    case Export::Pdf:
    case Export::Xml:
    case Export::None:
        ShowWindowBalloon(QString::fromUtf8("Δεν γράφτηκε αρχείο: η μορφή δεν υποστηρίζεται"));
        return false;
    }
    if (!written) ShowWindowBalloon(QString::fromUtf8("Η εξαγωγή απέτυχε"));
    return written;
}

bool SX_kentrikh::ExportDXFFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    // The extent's lower corner goes along as the last three arguments; the same holds for DWG.
    const KeloCalls::Extent e = KeloCalls::DrawingExtent(*Kelo);
    return KeloCalls::PrintToCad(*Kelo, "PrintToDXF", sFile, KeloCalls::isSelected(*Kelo), e.xMin, e.yMin, e.zMin);
}

bool SX_kentrikh::ExportDWGFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    const KeloCalls::Extent e = KeloCalls::DrawingExtent(*Kelo);
    return KeloCalls::PrintToCad(*Kelo, "PrintToDWG", sFile, KeloCalls::isSelected(*Kelo), e.xMin, e.yMin, e.zMin);
}

bool SX_kentrikh::ExportWMFFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    // The size is measured from the origin, not from xMin and yMin: an extent from 10 to 20 across
    // and 0 to 30 up asks for 1140 by 1710 before the shrink.
    const KeloCalls::Extent e = KeloCalls::DrawingExtent(*Kelo);
    // The size follows the extent's upper-right corner, within the
    // metafile's 16-bit frame; no region.
    const auto [width, height] =
        Snapshots::ShrinkToMetafileFrame(int32_t(std::lround(e.xMax * 57)), int32_t(std::lround(e.yMax * 57)));
    return KeloCalls::PrintToPicture(*Kelo, "PrintToWMF", sFile, width, height, KeloCalls::isSelected(*Kelo));
}

bool SX_kentrikh::ExportBMPFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    KeloCalls::DrawingExtent(*Kelo);
    // Each side falls back by itself: a width of 640 with a height of 0 gives 640 by 300.
    return KeloCalls::PrintToPicture(*Kelo, "PrintToBMP", sFile, ExportSizeOr(ExportPictureWidth, 300),
                                     ExportSizeOr(ExportPictureHeight, 300), KeloCalls::isSelected(*Kelo));
}

bool SX_kentrikh::ExportJPGFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    KeloCalls::DrawingExtent(*Kelo);
    return KeloCalls::PrintToPicture(*Kelo, "PrintToJPG", sFile, ExportSizeOr(ExportPictureWidth, 300),
                                     ExportSizeOr(ExportPictureHeight, 300), KeloCalls::isSelected(*Kelo));
}

bool SX_kentrikh::ExportRTFFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    KeloCalls::DrawingExtent(*Kelo);
    // The factor of ten is applied before the test, so a width of 40 gives 400 and a width of 0
    // gives 3000, ten times the bitmap default.
    return KeloCalls::PrintToPicture(*Kelo, "PrintToRTF", sFile, ExportSizeOr(10 * ExportPictureWidth, 3000),
                                     ExportSizeOr(10 * ExportPictureHeight, 3000), KeloCalls::isSelected(*Kelo));
}

bool SX_kentrikh::ExportSVGFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    KeloCalls::DrawingExtent(*Kelo);
    // The sizes are rounded to whole numbers before they become floats: 21.4 is passed as 21 and
    // 29.7 as 30.
    return KeloCalls::PrintToSVG(*Kelo, sFile, float(std::lround(ExportSvgWidthCm)),
                                 float(std::lround(ExportSvgHeightCm)), KeloCalls::isSelected(*Kelo));
}

bool SX_kentrikh::ExportPLTFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    const KeloCalls::Extent e = KeloCalls::DrawingExtent(*Kelo);
    // This call takes a region instead of a selection flag, and the region is the whole extent, so
    // a selection does not narrow what is asked for. PIC is written the same way.
    return KeloCalls::PrintToRegion(*Kelo, "PrintToPLT", sFile, e.xMin, e.yMin, e.xMax, e.yMax);
}

bool SX_kentrikh::ExportPICFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    const KeloCalls::Extent e = KeloCalls::DrawingExtent(*Kelo);
    return KeloCalls::PrintToRegion(*Kelo, "PrintToPIC", sFile, e.xMin, e.yMin, e.xMax, e.yMax);
}

// Offered by the dialog, written by nothing.
bool SX_kentrikh::ExportPDFFile(const QString&) { return false; }
bool SX_kentrikh::ExportXMLFile(const QString&) { return false; }

} // namespace ruzadu
