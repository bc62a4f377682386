// The dispatch entries of the handle, selection, key and item
// transformation members. Arrays travel as the runtime's arrays of bounds
// 0..n (element 0 unused); a value that is no array counts as empty.
#include "control/common/LibMath.h"
#include "control/public/KeloPublic.h"
#include "control/shell/cKelo.h"
#include "platform/com/Dispatch.h"

namespace {

// These are the COM variant type codes for the element type of a runtime array. HandlesArray
// passes them to Variant::Array, so the array a caller gets back has typed elements: Longs for
// handles, Singles for coordinates, Strings for keys.
constexpr int32_t Long_vt = 3, Single_vt = 4, String_vt = 8, Variant_vt = 12;

// Copies a caller's array into a list of Longs, element 0 included, so index i here is index i at
// the caller. The result has at least one element: an empty array or a plain value comes out as
// the single element 0, which is an array of bounds 0..0, or no handles.
cKelo::LongArr HandlesLongs(const rt::Variant& v)
{
    cKelo::LongArr a;
    // 8192 is the array bit of a COM variant type, added to the element type: an array of Longs
    // reports 8192 + 3 = 8195, a plain Long only 3. A value without the bit skips the loop and
    // falls through to the padding below.
    if (v.VarType() >= 8192)
        for (const rt::Variant& item : v.arrayItems())
            a.push_back(item.toLong());
    if (a.empty())
        a.assign(1, 0);
    return a;
}

// Unlike HandlesLongs, this leaves the list empty when there is nothing to read; the padding for
// Singles is done on the way out, in HandlesArray.
cKelo::SingleArr HandlesSingles(const rt::Variant& v)
{
    cKelo::SingleArr a;
    if (v.VarType() >= 8192)
        for (const rt::Variant& item : v.arrayItems())
            a.push_back(item.toSingle());
    return a;
}

// Each element is converted to a string whatever its own type. Without elements the result is one
// empty text standing for the unused element 0.
std::vector<std::string> HandlesTexts(const rt::Variant& v)
{
    std::vector<std::string> a;
    if (v.VarType() >= 8192)
        for (const rt::Variant& item : v.arrayItems())
            a.push_back(item.toString().toStdString());
    if (a.empty())
        a.assign(1, std::string());
    return a;
}

// The elements are taken over as variants with no conversion, so each keeps its own type; property
// values of different kinds can share one array.
cKelo::VariantArr HandlesVariants(const rt::Variant& v)
{
    cKelo::VariantArr a;
    if (v.VarType() >= 8192)
        a = v.arrayItems();
    if (a.empty())
        a.assign(1, rt::Variant());
    return a;
}

// Adds no element 0 of its own: the list must still carry it. Lists that start in HandlesLongs do,
// unless the call they went through emptied them.
rt::Variant HandlesArray(const cKelo::LongArr& a)
{
    return rt::Variant::Array(Long_vt, std::vector<rt::Variant>(a.begin(), a.end()));
}

// An empty list becomes one element 0.0, so the caller gets bounds 0..0 rather than an array
// without elements. GetSelectedPoints needs this, since its lists start out empty.
rt::Variant HandlesArray(const cKelo::SingleArr& a)
{
    std::vector<rt::Variant> items;
    for (float v : a)
        items.emplace_back(v);
    if (items.empty())
        items.emplace_back(0.0f);
    return rt::Variant::Array(Single_vt, std::move(items));
}

rt::Variant HandlesArray(const std::vector<std::string>& a)
{
    std::vector<rt::Variant> items;
    for (const std::string& s : a)
        items.emplace_back(QString::fromStdString(s));
    return rt::Variant::Array(String_vt, std::move(items));
}

// Reads an optional flag. Missing is tested first, so an argument left out is not converted, and
// the caller of this function decides what its absence means.
bool HandlesFlag(com::Args& a, size_t i, bool byDefault) { return a.Missing(i) ? byDefault : a[i].toBool(); }

} // namespace

namespace KeloPublic {

// Fills the table with one entry per member. The handlers hold a reference to k, so k must outlive
// the table. The two numbers after the kind are the fewest and the most arguments: with 1 and 3,
// index 0 is read directly while 1 and 2 must be tested with Missing first.
void InstallHandleMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    using LongArr = cKelo::LongArr;

