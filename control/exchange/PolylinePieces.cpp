/*
 * Collects numbered line pieces and tries to order and turn them into one continuous outline. Push
 * notes as it stores whether each piece starts where the one before it ended, and Join searches
 * for an order only when that failed. Points reads the pieces in their present order, so Join has
 * to run before it. Pieces count from 1, and pushing number 1 starts a new set.
 */
#include "control/exchange/PolylinePieces.h"

#include <utility>

void PolylinePieces::Push(int32_t counter, float x1, float y1, float x2, float y2)
{
    if (counter < 1)
        return;
    const auto c = static_cast<size_t>(counter);
    if (counter == 1) {
        pieces_.assign(501, Piece{});
        joined_ = true;
        count_ = 0;
    }
    // The first 501 slots hold pieces 1 to 500, slot 0 being unused; piece 501 grows the list to
    // 1001.
    while (c >= pieces_.size())
        pieces_.resize(pieces_.size() + 500);
    if (counter > 1 && joined_)
        joined_ = x1 == pieces_[c - 1].x2 && y1 == pieces_[c - 1].y2;
    pieces_[c] = Piece{x1, y1, x2, y2};
    count_ = counter;
}

bool PolylinePieces::Join()
{
    const auto n = static_cast<size_t>(count_);
    if (joined_ || n < 2)
        return joined_;
    auto reverse = [](Piece& p) {
        std::swap(p.x1, p.x2);
        std::swap(p.y1, p.y2);
    };
    // Follow the pieces from piece 1, each end to a start (turning a piece
    // that meets by its end); the last piece may close the ring on piece 1.
    std::vector<Piece> chain(n + 1);
    std::vector<bool> placed(n + 1, false);
    size_t c = 1, count = 0;
    for (bool searching = true; count < n && searching;) {
        const Piece S = pieces_[c];
        bool found = false;
        for (size_t j = 1; j <= n; ++j) {
            if (placed[j] || j == c)
                continue;
            if (S.x2 == pieces_[j].x2 && S.y2 == pieces_[j].y2)
                reverse(pieces_[j]);
            if (S.x2 == pieces_[j].x1 && S.y2 == pieces_[j].y1) {
                chain[++count] = pieces_[c];
                placed[c] = true;
                c = j;
                found = true;
                break;
            }
        }
        if (found)
            continue;
        if (count == n - 1) {
            if (pieces_[c].x1 == chain[1].x1 && pieces_[c].y1 == chain[1].y1)
                reverse(pieces_[c]);
            // A searched order counts only if it closes: the last piece must end where piece 1
            // starts. Pieces (0,0)-(1,0), (0,1)-(0,0), (1,0)-(0,1) are chained as 1, 3, 2, and
            // piece 2 closes the ring at (0,0).
            if (pieces_[c].x2 == chain[1].x1 && pieces_[c].y2 == chain[1].y1) {
                chain[++count] = pieces_[c];
                placed[c] = true;
            }
        }
        searching = false;
    }
    if (count == n) {
        for (size_t k = 1; k <= n; ++k)
            pieces_[k] = chain[k];
        joined_ = true;
    }
    return joined_;
}

// Corners start at index 1, and n pieces give n + 1 of them: each start, then the end of the last
// piece. Two pieces thus fill indexes 1 to 3 of four.
void PolylinePieces::Points(std::vector<float>& x, std::vector<float>& y) const
{
    const auto n = static_cast<size_t>(count_);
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
