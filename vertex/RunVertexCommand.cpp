// The worker behind cVertex::DoVertex: reads the request of the control
// file, loads the selection, runs the handler of the command number, writes
// its output and rewrites the control file with the answer.
#include "vertex/modVertex.h"

#include "control/common/LibMath.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace klVertex {
namespace {

namespace fs = std::filesystem;

// The folder a path lies in, with links and dot segments resolved.
fs::path FolderOf(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec)
        return {};
    p = fs::weakly_canonical(p.parent_path(), ec);
    return ec ? fs::path() : p;
}

// Commands whose parameter line names a file that the library reads or writes.
bool ParameterIsFile(int16_t command)
{
    return command == 511 || command == 514 || command == 515 || (command >= 517 && command <= 521);
}

// The numeric value at the start of a text, as Val reads it: 0 when none.
float ValueOf(std::string_view text)
{
    size_t p = text.find_first_not_of(' ');
    if (p == std::string_view::npos)
        return 0;
    text.remove_prefix(p);
    size_t end = 0;
    while (end < text.size() && std::string_view("0123456789.eE+-").find(text[end]) != std::string_view::npos)
        ++end;
    for (; end > 0; --end) {
        double v = 0;
        if (prgNew1::TextToNumber(text.substr(0, end), v))
            return Sng(v);
    }
    return 0;
}

void RemoveFile(const std::string& path)
{
    std::error_code ec;
    fs::remove(path, ec); // a file that is not there is no error
}

// The selection write-back of the commands that return one segment string.
void WriteBack(const std::string& selectionPath, const std::string& sel, float& value, float& kind)
{
    value = static_cast<float>(sel.size());
    if (!VertexFiles::SaveFile(selectionPath, sel))
        throw rt::Error(75);
    kind = 2;
}

} // namespace

