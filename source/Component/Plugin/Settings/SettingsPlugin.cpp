/*
 * Keeps the settings groups in one hash under their group numbers, so that loading, saving and
 * logging run over them through the base class without knowing the concrete types. The typed
 * accessors look a group up by number and cast it back. applyUserAudioPreference() reads the audio
 * group and passes its values on to the engine and the graph model, so the groups have to be
 * loaded before it if stored values are to arrive there.
 */
#include "Component/Plugin/Settings/SettingsPlugin.h"

#include <QMetaProperty>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"

SettingsPlugin *SettingsPlugin::instance()
{
    return singletonInstance<SettingsPlugin>();
}

SettingsPlugin::SettingsPlugin(QObject *parent)
    : QObject(parent)
{
    // The plugin is passed as the parent, which ties the lifetime of the group to it; the hash
    // holds plain pointers and deletes nothing.
    m_groups.insert(GeneralGroup, new SettingsGeneralDataGroup(this));
    m_groups.insert(AudioGroup, new SettingsAudioDataGroup(this));
}

SettingsGeneralDataGroup *SettingsPlugin::general() const
{
    // value() gives null for a number that is not in the hash and qobject_cast passes null
    // through, so the result is null rather than undefined.
    return qobject_cast<SettingsGeneralDataGroup *>(m_groups.value(GeneralGroup));
}

SettingsAudioDataGroup *SettingsPlugin::audio() const
{
    return qobject_cast<SettingsAudioDataGroup *>(m_groups.value(AudioGroup));
}

void SettingsPlugin::load()
{
    // QHash iterates in no defined order, so no group may rely on another one having loaded first.
    // std::as_const keeps the loop from detaching the hash.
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
    applyUserAudioPreference(RIRAudioEngine::instance(), RIRAudioGraphModel::instance());
}

void SettingsPlugin::applyUserAudioPreference(RIRAudioEngine *engine, RIRAudioGraphModel *model)
{
    // Before the device is set up the engine front keeps the device values as pending
    // settings and applies them, with fallbacks, once the device exists.
    const SettingsAudioDataGroup *settings = audio();
    if (!settings)
        return;
    // Engine and model are checked separately, so a caller can pass null for one and still have
    // the other set.
    if (engine) {
        engine->setCurrentAudioDeviceType(settings->deviceType());
        engine->setCurrentInputAudioDevice(settings->inputDevice());
        engine->setCurrentOutputAudioDevice(settings->outputDevice());
        engine->setCurrentOutputChannelsByName(settings->outputDeviceChannel());
        engine->setBufferSize(settings->bufferSize());
        engine->setFixedRecordDelayTime(settings->latencyCompensation());
    }
    if (model)
        model->setProjectSampleRate(settings->sampleRate());
}

void SettingsPlugin::internalTest()
{
    for (SettingsBaseDataGroup *group : std::as_const(m_groups)) {
        const QMetaObject *meta = group->metaObject();
        QOV_LOG_DEBUG << meta->className() << "=====";
        // Starting at propertyOffset() leaves out inherited properties such as objectName. The
        // general group declares six, so its loop runs from the offset to the offset plus 5.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            QOV_LOG_DEBUG << property.name() << "=" << property.read(group);
        }
    }
}
