/*
 * Builds the dictionary's binary data from the shared helper, then asks for a target path and
 * writes the data there from the dialog's handler.
 */
#include "Test/Unit/Units/CMUDict/TestDumpCMUDictDataUnit.h"

#include <QSaveFile>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"

TestDumpCMUDictDataUnit::TestDumpCMUDictDataUnit(QObject *parent)
    : TestBaseUnit(parent)
{
}

void TestDumpCMUDictDataUnit::exec()
{
    const QByteArray data = CMUDictHelper::instance()->constructDictData();
    FileDialogs::open(nullptr, FileDialogs::Mode::Save, QString(),
        QStringLiteral("cmudict_qovbin_v3"), QString(), this, [data](const QString &path) {
            // A failed write must not leave a truncated dictionary behind.
            QSaveFile file(path);
            // Stops at the first step that fails. Without a successful commit() QSaveFile drops
            // its temporary file, so an existing file at the path keeps its content.
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()
                || !file.commit())
                QOV_LOG_WARN << "dump failed:" << path << file.errorString();
        });
    QOV_LOG_INFO << "Dump comitted.";
}