int RunVertexCommand(const std::string& controlPath)
{
    std::string requestBytes;
    switch (VertexFiles::LoadRegularFile(controlPath, requestBytes)) {
    case VertexFiles::Load::NotRegular: return 0;
    case VertexFiles::Load::ReadError: throw rt::Error(75);
    case VertexFiles::Load::Done: break;
    }
    VertexFiles::Request rq = VertexFiles::ParseRequest(requestBytes);

    // Checked at entry: the files named must lie beside the control file,
    // and the byte count must be whole and within the selection file.
    // A file named with the control file's very folder lies beside it;
    // only another spelling needs both folders resolved (links, dot
    // segments), which takes a system call for each part of them.
    std::error_code controlError;
    const fs::path controlFolder = fs::absolute(fs::path(controlPath), controlError).parent_path();
    if (controlError)
        return 0;
    fs::path folder;
    auto beside = [&](const std::string& path) {
        std::error_code ec;
        if (fs::absolute(fs::path(path), ec).parent_path() == controlFolder && !ec)
            return true;
        if (folder.empty())
            folder = FolderOf(controlPath);
        return !folder.empty() && FolderOf(path) == folder;
    };
    if (!beside(rq.selectionPath))
        return 0;
    if (ParameterIsFile(rq.command) && !beside(rq.parameterLine))
        return 0;
    if (!(rq.byteCount >= 1) || std::trunc(rq.byteCount) != rq.byteCount)
        return 0;
    std::string selectionFile;
    switch (VertexFiles::LoadRegularFile(rq.selectionPath, selectionFile)) {
    case VertexFiles::Load::NotRegular: return 0;
    case VertexFiles::Load::ReadError: throw rt::Error(75);
    case VertexFiles::Load::Done: break;
    }
    if (static_cast<double>(rq.byteCount) > static_cast<double>(selectionFile.size()))
        return 0;
    std::string sel = selectionFile.substr(0, static_cast<size_t>(rq.byteCount));

    float status = 0, kind = 0, value = rq.byteCount;
    float ax = 0, ay = 0, az = 0;
    std::string& line = rq.parameterLine;
    int16_t rl = rq.recordLength;
    OutFile out;

    switch (rq.command) {
    case 501:
    case 502: {
        const int16_t side = static_cast<int16_t>(LibMath::AscCP(line));
        const float distance = ValueOf(line.empty() ? std::string_view() : std::string_view(line).substr(1));
        VertexOffsetCopy(distance, side, sel, rl, status);
        if (status == 1)
            WriteBack(rq.selectionPath, sel, value, kind);
        break;
    }
    case 503:
        VertexBorder(sel, rl, status);
        if (status == 1)
            WriteBack(rq.selectionPath, sel, value, kind);
        break;
    case 504:
    case 512: {
        line.clear();
        value = 0;
        kind = 0;
        float area = 0;
        VertexCentroidArea(sel, rl, ax, ay, area, status);
        if (rq.command == 512) {
            kind = 4;
            value = area;
        } else if (status == 1) {
            line = "XYZ";
            az = 0;
        }
        break;
    }
    case 505:
        VertexRadiate(sel, rl, status);
        if (status == 1)
            WriteBack(rq.selectionPath, sel, value, kind);
        break;
    case 506:
    case 507:
        VertexCubicSpline(sel, rl, rq.command == 506 ? 1.0f : 2.0f, status);
        if (status == 1)
            WriteBack(rq.selectionPath, sel, value, kind);
        break;
    case 508:
    case 509:
    case 510:
        if (rq.command == 508)
            VertexOBSpline(sel, rl, status);
        else if (rq.command == 509)
            VertexBezier(sel, rl, status);
        else
            VertexCBSpline(sel, rl, status);
        if (status == 1)
            WriteBack(rq.selectionPath, sel, value, kind);
        break;
    case 511: {
        std::string bytes;
        if (!VertexFiles::LoadFile(line, bytes))
            throw rt::Error(53); // file not found
        const VertexFiles::HatchParams h = VertexFiles::ParseHatch(bytes);
        // The parameter file becomes the output, rewritten in place; it goes
        // when there is no output.
        try {
            VertexHatch(out, line, sel, rl, h.Hdist, h.Htheta, h.Hin, h.Hbrd, h.HMask, status);
        } catch (...) {
            RemoveFile(line);
            throw;
        }
        if (status == 1) {
            out.Close();
            kind = 3;
        } else {
            RemoveFile(line);
        }
        RemoveFile(rq.selectionPath);
        break;
    }
    case 513:
        line.clear();
        kind = 4;
        VertexMeasure(sel, rl, value, status);
        break;
    case 514: {
        std::string bytes;
        if (!VertexFiles::LoadFile(line, bytes))
            throw rt::Error(53);
        const VertexFiles::DimParams d = VertexFiles::ParseDimParams(bytes);
        DimSettings& s = State().dim;
        const DimSettings before = s;
        s = d; // the style part of the file
        if (!d.hasUnitLines) { // a file without them keeps the unit settings
            s.DimUnitFormat = before.DimUnitFormat;
            s.DimFractionalTick = before.DimFractionalTick;
            s.DimAngularUnitFormat = before.DimAngularUnitFormat;
        }
        kind = 5;
        out.Open(line); // the parameter file becomes the output, rewritten in place
        try {
            VertexDimension(out, sel, rl, d.Offset, d.DirectionX, d.DirectionY, status);
        } catch (...) {
            RemoveFile(line);
            throw;
        }
        out.Close();
        break;
    }
    case 515:
        kind = 5;
        out.Open(line);
        VertexRoof(out, sel, rl, status);
        out.Close();
        break;
    case 516:
        VertexOrder(sel);
        status = 1;
        WriteBack(rq.selectionPath, sel, value, kind);
        break;
    case 517: {
        VertexBreak(sel);
        kind = 5;
        status = 1;
        out.Open(line);
        rl = 24;
        float p = 1;
        for (size_t i = 0; i < sel.size() / 24; ++i) {
            float v[6];
            ReadSixReals(sel, p, v[0], v[1], v[2], v[3], v[4], v[5]);
            WriteLineRecord(out, v[0], v[1], v[2], v[3], v[4], v[5]);
        }
        out.Close();
        break;
    }
    case 518:
    case 519:
        kind = 5;
        out.Open(line);
        VertexNumbering(out, sel, rl, rq.command == 518 ? 1 : 0, status);
        out.Close();
        break;
    case 520:
        kind = 5;
        out.Open(line);
        TriangleArea3V(out, sel, rl, status);
        out.Close();
        break;
    case 521: {
        kind = 5;
        out.Open(line);
        float p = 1, Px, Py, Ax, Ay, Bx, By, b = 0, a = 0;
        ReadSixReals(sel, p, Px, Py, Ax, Ay, Bx, By);
        LibMath::ReadBinSingle(S(), b, sel, p);
        LibMath::ReadBinSingle(S(), a, sel, p);
        VertexTriangle(out, Px, Py, Ax, Ay, Bx, By, b, a, status);
        out.Close();
        break;
    }
    default:
        break; // not a vertex command: answered with status 0
    }

    VertexFiles::Answer answer;
    answer.status = status;
    answer.kind = kind;
    answer.value = value;
    answer.line = line;
    answer.x = ax;
    answer.y = ay;
    answer.z = az;
    if (!VertexFiles::SaveFile(controlPath, VertexFiles::FormatAnswer(answer)))
        throw rt::Error(75);
    return -1;
}

} // namespace klVertex
