#include "Component/Plugin/Settings/SettingsPlugin.h"

#include <QMetaProperty>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"

SettingsPlugin *SettingsPlugin::instance()
{
    return singletonInstance<SettingsPlugin>();
}

SettingsPlugin::SettingsPlugin(QObject *parent)
    : QObject(parent)
{
    m_groups.insert(GeneralGroup, new SettingsGeneralDataGroup(this));
    m_groups.insert(AudioGroup, new SettingsAudioDataGroup(this));
}

SettingsGeneralDataGroup *SettingsPlugin::general() const
{
    return qobject_cast<SettingsGeneralDataGroup *>(m_groups.value(GeneralGroup));
}

SettingsAudioDataGroup *SettingsPlugin::audio() const
{
    return qobject_cast<SettingsAudioDataGroup *>(m_groups.value(AudioGroup));
}

void SettingsPlugin::load()
{
    for (SettingsBaseDataGroup *group : std::as_const(m_groups))
        group->load();
}

void SettingsPlugin::save()
{
    for (SettingsBaseDataGroup *group : std::as_const(m_groups))
        group->save();
}

void SettingsPlugin::applyUserAudioPreference()
{
    // The engine front does not take device, block-size, latency or sample-rate choices
    // yet; until it does, the stored values stay with this group and the engine keeps its
    // own defaults.
    const SettingsAudioDataGroup *settings = audio();
    if (!settings)
        return;
    QOV_LOG_DEBUG << "audio preference not applied, the engine takes none yet. deviceType:"
                  << settings->deviceType() << "inputDevice:" << settings->inputDevice()
                  << "outputDevice:" << settings->outputDevice()
                  << "outputDeviceChannel:" << settings->outputDeviceChannel()
                  << "bufferSize:" << settings->bufferSize()
                  << "latencyCompensation:" << settings->latencyCompensation()
                  << "sampleRate:" << settings->sampleRate();
}

void SettingsPlugin::internalTest()
{
    for (SettingsBaseDataGroup *group : std::as_const(m_groups)) {
        const QMetaObject *meta = group->metaObject();
        QOV_LOG_DEBUG << meta->className() << "=====";
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            QOV_LOG_DEBUG << property.name() << "=" << property.read(group);
        }
    }
}
