/*
 * Declares one Qt property per preference, each with a getter, a setter, a signal without
 * arguments and a member that starts from a fixed value. Direct calls and writes through the
 * property system meet in the same setter, and acceptsValue() is the shared test for whether a
 * value goes on to be stored and signalled. The protected overrides plug the group into
 * SettingsBaseDataGroup, through which SettingsPlugin loads and saves it.
 * SettingsPlugin::internalTest() finds settings through their properties, so one added without
 * Q_PROPERTY would be missing from that log.
 */
#pragma once

#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Settings/SettingsBaseDataGroup.h"
#include "Component/Plugin/Settings/SettingsGeneralDataDefine.h"

// The group "General": interface language, language of new sing tracks, page turning of
// the editors while playing, automatic crash reports. Until the group has loaded, every
// setter writes and signals even an unchanged value; afterwards only changes do.
// GUI thread only.
class SettingsGeneralDataGroup : public SettingsBaseDataGroup
{
    Q_OBJECT
    Q_PROPERTY(int trackDefaultLanguage READ trackDefaultLanguage WRITE setTrackDefaultLanguage
            NOTIFY trackDefaultLanguageChanged)
    Q_PROPERTY(InterfaceLanguageNS::InterfaceLanguage interfaceLanguage READ interfaceLanguage WRITE
            setInterfaceLanguage NOTIFY interfaceLanguageChanged)
    Q_PROPERTY(SettingsGeneralDataDefine::PagingAnimationSpeed pagingAnimationSpeed READ
            pagingAnimationSpeed WRITE setPagingAnimationSpeed NOTIFY pagingAnimationSpeedChanged)
    Q_PROPERTY(SettingsGeneralDataDefine::PagingTriggerPosition pagingTriggerPosition READ
            pagingTriggerPosition WRITE setPagingTriggerPosition NOTIFY
                pagingTriggerPositionChanged)
    Q_PROPERTY(SettingsGeneralDataDefine::PagingBypassVision pagingBypassVision READ
            pagingBypassVision WRITE setPagingBypassVision NOTIFY pagingBypassVisionChanged)
    Q_PROPERTY(bool shouldAutoReportCrash READ shouldAutoReportCrash WRITE setShouldAutoReportCrash
            NOTIFY shouldAutoReportCrashChanged)

public:
    explicit SettingsGeneralDataGroup(QObject *parent = nullptr);

    // Takes effect at the next start.
    InterfaceLanguageNS::InterfaceLanguage interfaceLanguage() const;
    // Q_PROPERTY names this function as its WRITE accessor, so setting the property by name runs
    // the same code as calling it.
    void setInterfaceLanguage(InterfaceLanguageNS::InterfaceLanguage language);
    // A LanguageNS::Language or a SettingsGeneralDataDefine::TrackDefaultLanguageExtra.
    SettingsGeneralDataDefine::TrackDefaultLanguageT trackDefaultLanguage() const;
    void setTrackDefaultLanguage(SettingsGeneralDataDefine::TrackDefaultLanguageT language);
    // The result must stay convertible to the type named in Q_PROPERTY, because the code moc
    // generates assigns it to a variable of that type.
    SettingsGeneralDataDefine::PagingAnimationSpeed pagingAnimationSpeed() const;
    void setPagingAnimationSpeed(SettingsGeneralDataDefine::PagingAnimationSpeed speed);
    SettingsGeneralDataDefine::PagingTriggerPosition pagingTriggerPosition() const;
    void setPagingTriggerPosition(SettingsGeneralDataDefine::PagingTriggerPosition position);
    SettingsGeneralDataDefine::PagingBypassVision pagingBypassVision() const;
    void setPagingBypassVision(SettingsGeneralDataDefine::PagingBypassVision bypass);
    bool shouldAutoReportCrash() const;
    void setShouldAutoReportCrash(bool shouldReport);

Q_SIGNALS:
    // These signals carry no value, so a receiver calls the getter to learn the new one.
    void trackDefaultLanguageChanged();
    void interfaceLanguageChanged();
    void pagingAnimationSpeedChanged();
    void pagingTriggerPositionChanged();
    void pagingBypassVisionChanged();
    void shouldAutoReportCrashChanged();

protected:
    // Protected, so that callers holding a group go through the base class, as SettingsPlugin does
    // with load() and save().
    QString groupName() const override;
    void loadWorker() override;
    void saveWorker() override;
    bool hasLegacyConfig() const override;
    void loadLegacyWorker() override;

private:
    // A change, or any value while loading, is stored, written and signalled.
    bool acceptsValue(bool unchanged) const;

    // The initialisers give the settings defined values before anything stored has been read.
    InterfaceLanguageNS::InterfaceLanguage m_interfaceLanguage
        = InterfaceLanguageNS::InterfaceLanguage::English;
    // One number has to hold enumerators of two different enums, hence the cast to int here and
    // the int type of the property.
    SettingsGeneralDataDefine::TrackDefaultLanguageT m_trackDefaultLanguage
        = static_cast<int>(SettingsGeneralDataDefine::TrackDefaultLanguageExtra::UseUILang);
    SettingsGeneralDataDefine::PagingAnimationSpeed m_pagingAnimationSpeed
        = SettingsGeneralDataDefine::PagingAnimationSpeed::Standard;
    SettingsGeneralDataDefine::PagingTriggerPosition m_pagingTriggerPosition
        = SettingsGeneralDataDefine::PagingTriggerPosition::Percent90;
    SettingsGeneralDataDefine::PagingBypassVision m_pagingBypassVision
        = SettingsGeneralDataDefine::PagingBypassVision::LessThanHalf5Seconds;
    bool m_shouldAutoReportCrash = true;
};
