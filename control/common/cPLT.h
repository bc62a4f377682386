// The plot-file (HPGL) reader of the exchange formats: imports a plot file
// into one control instance, writing its records through the engine's
// writers and extending the explode range after each. The reader lives in
// control/exchange; until its maker is installed (exchange::InstallFactories,
// per thread) this default object reads nothing and answers False. Tests
// put their own object in through Make.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cPLT {
public:
    virtual ~cPLT() = default;

    // Imports sPLTFile into instance myIndex on layer iLayer with the item
    // properties (slot 0 unused), offset by x0, y0, z0, scaled by rScale
    // and turned by rAngle degrees; penonoff 1 takes the pen from the
    // file. The last four receive the extents. True on success.
    virtual bool ImportPLTFile(const std::string& /*sPLTFile*/, int32_t /*myIndex*/, int16_t /*iLayer*/,
                               const std::vector<std::string>& /*sMyProp*/, float /*x0*/, float /*y0*/,
                               float /*z0*/, float /*rScale*/, float /*rAngle*/, int16_t /*penonoff*/,
                               float& /*smallx*/, float& /*bigx*/, float& /*smally*/, float& /*bigy*/)
    {
        return false;
    }
    // The same with the optional arguments left out where the caller does
    // not need them: no offset, scale 1, no turn, the pen from the file,
    // and the extents not wanted.
    bool ImportPLTFile(const std::string& sPLTFile, int32_t myIndex, int16_t iLayer,
                       const std::vector<std::string>& sMyProp, float x0 = 0, float y0 = 0, float z0 = 0,
                       float rScale = 1.0f, float rAngle = 0, int16_t penonoff = 1)
    {
        float smallx = 0, bigx = 0, smally = 0, bigy = 0;
        return ImportPLTFile(sPLTFile, myIndex, iLayer, sMyProp, x0, y0, z0, rScale, rAngle, penonoff, smallx, bigx,
                             smally, bigy);
    }

    // Makes the reader of one import; empty: this one, which reads nothing.
    static std::function<std::unique_ptr<cPLT>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<cPLT>()> make;
        return make;
    }
    static std::unique_ptr<cPLT> New() { return Make() ? Make()() : std::make_unique<cPLT>(); }
};
