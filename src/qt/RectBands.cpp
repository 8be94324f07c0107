/*
 * Cuts rectangles into bands of rows and gives back rectangles that do not overlap, covering
 * either the union of the input or an area less its holes. Both ways gather the top and bottom
 * edges, sort them, and for each pair of neighbouring edges work out the covered columns, which
 * become rectangles or lengthen those above. Ends are exclusive inside, hence the + 1 and - 1
 * around QRect's inclusive right and bottom. The result is a member that the next call overwrites,
 * so it must not be passed back in as input.
 */
#include "qt/RectBands.h"

#include <algorithm>

namespace zeltor {

void RectBands::joinedSpans(const QRect* rects, std::size_t count, int top, int end) {
    spans_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const QRect& rect = rects[i];
        if (!rect.isEmpty() && rect.top() <= top && rect.bottom() + 1 >= end)
            spans_.push_back({rect.left(), rect.right() + 1});
    }
    // The joining below looks only at the last joined span, so it needs them by left column.
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    std::size_t joined = 0;
    // Joins in place, touching spans too: 0-5, 5-8 and 10-12 become 0-8 and 10-12.
    for (const Span& span : spans_) {
        if (joined > 0 && span.left <= spans_[joined - 1].end)
            spans_[joined - 1].end = std::max(spans_[joined - 1].end, span.end);
        else
            spans_[joined++] = span;
    }
    spans_.resize(joined);
}

void RectBands::sortEdges() {
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
}

void RectBands::addBand(int top, int end) {
    if (spans_.empty()) return;
    const std::size_t last = bands_.size() - lastBand_;
    // An empty band leaves lastEnd_ behind, so rectangles never grow across a gap. After a clear
    // lastBand_ is stale, and the emptiness test keeps it from being used.
    bool same = !bands_.empty() && lastEnd_ == top && last == spans_.size();
    for (std::size_t i = 0; same && i < last; ++i)
        same = bands_[lastBand_ + i].left() == spans_[i].left &&
               bands_[lastBand_ + i].right() + 1 == spans_[i].end;
    if (same) {
        for (std::size_t i = lastBand_; i < bands_.size(); ++i)
            bands_[i].setBottom(end - 1);
    } else {
        lastBand_ = bands_.size();
        for (const Span& span : spans_)
            bands_.push_back(QRect(QPoint(span.left, top), QPoint(span.end - 1, end - 1)));
    }
    lastEnd_ = end;
}

const std::vector<QRect>& RectBands::united(const std::vector<QRect>& rects) {
    bands_.clear();
    edges_.clear();
    for (const QRect& rect : rects) {
        if (rect.isEmpty()) continue;
        edges_.push_back(rect.top());
        edges_.push_back(rect.bottom() + 1);
    }
    sortEdges();
    for (std::size_t i = 0; i + 1 < edges_.size(); ++i) {
        joinedSpans(rects.data(), rects.size(), edges_[i], edges_[i + 1]);
        addBand(edges_[i], edges_[i + 1]);
    }
    return bands_;
}

const std::vector<QRect>& RectBands::uncovered(const QRect& area, const QRect* holes,
                                               std::size_t count) {
    bands_.clear();
    edges_.clear();
    if (area.isEmpty()) return bands_;
    edges_.push_back(area.top());
    edges_.push_back(area.bottom() + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const QRect hole = holes[i].intersected(area);
        if (hole.isEmpty()) continue;
        edges_.push_back(hole.top());
        edges_.push_back(hole.bottom() + 1);
    }
    sortEdges();
    for (std::size_t i = 0; i + 1 < edges_.size(); ++i) {
        joinedSpans(holes, count, edges_[i], edges_[i + 1]);
        // The area's columns less the holes' joined spans.
        left_.clear();
        // With area columns 0 to 9 and spans 2-4 and 7-12, this leaves 0-2 and 4-7.
        int from = area.left();
        for (const Span& hole : spans_) {
            if (hole.end <= from) continue;
            if (hole.left > area.right()) break;
            if (hole.left > from) left_.push_back({from, hole.left});
            from = std::max(from, hole.end);
        }
        if (from <= area.right()) left_.push_back({from, area.right() + 1});
        spans_.swap(left_);
        addBand(edges_[i], edges_[i + 1]);
    }
    return bands_;
}

} // namespace zeltor
