/*
 * Reads a shapefile through shapelib into one flat list of floats and offers that to late-bound
 * callers. Register hands NewReader to the object factory; Invoke on the object made there unpacks
 * the path and offset, calls Read, and writes array, kind and success back into its arguments.
 * Read opens the file, maps its type to a kind and then lays the vertices out either behind one
 * total count or part by part. File and record handles sit in unique_ptrs, so every early return
 * releases them.
 */
#include "platform/shapefile/ShapeReader.h"

#include "platform/com/Com.h"

#include <shapefil.h>

#include <memory>

namespace shapefile {

namespace {

Kind KindOf(int shapeType)
{
    switch (shapeType) {
    case SHPT_POINT:
    case SHPT_POINTZ:
    case SHPT_POINTM:
        return Point_k;
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTZ:
    case SHPT_MULTIPOINTM:
        return MultiPoint_k;
    case SHPT_POLYGON:
    case SHPT_POLYGONZ:
    case SHPT_POLYGONM:
        return Polygon_k;
    case SHPT_ARC:
    case SHPT_ARCZ:
    case SHPT_ARCM:
        return Arc_k;
    default:
        return None_k;
    }
}

struct ShapeHandleCloser {
    void operator()(SHPInfo* h) const { SHPClose(h); }
};
struct ShapeObjectDestroyer {
    void operator()(SHPObject* o) const { SHPDestroyObject(o); }
};

// The factory's object: one method, the reader.
class ReaderObject : public com::Object {
public:
    // Arguments 0 to 2 go in (path, x, y); 3 to 5 are overwritten with the array, the kind and the
    // success flag, also when Read fails.
    com::HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) override
    {
        if (dispId != kReadDispId)
            return {com::kMemberNotFound, "ShapeFile.Reader"};
        if (args.size() != 6)
            return {com::kBadParamCount, "ShapeFile.Reader"};
        std::vector<float> S;
        int16_t kind = None_k;
        const bool ok =
            Read(args[0].toString().toStdString(), args[1].toSingle(), args[2].toSingle(), S, kind);
        std::vector<rt::Variant> items;
        for (float v : S)
            items.emplace_back(v);
        constexpr int32_t Single_vt = 4;
        args[3] = rt::Variant::Array(Single_vt, std::move(items));
        args[4] = rt::Variant(kind);
        args[5] = rt::Variant(ok);
        // The method's own result stays Empty, since the answers travel in args.
        result = rt::Variant();
        return {};
    }
};

com::Object* NewReader() { return new ReaderObject; }

} // namespace

bool Read(const std::string& path, float x, float y, std::vector<float>& S, int16_t& kind)
{
    S.clear();
    kind = None_k;
    std::unique_ptr<SHPInfo, ShapeHandleCloser> file(SHPOpen(path.c_str(), "rb"));
    if (!file)
        return false;
    int count = 0, type = 0;
    SHPGetInfo(file.get(), &count, &type, nullptr, nullptr);
    kind = KindOf(type);
    if (kind == Point_k || kind == MultiPoint_k) {
        // Holds the place of the count, which grows with each vertex because a multipoint record
        // may have several.
        S.push_back(0);
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<SHPObject, ShapeObjectDestroyer> o(SHPReadObject(file.get(), i));
            if (!o)
                return false;
            for (int v = 0; v < o->nVertices; ++v) {
                S.push_back(static_cast<float>(o->padfX[v]) + x);
                S.push_back(static_cast<float>(o->padfY[v]) + y);
                S[0] += 1;
            }
        }
        return true;
    }
    if (kind == Polygon_k || kind == Arc_k) {
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<SHPObject, ShapeObjectDestroyer> o(SHPReadObject(file.get(), i));
            if (!o)
                return false;
            for (int part = 0; part < o->nParts; ++part) {
                const int from = o->panPartStart[part];
                // A part ends where the next begins, the last one at the vertex total: starts 0
                // and 5 with 9 vertices give parts of 5 and 4.
                const int to = part + 1 < o->nParts ? o->panPartStart[part + 1] : o->nVertices;
                // An empty part must be skipped: its count of 0 would read as the end of the list.
                if (to <= from)
                    continue;
                S.push_back(static_cast<float>(to - from));
                for (int v = from; v < to; ++v) {
                    S.push_back(static_cast<float>(o->padfX[v]) + x);
                    S.push_back(static_cast<float>(o->padfY[v]) + y);
                }
            }
        }
        S.push_back(0);
        return true;
    }
    // An unsupported type is still a readable file: true, with S empty and kind None_k.
    return true;
}

void Register() { com::Register(kReaderProgId, kReaderClsid, &NewReader); }

} // namespace shapefile
