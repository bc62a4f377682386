/*
 * Holds the parameters of pending commands as plain members, one group per command, which its
 * methods copy in and out whole. What counts as a waiting request differs by group: DXF out goes
 * by a stored file name, DXF in and insertion ask the file system at the moment of the question,
 * plot area and change request keep a flag of their own. DXF in is built on the DXF out methods
 * and overwrites their file and point, so the two cannot wait independently.
 */
#include "control/common/cDirect.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"

// Keeps a reference, not a copy, so the parts must outlive this object.
cDirect::cDirect(const KeloParts& parts) : parts_(parts) {}

// Read through the reference on each call, so a later change of the index in the parts shows here.
int32_t cDirect::klIndex()
{ return parts_.klIndex; }

// --- save-as ---------------------------------------------------------------------------

void cDirect::Get_SaveAsFile(std::string& sDir, std::string& sFile) const
{
    sDir = saveDir_;
    sFile = saveFile_;
}

void cDirect::Erase_SaveAsFile()
{
    saveDir_.clear();
    saveFile_.clear();
}

void cDirect::Set_SaveAsFile(const std::string& sDir, const std::string& sFile)
{
    saveDir_ = sDir;
    saveFile_ = sFile;
}

// --- DXF out and in ------------------------------------------------------------------------

void cDirect::Set_DxfOutData(const std::string& sDxfFile, float x, float y, float z)
{
    dxfFile_ = sDxfFile;
    dxfX_ = x;
    dxfY_ = y;
    dxfZ_ = z;
}

void cDirect::Erase_DxfOutData()
{
    dxfFile_.clear();
    dxfX_ = dxfY_ = dxfZ_ = 0;
}

// Also true after Set_DxfInData with a file name, as both requests store it in the same member.
bool cDirect::Has_DxfOutData() const { return !dxfFile_.empty(); }

void cDirect::Get_DxfOutData(std::string& sDxfFile, float& x, float& y, float& z) const
{
    sDxfFile = dxfFile_;
    x = dxfX_;
    y = dxfY_;
    z = dxfZ_;
}

void cDirect::Set_DxfInData(const std::string& sDxfFile, const std::string& sDxfLay, float x, float y, float z,
                            const std::vector<std::string>& sProperties, bool fNoText, bool fNoBlock,
                            bool fNoDimension)
{
    // Replaces a waiting DXF-out request too: its file and point are overwritten here.
    Set_DxfOutData(sDxfFile, x, y, z);
    dxfLayers_ = sDxfLay;
    dxfProperties_ = sProperties;
    dxfNoText_ = fNoText;
    dxfNoBlock_ = fNoBlock;
    dxfNoDimension_ = fNoDimension;
}

// A request for a file that is not there counts as none: the interpreter
// then asks with its dialog.
bool cDirect::Has_DxfInData() const { return LibFileIO::FileExists(dxfFile_); }

void cDirect::Get_DxfInData(std::string& sDxfFile, std::string& sDxfLay, float& x, float& y, float& z,
                            std::vector<std::string>& sProperties, bool& fNoText, bool& fNoBlock,
                            bool& fNoDimension) const
{
    Get_DxfOutData(sDxfFile, x, y, z);
    sDxfLay = dxfLayers_;
    sProperties = dxfProperties_;
    fNoText = dxfNoText_;
    fNoBlock = dxfNoBlock_;
    fNoDimension = dxfNoDimension_;
}

void cDirect::Erase_DxfInData()
{
    // Clears the shared file and point, so a DXF-out request stored since then is lost as well.
    Erase_DxfOutData();
    dxfLayers_.clear();
    dxfProperties_.clear();
}

// --- plot area -----------------------------------------------------------------------------

void cDirect::Set_AreaData(float xMin, float yMin, float xMax, float yMax)
{
    areaXMin_ = xMin;
    areaYMin_ = yMin;
    areaXMax_ = xMax;
    areaYMax_ = yMax;
    // The flag is needed because no coordinate can mean "none": an area of four zeros is stored
    // like any other. The corners are taken as given, without sorting.
    areaPresent_ = true;
}

void cDirect::Erase_AreaData()
{
    areaXMin_ = areaYMin_ = areaXMax_ = areaYMax_ = 0;
    areaPresent_ = false;
}

bool cDirect::Has_AreaData() const { return areaPresent_; }

void cDirect::Get_AreaData(float& xMin, float& yMin, float& xMax, float& yMax) const
{
    xMin = areaXMin_;
    yMin = areaYMin_;
    xMax = areaXMax_;
    yMax = areaYMax_;
}

// --- change request ------------------------------------------------------------------------

bool cDirect::Has_DirectChange() const { return changePresent_; }

bool cDirect::Get_DirectChange(rt::Variant& ChangeW) const
{
    // Leaving before the copy keeps a value whose mark was cleared from reaching the caller.
    if (!changePresent_) return false;
    ChangeW = change_;
    return true;
}

void cDirect::Set_DirectChange(const rt::Variant& ChangeW)
{
    change_ = ChangeW;
    changePresent_ = true;
}

void cDirect::Erase_DirectChange() { changePresent_ = false; }

// --- insertion -------------------------------------------------------------------------------

void cDirect::Set_KloInData(const std::string& sKloFile, const std::string& sBlockName, float x, float y, float z,
                            float sScale, float sAngle, const std::vector<std::string>& sProperties)
{
    kloFile_ = sKloFile;
    kloBlock_ = sBlockName;
    kloX_ = x;
    kloY_ = y;
    kloZ_ = z;
    kloScale_ = sScale;
    kloAngle_ = sAngle;
    kloProperties_ = sProperties;
}

bool cDirect::Has_KloInData() const
{
    // The block name is tested first, so with one stored the disk is not asked and the drawing
    // file need not exist.
    return !kloBlock_.empty() || LibFileIO::FileExists(kloFile_);
}

void cDirect::Get_KloInData(std::string& sKloFile, std::string& sBlockName, float& x, float& y, float& z,
                            float& sScale, float& sAngle, std::vector<std::string>& sProperties) const
{
    sKloFile = kloFile_;
    sBlockName = kloBlock_;
    x = kloX_;
    y = kloY_;
    z = kloZ_;
    sScale = kloScale_;
    sAngle = kloAngle_;
    sProperties = kloProperties_;
}

void cDirect::Erase_KloInData()
{
    kloFile_.clear();
    kloBlock_.clear();
    // The scale goes to 0 as well, not to 1, so values read after an erase describe no usable
    // insertion.
    kloX_ = kloY_ = kloZ_ = kloScale_ = kloAngle_ = 0;
    kloProperties_.clear();
}
