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

    // One band's rows for painters that walk an image row by row: rows is what rasterize
    // returns as its range, and every row of it inside whole is covered completely, so only
    // the rows outside whole need rowCoverage.
    struct BandRows
    {
        Range rows;
        Range whole;
        Range upper; // rows the upper outline crosses
        Range lower; // rows the lower outline crosses
        double tMin = 0.0;
        double tMax = 0.0;
        double bMin = 0.0;
        double bMax = 0.0;
    };

    explicit Rasterizer(int rowCount);

    int rowCount() const { return m_rowCount; }

    // The weighted coverage of the block's bands within rows [rowBegin, rowEnd). The buffer
    // belongs to the rasterizer and is valid until its next call.
    Coverage rasterize(const CopBlock &block, int rowBegin, int rowEnd);
    // One band into values (rowCount() entries), within rows [rowBegin, rowEnd).
    Coverage rasterize(float *values, const Cop &cop, int rowBegin, int rowEnd) const;
    // The rows of one band within rows [rowBegin, rowEnd), as rasterize would cover them.
    BandRows bandRows(const Cop &cop, int rowBegin, int rowEnd) const;
    // The coverage rasterize gives row (a row of band.rows), to the last bit.
    static float rowCoverage(const BandRows &band, int row);

private:
    int m_rowCount = 0;
    std::vector<std::vector<float>> m_buffers; // buffer i serves band i; only grows
};
