#pragma once

#include "Test/Unit/TestBaseUnit.h"

// Puts the English and the Japanese translation of every source text side by side in
// "ts_convent.csv" in the log folder. GUI thread only.
class TestTSConverterUnit : public TestBaseUnit
{
public:
    explicit TestTSConverterUnit(QObject *parent = nullptr);

    void exec() override;

    // One row per source text of the English file; false when the table cannot be saved.
    static bool convert(
        const QString &englishPath, const QString &japanesePath, const QString &outputPath);
};
