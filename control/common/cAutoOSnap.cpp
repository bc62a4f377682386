/*
 * Keeps the snap candidates behind a zero record, which the constructor and every clear put at
 * element 0.
 */
#include "control/common/cAutoOSnap.h"

cAutoOSnap::cAutoOSnap() { ClearOSnapObjects(); }

cAutoOSnap::~cAutoOSnap() = default;

std::vector<OsnapObject> cAutoOSnap::GetOSnapObjects() const { return objects_; }

void cAutoOSnap::SetOSnapObject(const OsnapObject& mOsnapObject)
{
    // Holding only the zero record, this gives 0, then 1, and the array grows to 2.
    m_MaxOsnapObjects = static_cast<int32_t>(objects_.size() - 1);
    ++m_MaxOsnapObjects;
    objects_.resize(static_cast<size_t>(m_MaxOsnapObjects) + 1);
    objects_.back() = mOsnapObject;
}

void cAutoOSnap::ClearOSnapObjects()
{
    objects_.assign(1, OsnapObject{});
    m_MaxOsnapObjects = 0;
    AutoOSnapVisible = false;
}

std::span<const OsnapObject> cAutoOSnap::Objects() const
{
    return std::span<const OsnapObject>(objects_).subspan(1);
}
