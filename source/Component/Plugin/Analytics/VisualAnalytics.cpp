#include "Component/Plugin/Analytics/VisualAnalytics.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/Utils/Screen/ScreenUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Analytics/VisualAnalyticsDialog.h"
#include "Component/Plugin/Analytics/VisualAnalyticsToast.h"
#include "Component/Plugin/Analytics/internal/AnalyticsVariantText.h"

VisualAnalytics::VisualAnalytics(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
    , m_file(new QSaveFile(filePath, this))
{
    if (!PrivateFolder::openOwnerOnly(*m_file))
        QOV_LOG_WARN << "analytics record file cannot be opened:" << m_file->errorString();
}

VisualAnalytics::~VisualAnalytics()
{
    delete m_dialog.data();
    if (m_file->isOpen() && !m_file->commit())
        QOV_LOG_WARN << "analytics record file not written:" << m_file->errorString();
    // A viewer that recorded nothing leaves nothing behind.
    QFile file(m_filePath);
    if (file.exists() && file.size() == 0)
        file.remove();
}

QString VisualAnalytics::record(const QString &name, const QHash<QString, QVariant> &properties)
{
    QString text = QStringLiteral("【Event Name】: ") + name + QStringLiteral(",\n")
        + QStringLiteral("【Properties】: {\n");
    QStringList keys = properties.keys();
    keys.sort();
    for (const QString &key : keys) {
        text += QStringLiteral("    ") + key + QStringLiteral(": ")
            + AnalyticsVariantText::toText(properties.value(key)) + QStringLiteral(",\n");
    }
    text += QStringLiteral("}\n\n");
    return text;
}

void VisualAnalytics::enqueue(const QString &name, const QHash<QString, QVariant> &properties)
{
    const QString text = record(name, properties);
    if (m_file->isOpen()) {
        QTextStream stream(m_file);
        stream << text;
        stream.flush();
    }
    m_queue.enqueue({name, properties});
    if (m_dialog)
        m_dialog->appendEventText(text.chopped(1));
    else
        m_textBuffer += text;
    startToast();
}

void VisualAnalytics::showVisualAnalyticsDialog()
{
    if (!m_dialog)
        initWidgets();
    ScreenUtils::moveToMainScreenCenter(m_dialog);
    m_dialog->show();
    m_dialog->raise();
}

QString VisualAnalytics::settingsFilePath()
{
    return PathHelper::appendComponent(FileManager::getUserDefaultsFolderPath(), kSettingsFile);
}

void VisualAnalytics::setShowVisualAnalyticsToast(bool show)
{
    UserDefaults::setString(settingsFilePath(), kSettingsGroup, kShowToastKey,
        show ? QStringLiteral("true") : QStringLiteral("false"));
}

bool VisualAnalytics::getShowVisualAnalyticsToast() const
{
    const QString path = settingsFilePath();
    if (!UserDefaults::exist(path, kSettingsGroup, kShowToastKey))
        return false;
    return UserDefaults::getString(path, kSettingsGroup, kShowToastKey).toLower()
        == QLatin1String("true");
}

void VisualAnalytics::startToast()
{
    while (!m_queue.isEmpty() && !m_toastShowing && getShowVisualAnalyticsToast()) {
        const auto [name, properties] = m_queue.dequeue();
        VisualAnalyticsToast *toast
            = VisualAnalyticsToast::toast(name, properties, kToastDurationMs);
        if (!toast)
            continue; // nothing to show for it; the next one may be
        m_toastShowing = true;
        connect(toast, &QObject::destroyed, this, [this] {
            m_toastShowing = false;
            startToast();
        });
    }
}

void VisualAnalytics::initWidgets()
{
    m_dialog = new VisualAnalyticsDialog();
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    VisualAnalyticsDialog *dialog = m_dialog;
    // Closing deletes the dialog later; its text is taken now, while the view still exists,
    // and records stay one empty line apart across a close and a reopen.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        QString text = dialog->getEventText();
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        m_textBuffer = text.isEmpty() ? QString() : text + QStringLiteral("\n\n");
        if (m_dialog == dialog)
            m_dialog = nullptr;
    });
    connect(dialog, &VisualAnalyticsDialog::toastSwitched, this,
        &VisualAnalytics::setShowVisualAnalyticsToast);
    dialog->setFilePathLabel(m_filePath);
    dialog->setEventText(
        m_textBuffer.endsWith(QLatin1Char('\n')) ? m_textBuffer.chopped(1) : m_textBuffer);
    dialog->setToastSwitch(getShowVisualAnalyticsToast());
}
