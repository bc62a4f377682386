// The shapefile reader: an object of the object factory, registered under
// its class identifier, whose one method reads a shapefile (with its
// ".shx" index beside it) into a flat array of Singles placed at an
// insertion point.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shapefile {

// The class identifier and the dispatch id of the reading method.
constexpr const char* kReaderClsid = "{5A82AA2F-BBAD-4E60-AA3D-DE71C39ABD36}";
constexpr const char* kReaderProgId = "ShapeFile.Reader";
constexpr int32_t kReadDispId = 1;

// Kinds of the result: 1 points, 2 multipoints, 3 polygons, 4 lines; 0
// anything else.
enum Kind : int16_t { None_k = 0, Point_k = 1, MultiPoint_k = 2, Polygon_k = 3, Arc_k = 4 };

// Reads the file: points and multipoints give the count n at S(0), then n
// pairs x, y; polygons and lines give, part after part, the vertex count
// and its pairs, ended by a count of 0. Every coordinate is moved by (x, y).
// False when the file or its index cannot be read.
bool Read(const std::string& path, float x, float y, std::vector<float>& S, int16_t& kind);

// Registers the reader in the object factory (again does nothing more).
void Register();

} // namespace shapefile
