#include "control/common/VertexFiles.h"

#include "control/common/prgNew1.h"
#include "platform/com/Com.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VertexFiles {
namespace {

constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;
constexpr int kInputPastEnd = 62;

constexpr int32_t kDispSetMBF = 0x60030000;
constexpr int32_t kDispDoVertex = 0x60030001;
constexpr int32_t kDispSetLCID = 0x60030002;

// The vertex library's file, looked for where a program that has not
// loaded it itself finds it: beside the module that holds the control,
// where the build put it, and on the loader's own search path.
bool LoadVertexServer()
{
    constexpr const char* name = "libklvertex.so";
    std::vector<std::string> candidates;
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LoadVertexServer), &info) != 0 && info.dli_fname) {
        const std::filesystem::path beside = std::filesystem::path(info.dli_fname).parent_path() / name;
        candidates.push_back(beside.string());
    }
#ifdef KELO_VERTEX_LIBRARY
    candidates.emplace_back(KELO_VERTEX_LIBRARY);
#endif
    candidates.emplace_back(name);
    for (const std::string& path : candidates)
        if (com::LoadServer(path).Ok())
            return true;
    return false;
}

double ReadNumber(LineReader& r)
{
    const std::string line = r.Text();
    double v = 0;
    if (!prgNew1::TextToNumber(line, v))
        throw rt::Error(kTypeMismatch);
    return v;
}

} // namespace

// ---- Lines -------------------------------------------------------------------

void LineWriter::Number(float v)
{
    if (!std::isfinite(v))
        throw rt::Error(kOverflow);
    bytes_ += prgNew1::VarToText(rt::Variant(v));
    bytes_ += "\r\n";
}

void LineWriter::Whole(int32_t v)
{
    bytes_ += prgNew1::VarToText(rt::Variant(static_cast<long>(v)));
    bytes_ += "\r\n";
}

void LineWriter::Text(std::string_view bytes)
{
    bytes_ += bytes;
    bytes_ += "\r\n";
}

std::string LineReader::Text()
{
    if (AtEnd())
        throw rt::Error(kInputPastEnd);
    // A line ends at CR LF, CR alone or LF alone, as the runtime's text
    // input ends it.
    size_t end = bytes_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos)
        end = bytes_.size();
    size_t next = end == bytes_.size() ? end : end + 1;
    if (next < bytes_.size() && bytes_[end] == '\r' && bytes_[next] == '\n')
        ++next;
    std::string line(bytes_.substr(pos_, end - pos_));
    pos_ = next;
    return line;
}

namespace {

bool VertexTokenBlank(char c) { return c == ' ' || c == '\t'; }
bool VertexTokenSpace(char c) { return VertexTokenBlank(c) || c == '\r' || c == '\n'; }

double VertexTokenNumber(const std::string& token)
{
    double v = 0;
    if (!prgNew1::TextToNumber(token, v))
        throw rt::Error(kTypeMismatch);
    return v;
}

float VertexTokenSingle(double v)
{
    if (std::fabs(v) > std::numeric_limits<float>::max())
        throw rt::Error(kOverflow);
    return static_cast<float>(v);
}

} // namespace

bool LineReader::MoreTokens()
{
    while (pos_ < bytes_.size() && VertexTokenSpace(bytes_[pos_]))
        ++pos_;
    return !AtEnd();
}

std::string LineReader::Token()
{
    if (!MoreTokens())
        throw rt::Error(kInputPastEnd);
    std::string token;
    if (bytes_[pos_] == '"') {
        const size_t close = bytes_.find('"', pos_ + 1);
        const size_t end = close == std::string_view::npos ? bytes_.size() : close;
        token = std::string(bytes_.substr(pos_ + 1, end - pos_ - 1));
        pos_ = close == std::string_view::npos ? end : close + 1;
    } else {
        const size_t start = pos_;
        while (pos_ < bytes_.size() && !VertexTokenSpace(bytes_[pos_]) && bytes_[pos_] != ',')
            ++pos_;
        token = std::string(bytes_.substr(start, pos_ - start));
    }
    // The delimiter goes with it: blanks, then one comma or one line end.
    while (pos_ < bytes_.size() && VertexTokenBlank(bytes_[pos_]))
        ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == ',') {
        ++pos_;
    } else if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
            ++pos_;
    } else if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
        ++pos_;
    }
    return token;
}

