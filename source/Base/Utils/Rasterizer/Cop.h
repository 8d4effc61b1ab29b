#pragma once

#include <QList>

// One band across one image column of width 1: its upper and lower outline at the column's
// left side (top0, bottom0) and right side (top1, bottom1), straight in between, in row
// coordinates growing downward (row k covers [k, k + 1)); weight is its share when the
// bands of a block are merged. Any thread.
struct Cop
{
    float top0 = 0.0f;
    float bottom0 = 0.0f;
    float top1 = 0.0f;
    float bottom1 = 0.0f;
    float weight = 1.0f;
};

// The bands of one column.
using CopBlock = QList<Cop>;
