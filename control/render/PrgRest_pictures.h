// Pictures as files and bytes: GIF files recognised and split into their
// frames, the frame size of a video file, and a metafile held as bytes
// played into a box of a DC, clipped to a polygon, optionally transparent,
// with its pixels captured on request. Picture bytes come from outside:
// every length and position is checked against the bytes held.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PrgRest {

// True when an existing file starts with "GIF" (exact case).
bool IsGifFile(const std::string& path);
// Splits a GIF into one file per frame in folder (files 1..n, element 0
// empty). A GIF of n >= 2 frames gives n files, the last one the header and
// the bytes from its frame's label to the end. A file of one frame, a frame
// not placed at (0, 0), or any file error: False with files(1) = path; the
// frame files already written stay.
bool SplitAnimatedGif(const std::string& path, std::vector<std::string>& files, std::string folder);
// The frame size of an AVI file through the video device "video1" (opened
// with the control's dialog window as parent, closed again afterwards).
// False when the file is no RIFF file or no size could be read (width and
// height untouched).
bool GetAviVideoSize(const std::string& path, int32_t& width, int32_t& height);
// Plays the metafile (a placeable header first is skipped) scaled into the
// box (xMin, yMin)-(xMax, yMax) of the DC, clipped to the polygon of
// nPoints points when fClip is -1, copied transparently when fTransparent
// is not 0. False when the bytes hold no plain metafile, the box is empty or
// the play or copy fails; the DC's state is restored in every case. Into
// a metafile being recorded, a picture made of bitmaps alone goes in at
// its own pixel size (the box's when smaller), stretched over the box.
bool PlayMetafileInRegion(gdi::HDC hDC, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax, int32_t areaWidth,
                          int32_t areaHeight, const std::vector<uint8_t>& myByte, int32_t nMapMode, int32_t nPoints,
                          const std::vector<gdi::Point>& lpPoints, int16_t fClip, int16_t fTransparent,
                          int32_t klIndex);

} // namespace PrgRest
