#include "Test/Unit/Units/PieceUnpack/TestPieceUnpackUnit.h"

#include <QFile>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/Utils/Zstd/ZstdUtils.h"

namespace {

void bringUpTopWidget()
{
    if (Navigator *navigator = Navigator::instance())
        navigator->bringUpTopWidget();
}

} // namespace

TestPieceUnpackUnit::TestPieceUnpackUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestPieceUnpackUnit::exec()
{
    FileDialogs::open(nullptr, FileDialogs::Mode::Open, QString(), QString(), QString(), this,
        [this](const QString &inputPath) {
            bringUpTopWidget();
            unpack(inputPath);
        });
}

void TestPieceUnpackUnit::unpack(const QString &inputPath)
{
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        QOV_LOG_WARN << "Can not open file" << inputPath;
        return;
    }
    const QByteArray packed = QByteArray::fromBase64(input.readAll());
    input.close();
    const QByteArray bytes = ZstdUtils::zstdDecompress(packed, ZstdUtils::None);
    if (bytes.isEmpty()) {
        QOV_LOG_WARN << "Not a zstd compress file" << inputPath;
        return;
    }
    FileDialogs::open(nullptr, FileDialogs::Mode::Save, QString(), QString(), QString(), this,
        [this, bytes](const QString &outputPath) {
            bringUpTopWidget();
            save(outputPath, bytes);
        });
}

void TestPieceUnpackUnit::save(const QString &outputPath, const QByteArray &bytes)
{
    // Whole or not at all: an older file at the path survives a failed write. The bytes are
    // binary, so no line-end translation.
    QString reason;
    switch (PrivateFolder::writeWhole(outputPath, bytes, &reason)) {
    case PrivateFolder::WriteResult::Written:
        break;
    case PrivateFolder::WriteResult::OpenFailed:
        QOV_LOG_WARN << "Can not open file" << outputPath;
        break;
    case PrivateFolder::WriteResult::WriteFailed:
        QOV_LOG_WARN << "Can not write file" << outputPath << " because" << reason;
        break;
    }
}
