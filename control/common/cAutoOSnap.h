// The store of object-snap candidates of one control instance: every
// segment, point, circle and ellipse the painters drew on the screen in the
// last repaint while the automatic object snap is on, and the snap point
// the snap found last. The settings store owns one per instance
// (cKeloProp::oAutoOSnap); a screen repaint clears and refills it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Item types of the candidates (KeloItemType).
enum KeloItemType : int32_t { Point_i = 1, Line_i = 2, Ellipse_i = 5 };

// One candidate, a public record of 48 bytes in this field order.
struct OsnapObject {
    float x1 = 0, y1 = 0; // a segment's first end, a point, the centre of a circle or ellipse
    float x2 = 0, y2 = 0; // a segment's second end (the first again for a point)
    float aR = 0, bR = 0; // semi-axes of an ellipse (the radius twice for a circle)
    float Angle = 0;      // rotation of an ellipse, degrees
    float Minx = 0, Miny = 0, Maxx = 0, Maxy = 0; // the object's box in drawing units
    int32_t ObjectType = 0;                       // KeloItemType
};
static_assert(sizeof(OsnapObject) == 48, "OsnapObject is a 48-byte record");

class cAutoOSnap {
public:
    cAutoOSnap();
    ~cAutoOSnap();

    // The number of candidates; a value written here is replaced by the
    // next append, which counts from the array itself.
    int32_t m_MaxOsnapObjects = 0;
    // The current snap point; nothing in the control uses AutoOsnapZ.
    float AutoOsnapX = 0, AutoOsnapY = 0, AutoOsnapZ = 0;
    // A snap point is shown and valid: the interpreter then takes it as the
    // picked point.
    bool AutoOSnapVisible = false;

    // A copy of the whole array: element 0 a zero record, the candidates at
    // 1..m_MaxOsnapObjects.
    std::vector<OsnapObject> GetOSnapObjects() const;
    // Appends a copy of the record.
    void SetOSnapObject(const OsnapObject& mOsnapObject);
    // Back to the single zero element: no candidates, no snap point shown
    // (the point itself stays).
    void ClearOSnapObjects();
    // The candidates 1..m, read-only, valid until the store next changes.
    std::span<const OsnapObject> Objects() const;

private:
    std::vector<OsnapObject> objects_;
};
