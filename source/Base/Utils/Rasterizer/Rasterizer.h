#pragma once

#include <vector>

#include "Base/Utils/Range/Range.h"
#include "Base/Utils/Rasterizer/Cop.h"

// Exact per-row coverage of the bands of one image column: for each row, the share of the
// row's unit square that lies between the band's outlines, in 0..1. One rasterizer serves
// every column of a drawing; its buffers are made once and reused.
// Not shareable between threads; one per thread is fine.
class Rasterizer
{
public:
    // A coverage buffer and the rows [rows.start, rows.end) it holds; rows outside were
    // not written. An empty range is (0, 0).
    struct Coverage
    {
        float *values = nullptr;
        Range rows;
    };

    explicit Rasterizer(int rowCount);

    int rowCount() const { return m_rowCount; }

    // The weighted coverage of the block's bands within rows [rowBegin, rowEnd). The buffer
    // belongs to the rasterizer and is valid until its next call.
    Coverage rasterize(const CopBlock &block, int rowBegin, int rowEnd);
    // One band into values (rowCount() entries), within rows [rowBegin, rowEnd).
    Coverage rasterize(float *values, const Cop &cop, int rowBegin, int rowEnd) const;

private:
    int m_rowCount = 0;
    std::vector<std::vector<float>> m_buffers; // buffer i serves band i; only grows
};
