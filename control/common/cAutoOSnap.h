// The store of object-snap candidates of one control instance: the sides,
// points and curves near the cursor that the automatic object snap chooses
// from. The drawing code appends candidates while it draws.
#pragma once

#include <cstdint>
#include <vector>

// Item types of the candidates (KeloItemType).
enum KeloItemType : int32_t { Point_i = 1, Line_i = 2, Ellipse_i = 5 };

struct OsnapObject {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float aR = 0, bR = 0, Angle = 0;
    float Minx = 0, Miny = 0, Maxx = 0, Maxy = 0;
    int32_t ObjectType = 0;
};

class cAutoOSnap {
public:
    virtual ~cAutoOSnap() = default;
    // Appends one candidate and counts it.
    virtual void SetOSnapObject(const OsnapObject& candidate)
    {
        objects_.push_back(candidate);
        m_MaxOsnapObjects = static_cast<int32_t>(objects_.size());
    }
    const std::vector<OsnapObject>& Objects() const { return objects_; }
    int32_t m_MaxOsnapObjects = 0;

protected:
    std::vector<OsnapObject> objects_;
};