float LineReader::SingleToken() { return VertexTokenSingle(VertexTokenNumber(Token())); }

int16_t LineReader::IntegerToken() { return rt::CInt(VertexTokenNumber(Token())); }

float LineReader::Single()
{
    const double v = ReadNumber(*this);
    if (std::fabs(v) > std::numeric_limits<float>::max())
        throw rt::Error(kOverflow);
    return static_cast<float>(v);
}

int16_t LineReader::Integer() { return rt::CInt(ReadNumber(*this)); }

int32_t LineReader::Long() { return rt::CLng(ReadNumber(*this)); }

// ---- Request and answer ----------------------------------------------------------

std::string FormatRequest(const Request& r)
{
    LineWriter w;
    w.Whole(r.command);
    w.Whole(r.recordLength);
    w.Number(r.byteCount);
    w.Text(r.selectionPath);
    w.Text(r.parameterLine);
    return w.Bytes();
}

Request ParseRequest(std::string_view bytes)
{
    LineReader in(bytes);
    Request r;
    r.command = in.Integer();
    r.recordLength = in.Integer();
    r.byteCount = in.Single();
    r.selectionPath = in.Text();
    r.parameterLine = in.Text();
    return r;
}

std::string FormatAnswer(const Answer& a)
{
    LineWriter w;
    w.Number(a.status);
    w.Number(a.kind);
    w.Number(a.value);
    if (a.kind != 4) {
        w.Text(a.line);
        if (a.line == "XYZ") {
            w.Number(a.x);
            w.Number(a.y);
            w.Number(a.z);
        }
    }
    return w.Bytes();
}

bool ParseAnswer(std::string_view bytes, Answer& a)
{
    try {
        LineReader in(bytes);
        Answer r;
        r.status = in.SingleToken();
        r.kind = in.SingleToken();
        r.value = in.SingleToken();
        if (r.kind != 4) {
            r.hasLine = true;
            r.line = in.Text();
            if (r.line == "XYZ") {
                r.x = in.SingleToken();
                r.y = in.SingleToken();
                r.z = in.SingleToken();
            }
        }
        a = r;
        return true;
    } catch (const rt::Error&) {
        return false; // not a whole answer: the caller takes it as none
    }
}

// ---- Hatch parameters ---------------------------------------------------------------

std::string FormatHatch(const HatchParams& h)
{
    LineWriter w;
    w.Number(h.Hdist);
    w.Number(h.Htheta);
    w.Whole(h.Hin);
    w.Whole(h.Hbrd);
    w.Text(h.HMask);
    return w.Bytes();
}

HatchParams ParseHatch(std::string_view bytes)
{
    LineReader in(bytes);
    HatchParams h;
    h.Hdist = in.Single();
    h.Htheta = in.Single();
    h.Hin = in.Integer();
    h.Hbrd = in.Integer();
    h.HMask = in.Text();
    return h;
}

// ---- Dimension parameters -------------------------------------------------------------

std::string FormatDimParams(const DimParams& d)
{
    LineWriter w;
    w.Number(d.DimScale);
    w.Whole(d.DimTextAbove);
    w.Whole(d.DimTextHorizontal);
    w.Number(d.DimArrowSize);
    w.Number(d.DimTickSize);
    w.Number(d.DimOutExtLines);
    w.Number(d.DimInExtLines);
    w.Whole(d.DimTextFont);
    w.Number(d.DimTextScale);
    w.Number(d.DimDecimal);
    w.Number(d.WidthFactor);
    w.Number(d.HeightFactor);
    // The text is one line of the file: a line break of its own would end
    // that line early and shift every later line, so each is a blank here.
    std::string text = d.DimDefText;
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    w.Text(text);
    w.Number(d.DimFactor);
    w.Whole(d.DimArrowType);
    w.Number(d.DirectionX);
    w.Number(d.DirectionY);
    w.Number(d.Offset);
    w.Whole(d.DimTextVerticalToLine);
    if (d.hasUnitLines) {
        w.Whole(d.DimUnitFormat);
        // The denominator is a whole number (a Long): written whole, so that
        // a large one keeps its digits rather than a Single's exponent form.
        const float tick = d.DimFractionalTick;
        if (tick == std::floor(tick) && std::fabs(tick) < 2147483520.0f)
            w.Whole(static_cast<int32_t>(tick));
        else
            w.Number(tick);
        w.Whole(d.DimAngularUnitFormat);
    }
    return w.Bytes();
}

