// Build step: turns the segment source of a stroke font (one segment a line:
// code x1 y1 x2 y2; lines starting with '#' are comments) into the binary
// stroke-font file.
//   strokefontgen SOURCE.txt TARGET.OPT
#include "control/construct/StrokeFontFile.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: strokefontgen SOURCE.txt TARGET.OPT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    StrokeFont::Glyphs glyphs;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int code = 0;
        StrokeFont::Segment s;
        if (!(fields >> code >> s.x1 >> s.y1 >> s.x2 >> s.y2) || code < 0 || code > 255) {
            std::cerr << argv[1] << ":" << number << ": not a segment line\n";
            return 1;
        }
        glyphs[code].push_back(s);
    }
    const std::string bytes = StrokeFont::Write(glyphs);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot be written\n";
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
