/*
 * Collects numbered line pieces, orders or turns them so that each starts where the one before
 * ends, and hands out their points. Push fills the slots and tracks in joined_ whether the pieces
 * already connect; Join or Chain then repairs the order or direction, and Points reads the result.
 * Slots are numbered from 1, with element 0 unused.
 */
#include "control/common/PolylinePieces.h"

#include <utility>

namespace {

bool PolylinePiecesMeet(float xa, float ya, float za, float xb, float yb, float zb)
{
    // Exact comparison without tolerance: ends that differ by rounding do not meet, and a NaN
    // meets nothing.
    return xa == xb && ya == yb && za == zb;
}

void PolylinePiecesTurn(PolylinePieces::Piece& p)
{
    std::swap(p.x1, p.x2);
    std::swap(p.y1, p.y2);
    std::swap(p.z1, p.z2);
}

} // namespace

void PolylinePieces::Push(int32_t counter, float x1, float y1, float z1, float x2, float y2, float z2)
{
    if (counter < 1)
        return;
    const auto c = static_cast<size_t>(counter);
    // Number 1 drops the previous polyline, so numbering must begin there for joined_ to start out
    // true.
    if (counter == 1) {
        pieces_.assign(501, Piece{});
        joined_ = true;
        count_ = 0;
    }
    while (c >= pieces_.size())
        pieces_.resize(pieces_.size() + 500);
    // Once broken, joined_ stays false for later pushes; only piece 1 sets it again here.
    if (counter > 1 && joined_)
        joined_ = PolylinePiecesMeet(x1, y1, z1, pieces_[c - 1].x2, pieces_[c - 1].y2, pieces_[c - 1].z2);
    // Piece keeps both z values last, unlike the parameter order.
    pieces_[c] = Piece{x1, y1, x2, y2, z1, z2};
    count_ = counter;
}

bool PolylinePieces::Join()
{
    const auto n = static_cast<size_t>(count_);
    if (joined_ || n < 2)
        return joined_;
    // Follow the pieces from piece 1, each end to a start (turning a piece
    // that meets by its end); the last piece may close the ring on piece 1.
    std::vector<Piece> chain(n + 1);
    // A piece is marked only when its successor is found; until then j == c keeps it from
    // following itself.
    std::vector<bool> placed(n + 1, false);
    size_t c = 1, count = 0;
    for (bool searching = true; count < n && searching;) {
        const Piece S = pieces_[c];
        bool found = false;
        for (size_t j = 1; j <= n; ++j) {
            if (placed[j] || j == c)
                continue;
            const Piece& P = pieces_[j];
            // P refers to the same element, so the next test sees the turned ends. Pieces 0-1,
            // 2-1, 2-0: the second becomes 1-2, the third follows as it is and closes on 0.
            if (PolylinePiecesMeet(S.x2, S.y2, S.z2, P.x2, P.y2, P.z2))
                PolylinePiecesTurn(pieces_[j]);
            if (PolylinePiecesMeet(S.x2, S.y2, S.z2, P.x1, P.y1, P.z1)) {
                chain[++count] = pieces_[c];
                placed[c] = true;
                c = j;
                found = true;
                break;
            }
        }
        if (found)
            continue;
        // Only the current piece is left, so it has no successor and must end at the start of
        // piece 1.
        if (count == n - 1) {
            const Piece& F = chain[1];
            if (PolylinePiecesMeet(pieces_[c].x1, pieces_[c].y1, pieces_[c].z1, F.x1, F.y1, F.z1))
                PolylinePiecesTurn(pieces_[c]);
            if (PolylinePiecesMeet(pieces_[c].x2, pieces_[c].y2, pieces_[c].z2, F.x1, F.y1, F.z1)) {
                chain[++count] = pieces_[c];
                placed[c] = true;
            }
        }
        searching = false;
    }
    // The order is written back only for a complete ring; otherwise pieces keep their numbers, but
    // turns already made remain.
    if (count == n) {
        for (size_t k = 1; k <= n; ++k)
            pieces_[k] = chain[k];
        joined_ = true;
    }
    return joined_;
}

bool PolylinePieces::Chain()
{
    const auto n = static_cast<size_t>(count_);
    if (n == 0)
        return joined_ = false;
    if (n <= 2)
        return joined_ = true;
    for (size_t i = 2; i <= n; ++i) {
        // References, so a turned S is what the next pass sees as P.
        Piece& P = pieces_[i - 1];
        Piece& S = pieces_[i];
        if (PolylinePiecesMeet(S.x1, S.y1, S.z1, P.x2, P.y2, P.z2))
            continue;
        if (PolylinePiecesMeet(S.x1, S.y1, S.z1, P.x1, P.y1, P.z1)) {
            PolylinePiecesTurn(P);
        } else if (PolylinePiecesMeet(S.x2, S.y2, S.z2, P.x1, P.y1, P.z1)) {
            PolylinePiecesTurn(S);
            PolylinePiecesTurn(P);
        } else if (PolylinePiecesMeet(S.x2, S.y2, S.z2, P.x2, P.y2, P.z2)) {
            PolylinePiecesTurn(S);
        } else {
            return joined_ = false;
        }
    }
    return joined_ = true;
}

void PolylinePieces::Points(std::vector<float>& x, std::vector<float>& y) const
{
    const auto n = static_cast<size_t>(count_);
    // n pieces give n + 1 points: each start, then the end of the last one.
    x.assign(n + 2, 0);
    y.assign(n + 2, 0);
    for (size_t k = 1; k <= n; ++k)
        x[k] = pieces_[k].x1, y[k] = pieces_[k].y1;
    if (n > 0)
        x[n + 1] = pieces_[n].x2, y[n + 1] = pieces_[n].y2;
}

void PolylinePieces::Clear()
{
    pieces_.clear();
    count_ = 0;
    joined_ = false;
}
