// The control's public members that the shell's routines call (printing,
// the clipboard, point selection, the selected handles, the shapes'
// redraw, dropped files and pictures). The public members live in a higher
// layer: it installs its object on each control (cKelo::PublicCalls);
// until it does, and for each member until that member is built there,
// the stand-ins below answer (Shell_StandIns.cpp): failure or nothing, or,
// for the selected handles and the shapes' redraw, the drawing API's own.
#pragma once

#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <string>

class cKelo;

class KeloPublicCalls {
public:
    virtual ~KeloPublicCalls() = default;
    virtual bool SelectPoints(const std::string& sSelectId, int32_t lPointsToSelect, bool fBoxOn,
                              bool fNoSnapAndOrtho) = 0;
    // The selected handles (z-sorting off).
    virtual rt::OneBased<int32_t> SelectedHandles() = 0;
    virtual bool PrintToPrinter(const std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xMin,
                                float yMin, float xMax, float yMax, bool fSelected, bool fLandScape, bool fExtends,
                                bool fPrinterDialogOn) = 0;
    // PrintToPrinter of the box through the print dialog, paper 0, at the
    // settings' print unit and extents setting.
    virtual bool PrintBox(float x1, float y1, float x2, float y2, bool fSelected) = 0;
    virtual bool CopyToClipboard(int32_t lWidth, int32_t lHeight, bool fSelected, float xMin, float yMin, float xMax,
                                 float yMax, float sScale) = 0;
    // The first new handle, 0 when nothing was pasted.
    virtual int32_t PasteFromClipboard(float xBase, float yBase, float dX, float dY, int32_t zOrder, int16_t iLayer,
                                       int32_t nMapMode) = 0;
    // RedrawItems of every shape (item type 7) in its own colour.
    virtual void RedrawShapes() = 0;
    // The import a dropped file's kind selects, at the drop point.
    virtual void ImportDropped(const std::string& kind, const std::string& file, float x, float y,
                               rt::OneBased<int32_t>& Handles) = 0;
    virtual int32_t Add_Picture(const rt::OneBased<std::string>& files, float x1, float y1, float x2, float y2) = 0;
    virtual bool GetPictureSize(const std::string& file, float& w, float& h) = 0;
};

// The stand-ins' answers, on one control; a higher layer derives from it and
// replaces a member when that member is built.
class KeloPublicStandIns : public KeloPublicCalls {
public:
    explicit KeloPublicStandIns(cKelo& control) : k_(control) {}
    bool SelectPoints(const std::string& sSelectId, int32_t lPointsToSelect, bool fBoxOn,
                      bool fNoSnapAndOrtho) override;
    rt::OneBased<int32_t> SelectedHandles() override;
    bool PrintToPrinter(const std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xMin, float yMin,
                        float xMax, float yMax, bool fSelected, bool fLandScape, bool fExtends,
                        bool fPrinterDialogOn) override;
    bool PrintBox(float x1, float y1, float x2, float y2, bool fSelected) override;
    bool CopyToClipboard(int32_t lWidth, int32_t lHeight, bool fSelected, float xMin, float yMin, float xMax,
                         float yMax, float sScale) override;
    int32_t PasteFromClipboard(float xBase, float yBase, float dX, float dY, int32_t zOrder, int16_t iLayer,
                               int32_t nMapMode) override;
    void RedrawShapes() override;
    void ImportDropped(const std::string& kind, const std::string& file, float x, float y,
                       rt::OneBased<int32_t>& Handles) override;
    int32_t Add_Picture(const rt::OneBased<std::string>& files, float x1, float y1, float x2, float y2) override;
    bool GetPictureSize(const std::string& file, float& w, float& h) override;

protected:
    cKelo& Control() { return k_; }

private:
    cKelo& k_;
};
