// The direct-command mailbox of one control instance. The control's API
// runs the engine's interactive commands without asking the user: before it
// sends a command it puts the command's parameters into a mailbox here; the
// command interpreter, where it would ask, first looks into the mailbox and
// takes the values from it; afterwards the API method empties the mailbox.
//
// Every mailbox has the same shape: Set stores, Has tells whether a request
// waits, Get copies the values out (the mailbox keeps them), Erase empties.
// A few public variables carry values between the API and the engine.
#pragma once

#include "control/common/KeloParts.h"

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

class cDirect {
public:
    explicit cDirect(const KeloParts& parts);

    // --- public variables --------------------------------------------------------
    std::string m_SelText;            // text of the item a text or font change is about
    int32_t SwapHandle1 = 0;          // the two items whose places in the drawing order swap
    int32_t SwapHandle2 = 0;
    int32_t SwapHandleCnt = 0;        // records changed by the swap walk
    float Direct_X = 0, Direct_Y = 0, Direct_Z = 0;   // a point typed in through the API
    bool SetCoordinate = false;       // that point waits for the running command
    float MultiDx = 0, MultiDy = 0;   // spacing of a waiting array copy
    bool MultiOn = false;             // an array copy waits
    int32_t MultiCntX = 0, MultiCntY = 0;
    std::vector<int32_t> MultiSelectStrH;   // handles to copy
    int16_t SaveAsResult = 0;         // the answer of the last Save As (-1 saved)

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }

    // --- save-as: no Has member; an empty file name means "ask" ----------------
    void Get_SaveAsFile(std::string& sDir, std::string& sFile) const;
    void Erase_SaveAsFile();
    void Set_SaveAsFile(const std::string& sDir, const std::string& sFile);

    // --- DXF out and DXF in share the file and the point ------------------------
    void Set_DxfOutData(const std::string& sDxfFile, float x, float y, float z);
    // Empties the file name and the point (of a DXF-in request too); the
    // layer names, properties and skip flags stay.
    void Erase_DxfOutData();
    bool Has_DxfOutData() const;      // a file name is stored
    void Get_DxfOutData(std::string& sDxfFile, float& x, float& y, float& z) const;

    void Set_DxfInData(const std::string& sDxfFile, const std::string& sDxfLay, float x, float y, float z,
                       const std::vector<std::string>& sProperties, bool fNoText, bool fNoBlock, bool fNoDimension);
    bool Has_DxfInData() const;       // the stored file exists
    void Get_DxfInData(std::string& sDxfFile, std::string& sDxfLay, float& x, float& y, float& z,
                       std::vector<std::string>& sProperties, bool& fNoText, bool& fNoBlock,
                       bool& fNoDimension) const;
    // Empties file, layer names, point and properties; the skip flags stay.
    void Erase_DxfInData();

    // --- plot area ---------------------------------------------------------------------
    void Set_AreaData(float xMin, float yMin, float xMax, float yMax);
    void Erase_AreaData();
    bool Has_AreaData() const;
    void Get_AreaData(float& xMin, float& yMin, float& xMax, float& yMax) const;

    // --- change request -----------------------------------------------------------------
    bool Has_DirectChange() const;
    // Copies the stored value out and returns true while a request is
    // marked; otherwise returns false and leaves ChangeW as it was.
    bool Get_DirectChange(rt::Variant& ChangeW) const;
    void Set_DirectChange(const rt::Variant& ChangeW);
    // Clears the mark; the value stays but is no longer given out.
    void Erase_DirectChange();

    // --- drawing or block insertion ------------------------------------------------------
    void Set_KloInData(const std::string& sKloFile, const std::string& sBlockName, float x, float y, float z,
                       float sScale, float sAngle, const std::vector<std::string>& sProperties);
    // A block name, or else an existing drawing file.
    bool Has_KloInData() const;
    void Get_KloInData(std::string& sKloFile, std::string& sBlockName, float& x, float& y, float& z, float& sScale,
                       float& sAngle, std::vector<std::string>& sProperties) const;
    void Erase_KloInData();

private:
    const KeloParts& parts_;

    std::string saveDir_, saveFile_;

    std::string dxfFile_;             // shared by DXF out and DXF in
    float dxfX_ = 0, dxfY_ = 0, dxfZ_ = 0;
    std::string dxfLayers_;
    std::vector<std::string> dxfProperties_;
    bool dxfNoText_ = false, dxfNoBlock_ = false, dxfNoDimension_ = false;

    float areaXMin_ = 0, areaYMin_ = 0, areaXMax_ = 0, areaYMax_ = 0;
    bool areaPresent_ = false;

    rt::Variant change_;
    bool changePresent_ = false;

    std::string kloFile_, kloBlock_;
    float kloX_ = 0, kloY_ = 0, kloZ_ = 0, kloScale_ = 0, kloAngle_ = 0;
    std::vector<std::string> kloProperties_;
};
