#pragma once

#include <QRect>

#include <cstddef>
#include <vector>

namespace zeltor {

// The union of a few rectangles, or what of one rectangle a few others leave uncovered, as
// rectangles that do not overlap, in bands from top to bottom, each band's rectangles from left
// to right, touching spans of a band joined, and a band joined to the one right above it when
// their spans are the same: the rectangles QRegion gives for the same pixels. For the handful
// of rectangles of a frame, without the allocations QRegion makes for each operation on it: the
// lists are kept from one call to the next.
class RectBands {
public:
    // Each list is valid until the next call.
    const std::vector<QRect>& united(const std::vector<QRect>& rects);
    const std::vector<QRect>& uncovered(const QRect& area, const QRect* holes, std::size_t count);

private:
    // Columns [left, end) of one band.
    struct Span {
        int left;
        int end;
    };
    // The spans of `rects` that cover the whole band from `top` to `end`, sorted and joined.
    void joinedSpans(const QRect* rects, std::size_t count, int top, int end);
    // `edges_` in order, each once: where the bands begin and end.
    void sortEdges();
    // The band from `top` to `end` with `spans_`, joined to the band above when it has the same.
    void addBand(int top, int end);

    std::vector<int> edges_;
    std::vector<Span> spans_;
    std::vector<Span> left_;
    std::vector<QRect> bands_;
    // Where the last band's rectangles start in bands_, and the row below it.
    std::size_t lastBand_ = 0;
    int lastEnd_ = 0;
};

} // namespace zeltor