DimParams ParseDimParams(std::string_view bytes)
{
    LineReader in(bytes);
    DimParams d;
    d.DimScale = in.Single();
    d.DimTextAbove = in.Integer();
    d.DimTextHorizontal = in.Integer();
    d.DimArrowSize = in.Single();
    d.DimTickSize = in.Single();
    d.DimOutExtLines = in.Single();
    d.DimInExtLines = in.Single();
    d.DimTextFont = in.Integer();
    d.DimTextScale = in.Single();
    d.DimDecimal = in.Single();
    d.WidthFactor = in.Single();
    d.HeightFactor = in.Single();
    d.DimDefText = in.Text();
    prgNew1::RTrimInPlace(d.DimDefText);
    d.DimFactor = in.Single();
    d.DimArrowType = in.Integer();
    d.DirectionX = in.Single();
    d.DirectionY = in.Single();
    d.Offset = in.Single();
    d.DimTextVerticalToLine = in.Integer();
    d.hasUnitLines = !in.AtEnd();
    if (d.hasUnitLines) {
        d.DimUnitFormat = in.Long();
        d.DimFractionalTick = in.Single();
        d.DimAngularUnitFormat = in.Long();
    }
    return d;
}

// ---- Results of kinds 3 and 5 -------------------------------------------------------------

void AppendSegment(LineWriter& w, const Segment& s)
{
    w.Number(s.x1);
    w.Number(s.y1);
    w.Number(s.z1);
    w.Number(s.x2);
    w.Number(s.y2);
    w.Number(s.z2);
}

bool ParseSegments(std::string_view bytes, std::vector<Segment>& out)
{
    LineReader in(bytes);
    try {
        while (in.MoreTokens()) {
            Segment s;
            s.x1 = in.SingleToken();
            s.y1 = in.SingleToken();
            s.z1 = in.SingleToken();
            s.x2 = in.SingleToken();
            s.y2 = in.SingleToken();
            s.z2 = in.SingleToken();
            out.push_back(s);
        }
    } catch (const rt::Error&) {
        return false; // a broken tail: what was read before it stays
    }
    return true;
}

void AppendLineRecord(LineWriter& w, float x1, float y1, float z1, float x2, float y2, float z2)
{
    w.Number(1);
    AppendSegment(w, {x1, y1, z1, x2, y2, z2});
}

void AppendArcRecord(LineWriter& w, const std::array<float, 12>& v)
{
    w.Number(2);
    for (float f : v)
        w.Number(f);
}

void AppendTextRecord(LineWriter& w, int16_t style, std::string_view text, float x, float y, float z, float scaleX,
                      float scaleY, int16_t transformFlag, const std::array<float, 9>& matrix)
{
    w.Number(3);
    w.Text(text);
    w.Whole(style);
    w.Number(x);
    w.Number(y);
    w.Number(z);
    w.Number(scaleX);
    w.Number(scaleY);
    w.Whole(transformFlag);
    for (float f : matrix)
        w.Number(f);
}

bool ParseTypedRecords(std::string_view bytes, std::vector<TypedRecord>& out)
{
    LineReader in(bytes);
    try {
        while (in.MoreTokens()) {
            double type = 0;
            if (!prgNew1::TextToNumber(in.Token(), type))
                continue; // not a type token of ours: skipped like any other value
            TypedRecord r;
            if (type == 1 || type == 2) {
                r.type = static_cast<int>(type);
                for (int i = 0; i < (type == 1 ? 6 : 12); ++i)
                    r.values.push_back(in.SingleToken());
            } else if (type == 3) {
                r.type = 3;
                r.text = in.Text();
                r.style = in.IntegerToken();
                r.x = in.SingleToken();
                r.y = in.SingleToken();
                r.z = in.SingleToken();
                r.scaleX = in.SingleToken();
                r.scaleY = in.SingleToken();
                r.transformFlag = in.IntegerToken();
                for (float& m : r.matrix)
                    m = in.SingleToken();
            } else {
                continue;
            }
            out.push_back(std::move(r));
        }
    } catch (const rt::Error&) {
        return false; // a broken tail: what was read before it stays
    }
    return true;
}

