// The pieces of a styled polyline that the drawing walk hands over one by
// one (the command support's collector, the SVG and movie writers alike):
// kept from number 1, joined while each starts exactly where the one before
// ends, and, where they are not, put into a closed ring from piece 1 when
// they make one. Points compare exactly, z too (0 for flat pieces).
#pragma once

#include <cstdint>
#include <vector>

class PolylinePieces {
public:
    struct Piece {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0, z1 = 0, z2 = 0;
    };
    // Piece number 1 starts a new polyline; a number below 1 is ignored.
    void Push(int32_t counter, float x1, float y1, float x2, float y2) { Push(counter, x1, y1, 0, x2, y2, 0); }
    void Push(int32_t counter, float x1, float y1, float z1, float x2, float y2, float z2);
    // The last number pushed; 0 when none.
    int32_t Count() const { return count_; }
    // Joins the pieces into a ring when they are not joined already (two or
    // more); true when they are joined afterwards.
    bool Join();
    // The chain test that turns pieces as it goes: each piece after the
    // first must meet the one before by one of their ends; the one before is
    // turned when they meet at its start, the piece itself when they meet at
    // its end (a turn may undo the join before it: nothing looks back).
    // False at the first piece that meets neither end (turns made stay);
    // with no piece False, with one or two True without a test.
    bool Chain();
    const Piece& At(int32_t i) const { return pieces_[static_cast<size_t>(i)]; }
    // The points of the joined pieces, 1..n + 1 (element 0 unused).
    void Points(std::vector<float>& x, std::vector<float>& y) const;
    void Clear();

private:
    std::vector<Piece> pieces_;
    int32_t count_ = 0;
    bool joined_ = false;
};
