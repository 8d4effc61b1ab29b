#include "Test/Unit/Units/PathHelper/TestPathHelperUnit.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"

TestPathHelperUnit::TestPathHelperUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestPathHelperUnit::exec()
{
    const QString file = QStringLiteral("file://this/somefolder/somefile.fmt");
    const QString folder = QStringLiteral("file://this/somefolder/");
    const QString stem = QStringLiteral("file://this/somefolder/somefile");

    QOV_LOG_DEBUG << "baseName = " << PathHelper::baseName(file);
    QOV_LOG_DEBUG << "lastComponent = " << PathHelper::lastComponent(file);
    QOV_LOG_DEBUG << "pathExtension = " << PathHelper::pathExtension(file);
    QOV_LOG_DEBUG << "deleteLastComponent = " << PathHelper::deleteLastComponent(file);
    QOV_LOG_DEBUG << "deleteExtension = " << PathHelper::deleteExtension(file);
    QOV_LOG_DEBUG << "appendComponent = "
                  << PathHelper::appendComponent(folder, QStringLiteral("component"));
    QOV_LOG_DEBUG << "appendComponent = "
                  << PathHelper::appendComponent(folder, QStringLiteral("component.mid"));
    QOV_LOG_DEBUG << "appendComponent = "
                  << PathHelper::appendComponent(folder, QStringLiteral("/component.mid"));
    QOV_LOG_DEBUG << "appendExtension = "
                  << PathHelper::appendExtension(stem, QStringLiteral(".wav"));
    QOV_LOG_DEBUG << "appendExtension = "
                  << PathHelper::appendExtension(stem, QStringLiteral("mp4"));
}
