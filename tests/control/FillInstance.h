#pragma once
// One control instance with its record store for the shape-fill tests, in
// a widget application (the dialog form and the video windows need one):
// world points map to pixels by a plain scale, y downwards.
#include "RenderInstance.h"

#include <QApplication>

#include <cmath>
#include <cstdint>
#include <vector>

// Made once and never destroyed: Qt's exit routines of its global caches
// (brush patterns among them) must not run after those caches are gone,
// which is what destroying an application object among the statics does.
inline QApplication& WidgetApp()
{
    static int argc = 1;
    static char name[] = "test_render2";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct FillLinks : RenderLinks {
    float unit = 1;
    int32_t window = 0;
    void SxdLngPoint(float x, float y, int32_t& px, int32_t& py) override
    {
        px = static_cast<int32_t>(std::lrint(x * unit));
        py = static_cast<int32_t>(std::lrint(y * unit));
    }
    int32_t hwnd() override { return window; }
};

struct FillInstance : StoreInstance {
    FillLinks links;
    cGeomLib geom;
    FillInstance()
    {
        WidgetApp();
        links.klIndex = index;
        sxd->Links(&links);
        parts.GeomLib = &geom;
    }
    // These links go before the store closes.
    ~FillInstance() { sxd->Links(&this->StoreInstance::links); }
};

// The bytes of a metafile that fills everything in one colour.
inline std::vector<uint8_t> FilledMetafile(gdi::COLORREF colour)
{
    const gdi::HDC rec = gdi::CreateMetaFile();
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(colour);
    gdi::SelectObject(rec, brush);
    gdi::SelectObject(rec, gdi::GetStockObject(gdi::NULL_PEN));
    gdi::Rectangle(rec, -10, -10, 1000, 1000);
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(rec);
    gdi::DeleteObject(brush);
    std::vector<uint8_t> bytes(gdi::GetMetaFileBitsEx(mf, 0, nullptr));
    gdi::GetMetaFileBitsEx(mf, static_cast<uint32_t>(bytes.size()), bytes.data());
    gdi::DeleteMetaFile(mf);
    return bytes;
}
