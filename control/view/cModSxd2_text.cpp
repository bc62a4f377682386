// The text routine of the engine as the walks call it. The stroke-font
// painter that draws and picks texts is not built yet: until it lands a
// text is neither drawn nor hit and its range box stays as it is.
#include "control/store/cModSxd2.h"

void cModSxd2::SxdText(int16_t& /*DxfOutOn*/, const std::string& /*TextStr*/, float& /*x1*/, float& /*y1*/,
                       float& /*x2*/, float& /*y2*/, float& /*px3*/, float& /*py3*/, float& /*px4*/, float& /*py4*/,
                       float& /*px5*/, float& /*py5*/, int16_t& /*atr*/, int16_t& /*FontNo*/, int16_t& /*Atransf*/,
                       const LibMath::Matrix& /*mat2*/, int16_t& /*ArcRange*/, int16_t& /*FastTextOn*/,
                       int16_t /*fBlock*/, int16_t& /*iStyle*/, const std::string& /*sKey*/)
{
}