    t.Put({"LastHandle", 0x6803023A, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.LastHandle(); }});
    // The usual round trip for an array argument: copy it into a local list, let the call work on
    // that list, then store it in the same argument. The write back happens whatever the result,
    // so a call that leaves the list alone returns the caller's own handles.
    t.Put({"GetAllHandlesArr", 0x600302F2, K::Method, 1, 3, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               r = k.GetAllHandlesArr(h, a.Missing(1) ? 0 : a[1].toLong(), HandlesFlag(a, 2, false));
               a[0] = HandlesArray(h);
           }});
    t.Put({"MaxItems", 0x600302F3, K::Method, 0, 0, [&k](Args&, rt::Variant& r) { r = k.MaxItems(); }});
    t.Put({"GetSelectedHandlesArr", 0x600302F4, K::Method, 1, 2, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               r = k.GetSelectedHandlesArr(h, HandlesFlag(a, 1, false));
               a[0] = HandlesArray(h);
           }});
    using Props = bool (cKelo::*)(LongArr&, LongArr&, cKelo::VariantArr&, cKelo::VariantArr&);
    // Builds the entry for both property members, which share one signature. The handler copies f,
    // because it runs long after this lambda's parameters are gone.
    const auto props = [&](const char* name, int32_t id, Props f) {
        t.Put({name, id, K::Method, 4, 4, [&k, f](Args& a, rt::Variant& r) {
                   LongArr h = HandlesLongs(a[0]), types = HandlesLongs(a[1]);
                   cKelo::VariantArr p = HandlesVariants(a[2]), d = HandlesVariants(a[3]);
                   const bool ok = (k.*f)(h, types, p, d);
                   r = ok;
                   // The four arrays go back together or not at all. After a refused call the
                   // caller still has its own handles, types, properties and values, even if the
                   // call had already changed the local copies.
                   if (ok) {
                       a[0] = HandlesArray(h);
                       a[1] = HandlesArray(types);
                       a[2] = rt::Variant::Array(Variant_vt, p);
                       a[3] = rt::Variant::Array(Variant_vt, d);
                   }
               }});
    };
    props("GetProperties", 0x600302F5, &cKelo::GetProperties);
    props("SetProperties", 0x600302F6, &cKelo::SetProperties);
    t.Put({"SetSelectFilter", 0x600302F7, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.SetSelectFilter(a[0].toLong()); }});
    t.Put({"SetSelectRegionBoundingBox", 0x600302F8, K::Method, 4, 4, [&k](Args& a, rt::Variant& r) {
               r = k.SetSelectRegionBoundingBox(a[0].toSingle(), a[1].toSingle(), a[2].toSingle(), a[3].toSingle());
           }});
    using Box = bool (cKelo::*)(float&, float&, float&, float&);
    // Entries for members that report a box through four float references. The locals start from
    // the caller's values, so an edge the call doesn't set comes back with the value it came in
    // with, though now as a Single. The result isn't consulted before the write back.
    const auto box = [&](const char* name, int32_t id, Box f) {
        t.Put({name, id, K::Method, 4, 4, [&k, f](Args& a, rt::Variant& r) {
                   float v[4] = {a[0].toSingle(), a[1].toSingle(), a[2].toSingle(), a[3].toSingle()};
                   r = (k.*f)(v[0], v[1], v[2], v[3]);
                   for (size_t i = 0; i < 4; ++i)
                       a[i] = rt::Variant(v[i]);
               }});
    };
    box("GetSelectRegionBorders", 0x600302F9, &cKelo::GetSelectRegionBorders);
    box("GetBoundsSelectBox", 0x6003030D, &cKelo::GetBoundsSelectBox);
    t.Put({"IsSelectedItem", 0x600302FA, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.IsSelectedItem(a[0].toLong()); }});
    t.Put({"SelectItems", 0x600302FB, K::Method, 1, 2, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               r = k.SelectItems(h, a.Missing(1) ? 0 : a[1].toLong());
               a[0] = HandlesArray(h);
           }});
    t.Put({"isSelected", 0x60030309, K::Method, 0, 0, [&k](Args&, rt::Variant& r) { r = k.isSelected(); }});
    // A negative count leaves the caller's array untouched. Zero is a valid answer and does
    // replace it, so a caller may look at its array after 0 but finds its old contents after -1.
    t.Put({"GetHandlesUnderSelectCursor", 0x6003030B, K::Method, 1, 2, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               const int32_t n = k.GetHandlesUnderSelectCursor(h, HandlesFlag(a, 1, false));
               r = n;
               if (n >= 0)
                   a[0] = HandlesArray(h);
           }});
    // The four coordinates sit at 1 to 4, between the handle array and the optional flag at 5. The
    // write back follows the same rule as under the cursor: only for a count of 0 or more.
    t.Put({"GetHandlesUnderArea", 0x6003030C, K::Method, 5, 6, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               const int32_t n = k.GetHandlesUnderArea(h, a[1].toSingle(), a[2].toSingle(), a[3].toSingle(),
                                                       a[4].toSingle(), HandlesFlag(a, 5, false));
               r = n;
               if (n >= 0)
                   a[0] = HandlesArray(h);
           }});
    // The incoming arrays are not read; the lists start empty. Here the write back needs a count
    // above 0, so with no selected points the caller's three arrays stay as they were instead of
    // being cleared.
    t.Put({"GetSelectedPoints", 0x60030319, K::Method, 3, 3, [&k](Args& a, rt::Variant& r) {
               cKelo::SingleArr x, y, z;
               const int32_t n = k.GetSelectedPoints(x, y, z);
               r = n;
               if (n > 0) {
                   a[0] = HandlesArray(x);
                   a[1] = HandlesArray(y);
                   a[2] = HandlesArray(z);
               }
           }});
    // The two optional flags have opposite defaults: left out, the one at 5 is false and the one
    // at 6 is true. The coordinate lists are read only and nothing is written back.
    t.Put({"SelectPoints", 0x6003031A, K::Method, 5, 7, [&k](Args& a, rt::Variant& r) {
               cKelo::SingleArr x = HandlesSingles(a[2]), y = HandlesSingles(a[3]), z = HandlesSingles(a[4]);
               r = k.SelectPoints(a[0].toString().toStdString(), a[1].toLong(), x, y, z, HandlesFlag(a, 5, false),
                                  HandlesFlag(a, 6, true));
           }});
    t.Put({"GetHandlesByKey", 0x60030323, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[1]);
               r = k.GetHandlesByKey(a[0].toString().toStdString(), h);
               a[1] = HandlesArray(h);
           }});
    t.Put({"GetHandleKey", 0x60030324, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               r = rt::Variant(QString::fromStdString(k.GetHandleKey(a[0].toLong())));
           }});
    t.Put({"SetHandleKey", 0x60030325, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               r = k.SetHandleKey(a[0].toLong(), a[1].toString().toStdString());
           }});
    // The keys are only read, and the handles found go back in the second argument.
    t.Put({"GetHandlesArrByKeyArr", 0x60030326, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[1]);
               r = k.GetHandlesArrByKeyArr(HandlesTexts(a[0]), h);
               a[1] = HandlesArray(h);
           }});
    t.Put({"GetKeyArrByHandlesArr", 0x60030327, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               // The caller's keys as they came, for a call that writes none.
               std::vector<std::string> keys = HandlesTexts(a[1]);
               r = k.GetKeyArrByHandlesArr(h, keys);
               a[1] = HandlesArray(keys);
           }});
    t.Put({"FindHandlesArrByKey", 0x60030328, K::Method, 2, 4, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[1]);
               r = k.FindHandlesArrByKey(a[0].toString().toStdString(), h, HandlesFlag(a, 2, false),
                                         HandlesFlag(a, 3, false));
               a[1] = HandlesArray(h);
           }});
    t.Put({"MaxSelectedItems", 0x6003040A, K::Method, 0, 0,
           [&k](Args&, rt::Variant& r) { r = k.MaxSelectedItems(); }});

    // Item transformation and deletion.
    t.Put({"MoveItems", 0x600302FD, K::Method, 3, 3, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               r = k.MoveItems(h, a[1].toSingle(), a[2].toSingle());
           }});
    // The eight numbers follow the handle array, hence i + 1: v[0] comes from argument 1 and v[7]
    // from argument 8, the last of the nine.
    t.Put({"StretchItems", 0x600302FE, K::Method, 9, 9, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               float v[8];
               for (size_t i = 0; i < 8; ++i)
                   v[i] = a[i + 1].toSingle();
               r = k.StretchItems(h, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
           }});
    t.Put({"RotateItems", 0x600302FF, K::Method, 4, 5, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               const bool ok = k.RotateItems(h, a[1].toSingle(), a[2].toSingle(), a[3].toSingle(),
                                             HandlesFlag(a, 4, false));
               r = ok;
               a[0] = HandlesArray(h);
           }});
    t.Put({"MirrorItems", 0x60030300, K::Method, 5, 6, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               r = k.MirrorItems(h, a[1].toSingle(), a[2].toSingle(), a[3].toSingle(), a[4].toSingle(),
                                 HandlesFlag(a, 5, false));
               a[0] = HandlesArray(h);
           }});
    t.Put({"TransformItems", 0x60030301, K::Method, 2, 3, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               // The matrix as rows 0..3 of Singles 0..3; row and column 0
               // unused. Anything else is no matrix (an empty one, which the
               // action refuses), not zeros that would collapse the items.
               LibMath::Matrix m(3, 3);
               // Needs four entries a row and four rows, because indexes 1 to 3 are read and 0 is
               // skipped. Larger arrays pass and their surplus is ignored. The shaped test in both
               // loop conditions keeps a short array from being indexed: with three rows the outer
               // loop never starts.
               const std::vector<rt::Variant>& rows = a[1].arrayItems();
               bool shaped = rows.size() >= 4;
               for (int32_t i = 1; shaped && i <= 3; ++i) {
                   const std::vector<rt::Variant>& row = rows[static_cast<size_t>(i)].arrayItems();
                   shaped = row.size() >= 4;
                   for (int32_t j = 1; shaped && j <= 3; ++j)
                       m(i, j) = row[static_cast<size_t>(j)].toSingle();
               }
               // By now some rows may already be stored: if row 2 is too short, row 1 is in m. The
               // whole matrix is therefore replaced, so that no partly filled one reaches the
               // call.
               if (!shaped)
                   m = LibMath::Matrix();
               r = k.TransformItems(h, m, HandlesFlag(a, 2, false));
               a[0] = HandlesArray(h);
           }});
    t.Put({"ScaleItems", 0x60030302, K::Method, 5, 6, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               // The factors are held in locals and stored back after the call, so a factor that
               // ScaleItems adjusts reaches the caller. The centre values at 1 and 2 are only
               // read.
               float sx = a[3].toSingle(), sy = a[4].toSingle();
               r = k.ScaleItems(h, a[1].toSingle(), a[2].toSingle(), sx, sy, HandlesFlag(a, 5, false));
               a[0] = HandlesArray(h);
               a[3] = rt::Variant(sx);
               a[4] = rt::Variant(sy);
           }});
    t.Put({"DeleteItems", 0x60030303, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               LongArr h = HandlesLongs(a[0]);
               r = k.DeleteItems(h);
           }});
    t.Put({"DeleteAllItems", 0x60030304, K::Method, 0, 0, [&k](Args&, rt::Variant& r) { r = k.DeleteAllItems(); }});
    t.Put({"DeleteKeloFile", 0x60030305, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.DeleteKeloFile(a[0].toString().toStdString()); }});
    // Arguments 3 to 6 go both ways: the flag, the output handles, the output value and the error
    // number start from what the caller passed and are all written back, also when the call
    // reports failure. The input handles at 0 are not.
    t.Put({"DoKeloAction", 0x60030306, K::Method, 7, 7, [&k](Args& a, rt::Variant& r) {
               LongArr in = HandlesLongs(a[0]), out = HandlesLongs(a[4]);
               bool fNew = a[3].toBool();
               int32_t err = a[6].toLong();
               rt::Variant vOut = a[5];
               r = k.DoKeloAction(in, a[1], a[2].toLong(), fNew, out, vOut, err);
               a[3] = fNew;
               a[4] = HandlesArray(out);
               a[5] = vOut;
               a[6] = err;
           }});
    // The answer comes back through the third argument, separate from the result. It starts from
    // the caller's value, which therefore survives a call that sets none.
    t.Put({"ComparePolygons", 0x6003030A, K::Method, 3, 3, [&k](Args& a, rt::Variant& r) {
               int32_t ans = a[2].toLong();
               r = k.ComparePolygons(a[0].toLong(), a[1].toLong(), ans);
               a[2] = ans;
           }});
    // The first four values go back after the call, while the two Longs at 4 and 5 are only read.
    t.Put({"AlignItem", 0x6003030E, K::Method, 6, 6, [&k](Args& a, rt::Variant& r) {
               float v[4] = {a[0].toSingle(), a[1].toSingle(), a[2].toSingle(), a[3].toSingle()};
               r = k.AlignItem(v[0], v[1], v[2], v[3], a[4].toLong(), a[5].toLong());
               for (size_t i = 0; i < 4; ++i)
                   a[i] = rt::Variant(v[i]);
           }});
    t.Put({"FitToKelo", 0x6003030F, K::Method, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FitToKelo(); }});
}

} // namespace KeloPublic
