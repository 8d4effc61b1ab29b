/*
 * Chooses on each request between the audio page and a notice, going by whether the bridge is
 * active. areaWidget() drops the widget that no longer fits before it returns the other one, while
 * updateSetting() refreshes the audio page if there is one and leaves the notice alone.
 */
#include "Feature/Settings/Model/SettingsAudioPageModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Settings/Audio/SettingsAudioPage.h"

namespace {

constexpr int kLogoSize = 72;

// Deletion waits for the event loop because the scroll area may still hold the widget. Clearing
// the pointer now makes the next request build a new one.
template <typename T>
void dropLater(QPointer<T> &widget)
{
    if (widget)
        widget->deleteLater();
    widget = nullptr;
}

} // namespace

SettingsAudioPageModel::SettingsAudioPageModel(SettingsBaseModel *parentModel)
    : SettingsBaseModel(nullptr)
{
    Q_UNUSED(parentModel)
}

SettingsAudioPageModel::~SettingsAudioPageModel()
{
    dropLater(m_tipsWidget);
    dropLater(m_audioPage);
}

QWidget *SettingsAudioPageModel::areaWidget(const QVariant &argument)
{
    if (QOVBridgeService::instance()->isBridgeActive()) {
        dropLater(m_audioPage);
        return tipsWidget();
    }
    // The argument counts only when the page is made; a page already held is returned as it is.
    if (m_audioPage)
        return m_audioPage;
    dropLater(m_tipsWidget);
    m_audioPage = new SettingsAudioPage(nullptr);
    // An empty QVariant converts to false.
    m_audioPage->initViews(argument.toBool());
    return m_audioPage;
}

void SettingsAudioPageModel::switchViewMode(bool mode)
{
    Q_UNUSED(mode)
    dropLater(m_tipsWidget);
}

void SettingsAudioPageModel::updateSetting()
{
    if (!m_audioPage)
        return;
    m_audioPage->initViews(false);
    QOV_LOG_INFO;
}

QWidget *SettingsAudioPageModel::tipsWidget()
{
    if (m_tipsWidget)
        return m_tipsWidget;
    // Built without a parent, since the scroll area that shows the notice takes it over.
    auto *widget = new QWidget(nullptr);
    widget->setObjectName(QStringLiteral("audioBridgeTipsWidget"));
    auto *layout = new QVBoxLayout(widget);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(10);

    auto *logoRow = new QHBoxLayout;
    auto *logo = new QLabel(widget);
    logo->setObjectName(QStringLiteral("audioBridgeLogoLabel"));
    logo->setFixedSize(kLogoSize, kLogoSize);
    logo->setStyleSheet(QStringLiteral("image: url(:/res/Feature/Settings/logo.svg);"));
    logoRow->addStretch(1);
    logoRow->addWidget(logo);
    logoRow->addStretch(1);
    layout->addLayout(logoRow);

    auto *text = new QLabel(tr("QOV Bridge已连接，请在宿主中进行音频相关设置"), widget);
    text->setObjectName(QStringLiteral("audioBridgeTipsLabel"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 128); font-size: 13px;"));
    layout->addWidget(text);

    m_tipsWidget = widget;
    return widget;
}
