// The common data file that opens every exchange file of the outside tools.
#include "control/cad/cModLb1.h"

#include "control/cad/ExchangeFile.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"

namespace {

// A text of ours as it reads back when a tool leaves its line as it was.
std::string Lb1ComAsRead(const LibMath::Settings& s, const std::string& text)
{
    ExchangeFile::Reader line(ExchangeFile::TextLine(s, text) + "\r\n");
    return line.LineText(s);
}

} // namespace

void cModLb1::setcomdata(int16_t fileNumber)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const LibMath::Settings& s = parts_.Conversion();
    // One line each whatever the names hold: the values after them keep
    // their lines.
    ExchangeFile::TextLineOut(s, fileNumber, dim.sKeloFile);
    ExchangeFile::TextLineOut(s, fileNumber, dim.sDirOpt());
    ExchangeFile::TextLineOut(s, fileNumber, Com.CurrentFolder);
    ExchangeFile::NumberOut(fileNumber, Com.TextRows);
    ExchangeFile::NumberOut(fileNumber, Com.ScreenMode);
    ExchangeFile::NumberOut(fileNumber, int16_t(0));
    // The screen type is a number whatever the variant holds (empty is 0).
    ExchangeFile::NumberOut(fileNumber, Com.ScreenKind.isEmpty() ? rt::Variant(int16_t(0)) : Com.ScreenKind);
    ExchangeFile::NumberOut(fileNumber, Com.CursorValue);
    ExchangeFile::NumberOut(fileNumber, Com.CommandColumn);
    ExchangeFile::NumberOut(fileNumber, dim.KlMouseX);
    ExchangeFile::NumberOut(fileNumber, dim.KlMouseY);
    ExchangeFile::RealOut(fileNumber, dim.MouseType);
}

void cModLb1::getcomdata(ExchangeFile::Reader& in)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const LibMath::Settings& s = parts_.Conversion();
    // The three texts are read by their lines: a comma in a path is part of
    // it. A text that comes back as it was written keeps the letters the
    // code page could not carry.
    std::string text = in.LineText(s);
    if (text != Lb1ComAsRead(s, dim.sKeloFile))
        dim.sKeloFile = text;
    text = in.LineText(s);
    if (text != Lb1ComAsRead(s, dim.sDirOpt()))
        dim.sDirOpt(text);
    text = in.LineText(s);
    if (text != Lb1ComAsRead(s, Com.CurrentFolder))
        Com.CurrentFolder = text;
    Com.TextRows = in.Integer();
    Com.ScreenMode = in.Integer();
    in.Number();
    Com.ScreenKind = rt::Variant(in.Integer());
    Com.CursorValue = in.Integer();
    Com.CommandColumn = in.Integer();
    dim.KlMouseX = in.Integer();
    dim.KlMouseY = in.Integer();
    dim.MouseType = static_cast<float>(in.Number());
}

void cModLb1::KoinoComFile(const std::string& path, int16_t& fileNumber)
{
    fileNumber = 0;
    if (PrgRest::OpenForOutput(path, fileNumber) == 0)
        return;
    setcomdata(fileNumber);
}