// ---- Files ----------------------------------------------------------------------------------

namespace {

// The bytes of the open file fd, closed after. The size the file has when
// it is opened is read without one more read to find its end: each system
// call counts in an exchange of a few hundred bytes. A file whose size says
// nothing (0) is read to its end.
bool ReadOpenFile(int fd, const struct stat& st, std::string& bytes)
{
    const size_t known = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    std::string data(known ? known : 65536, '\0');
    size_t done = 0;
    bool ok = true;
    for (;;) {
        if (done == data.size()) {
            if (known)
                break;                        // the size it had, read whole
            data.resize(2 * data.size());
        }
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok)
        return false;
    data.resize(done);                        // a file cut short meanwhile, or of unknown size
    bytes = std::move(data);
    return true;
}

} // namespace

bool LoadFile(const std::string& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        st.st_size = 0;
    return ReadOpenFile(fd, st, bytes);
}

Load LoadRegularFile(const std::string& path, std::string& bytes)
{
    // Not blocking: opening a pipe for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? Load::ReadError : Load::NotRegular;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Load::NotRegular;
    }
    return ReadOpenFile(fd, st, bytes) ? Load::Done : Load::ReadError;
}

bool SaveFile(const std::string& path, std::string_view bytes)
{
    // Written over the old bytes and then cut to length, not emptied first:
    // a file emptied and written again is flushed to the disk at its close.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = ok && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    return ::close(fd) == 0 && ok;
}

// ---- The control's side ----------------------------------------------------------------------

bool WriteRequest(const std::string& workDir, int16_t command, std::string& parameterLine, std::string_view selection,
                  int16_t recordLength)
{
    const std::string controlPath = workDir + kControlFile, selectionPath = workDir + kSelectionFile;
    // Both files are rewritten in place; a selection left from an earlier
    // request goes when this one has none.
    if (selection.empty()) {
        std::error_code ec;
        std::filesystem::remove(selectionPath, ec);
    }
    if (parameterLine.empty() && command >= 515 && command != 516)
        parameterLine = workDir + kOutputFile;
    Request r;
    r.command = command;
    r.recordLength = recordLength;
    r.byteCount = static_cast<float>(selection.size());
    r.selectionPath = selectionPath;
    r.parameterLine = parameterLine;
    if (!SaveFile(controlPath, FormatRequest(r)))
        return false;
    return selection.empty() || SaveFile(selectionPath, selection);
}

bool CallVertex(bool mbfOn, int32_t lcid, const std::string& controlPath)
{
    std::unique_ptr<com::Object> vertex;
    com::HResult made = com::Create("klVertex.cVertex", vertex);
    if (made.number == com::kClassNotRegistered && LoadVertexServer())
        made = com::Create("klVertex.cVertex", vertex);
    if (!made.Ok())
        return false;
    rt::Variant none;
    // The first two calls only set the library's number format and locale;
    // a failure of either leaves the defaults, and the command still runs.
    std::vector<rt::Variant> mbf{rt::Variant(mbfOn)};
    (void)vertex->Invoke(kDispSetMBF, mbf, none);
    std::vector<rt::Variant> locale{rt::Variant(static_cast<long>(lcid))};
    (void)vertex->Invoke(kDispSetLCID, locale, none);
    std::vector<rt::Variant> file{rt::Variant(QByteArray::fromStdString(controlPath))};
    rt::Variant answered;
    if (!vertex->Invoke(kDispDoVertex, file, answered).Ok())
        return false;
    // True is -1: an answer of the number -1 is True as well.
    switch (answered.type()) {
    case rt::Variant::Type::Boolean:
        return answered.toBool();
    case rt::Variant::Type::Integer:
    case rt::Variant::Type::Single:
    case rt::Variant::Type::Double:
        return answered.toDouble() == -1;
    default:
        return false;
    }
}

bool ReadAnswer(const std::string& controlPath, Answer& a)
{
    std::string bytes;
    if (!LoadFile(controlPath, bytes))
        return false;
    const bool ok = ParseAnswer(bytes, a);
    std::error_code ec;
    std::filesystem::remove(controlPath, ec);
    return ok;
}

} // namespace VertexFiles
