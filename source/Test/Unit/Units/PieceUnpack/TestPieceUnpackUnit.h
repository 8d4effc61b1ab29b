#pragma once

#include "Test/Unit/TestBaseUnit.h"

// Turns a piece file in its packed text form (Base64 of one zstd frame) back into its
// bytes and saves them where the developer chooses. Failures are warning lines only.
// GUI thread only; exec() returns at once, the file dialogs answer later.
class TestPieceUnpackUnit : public TestBaseUnit
{
public:
    explicit TestPieceUnpackUnit(QObject *parent = nullptr);

    void exec() override;

private:
    void unpack(const QString &inputPath);
    void save(const QString &outputPath, const QByteArray &bytes);
};
