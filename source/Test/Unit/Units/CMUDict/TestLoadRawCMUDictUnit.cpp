/*
 * Asks for a raw dictionary file, passes its whole content to the shared dictionary helper and
 * reports the outcome in a message box. The work happens in the dialog's handler, not in exec()
 * itself. An empty path is merely logged, while a file that cannot be opened gets the same error
 * box as a failed load.
 */
#include "Test/Unit/Units/CMUDict/TestLoadRawCMUDictUnit.h"

#include <QFile>
#include <QMessageBox>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"

namespace {

// Modal but not blocking, so exec() and the dialog's handler never sit in a nested loop.
void showResultBox(QMessageBox::Icon icon, const QString &text)
{
    auto *box = new QMessageBox(icon, QString(), text, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("cmuDictLoadResultBox"));
    // The box has no parent to delete it, so closing it must free it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Set before show(), because changing the modality of a visible window has no effect until it
    // is hidden and shown again.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

} // namespace

TestLoadRawCMUDictUnit::TestLoadRawCMUDictUnit(QObject *parent)
    : TestBaseUnit(parent)
{
}

void TestLoadRawCMUDictUnit::exec()
{
    FileDialogs::open(nullptr, FileDialogs::Mode::Open, QString(), QString(),
        QStringLiteral("CMUDict rep file (*.rep);; All Files (*)"), this,
        [](const QString &path) {
            if (path.isEmpty()) {
                QOV_LOG_INFO << "No file specified.";
                return;
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                QOV_LOG_WARN << "cannot read" << path << file.errorString();
                showResultBox(QMessageBox::Critical,
                    QStringLiteral("Error occurred when load CMUDict raw data."));
                return;
            }
            if (CMUDictHelper::instance()->loadDictFromRaw(file.readAll()))
                showResultBox(QMessageBox::Information,
                    QStringLiteral("Successfully loaded CMUDict raw data."));
            else
                showResultBox(QMessageBox::Critical,
                    QStringLiteral("Error occurred when load CMUDict raw data."));
        });
}
