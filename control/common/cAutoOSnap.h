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

    // The automatic snap's result: the snap point, and whether it is armed
    // (while it is, the interpreter takes the point instead of the mouse's).
    float AutoOsnapX = 0, AutoOsnapY = 0;
    bool AutoOSnapVisible = false;
    // A copy of the candidates at 1..m_MaxOsnapObjects (element 0 unused).
    std::vector<OsnapObject> GetOSnapObjects() const
    {
        std::vector<OsnapObject> copy(1);
        copy.insert(copy.end(), objects_.begin(), objects_.end());
        return copy;
    }

protected:
    std::vector<OsnapObject> objects_;
};
