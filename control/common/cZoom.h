// The mapping of a rectangular window of drawing coordinates onto an
// integer device raster and back: set the device size and the wanted
// window, let the window take the device's aspect, then convert points and
// lengths. All arithmetic is single precision, rounded at every named step;
// conversions to Long round half to even, and a value that does not fit
// leaves its output as it was.
#pragma once

#include <cstdint>

class cZoom {
public:
    float xZoomMin = 0, yZoomMin = 0, xZoomMax = 0, yZoomMax = 0;
    bool OriginDownLeft = false; // device y grows upwards from the bottom
    float fZoom = 0;             // device units per world unit

    void SetZoomFactor(int32_t ScWidth, int32_t ScHeight, float x1, float y1, float x2, float y2);
    void NormalizeZoom(float& zx1, float& zy1, float& zx2, float& zy2, int32_t& scrwx, int32_t& scrwy);
    void PointToLong(float x1, float y1, int32_t& xl1, int32_t& yl1);
    void PointToSingle(int32_t xl1, int32_t yl1, float& x1, float& y1) const;
    float LongToSingle(int32_t lDiast) const;
    int32_t SingleToLong(float Diast);

private:
    float WindowWidth = 0, WindowHeight = 0;
    int32_t DeviceWidth = 0, DeviceHeight = 0;

    static void OrderCorners(float& x1, float& y1, float& x2, float& y2);
    static float FitScale(float& x1, float& y1, float& x2, float& y2, int32_t width, int32_t height);
    void StoreWindow(float x1, float y1, float x2, float y2);
    // PointToLong, telling whether the device y fitted a Long.
    bool MapPoint(float x1, float y1, int32_t& xl1, int32_t& yl1);
};
