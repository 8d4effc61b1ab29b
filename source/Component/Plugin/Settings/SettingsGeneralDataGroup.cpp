/*
 * Keeps the general preferences in memory, writes each accepted value to the group "General" and
 * signals it. Enumerations are stored as integers and checked against their meta-object before an
 * integer from a file is cast back. Loading gives every setting a value, either the stored one or
 * a fallback, and passes it through the setter. The setters behave differently before and after
 * loading: until hasLoaded() is true they accept a value equal to the member, afterwards only a
 * changed one. The legacy import depends on that, because what it writes is what loadWorker()
 * reads next.
 */
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"

#include <QMetaEnum>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Plugin/Localize/LocalizePlugin.h"
#include "Component/Project/Language.h"

using InterfaceLanguageNS::InterfaceLanguage;
using SettingsGeneralDataDefine::PagingAnimationSpeed;
using SettingsGeneralDataDefine::PagingBypassVision;
using SettingsGeneralDataDefine::PagingTriggerPosition;
using SettingsGeneralDataDefine::TrackDefaultLanguageExtra;
using SettingsGeneralDataDefine::TrackDefaultLanguageT;

namespace {

const QString kInterfaceLanguageKey = QStringLiteral("InterfaceLanguage");
const QString kTrackDefaultLanguageKey = QStringLiteral("TrackDefaultLanguage");
const QString kPagingAnimationSpeedKey = QStringLiteral("PagingAnimationSpeed");
const QString kPagingTriggerPositionKey = QStringLiteral("PagingTriggerPosition");
const QString kPagingBypassVisionKey = QStringLiteral("PagingBypassVision");
const QString kShouldAutoReportCrashKey = QStringLiteral("ShouldAutoReportCrash");

// Groups and keys of the legacy file.
const QString kLegacyStatusGroup = QStringLiteral("Status");
const QString kLegacyCommonGroup = QStringLiteral("Common");
const QString kLegacyPageGroup = QStringLiteral("Page");

// valueToKey() returns null for an integer that no enumerator has: for PagingTriggerPosition, 2
// gives a name and 3 gives null. Enum must be registered with the meta-object system, as Q_ENUM_NS
// does, or this does not compile.
template <typename Enum>
bool namesEnumValue(int value)
{
    return QMetaEnum::fromType<Enum>().valueToKey(value) != nullptr;
}

} // namespace

SettingsGeneralDataGroup::SettingsGeneralDataGroup(QObject *parent)
    : SettingsBaseDataGroup(parent)
{ }

InterfaceLanguage SettingsGeneralDataGroup::interfaceLanguage() const
{
    return m_interfaceLanguage;
}

void SettingsGeneralDataGroup::setInterfaceLanguage(InterfaceLanguage language)
{
    // The argument says whether the value is unchanged, not whether it is valid; range checks
    // belong to the code that reads the files.
    if (!acceptsValue(language == m_interfaceLanguage))
        return;
    // Member, file and signal follow in this order in each setter, so a slot reading the getter or
    // the file finds the new value.
    m_interfaceLanguage = language;
    write(kInterfaceLanguageKey, static_cast<int>(language));
    Q_EMIT interfaceLanguageChanged();
}

TrackDefaultLanguageT SettingsGeneralDataGroup::trackDefaultLanguage() const
{
    return m_trackDefaultLanguage;
}

void SettingsGeneralDataGroup::setTrackDefaultLanguage(TrackDefaultLanguageT language)
{
    // Takes a plain int because the value may come from either of two enumerations.
    if (!acceptsValue(language == m_trackDefaultLanguage))
        return;
    m_trackDefaultLanguage = language;
    write(kTrackDefaultLanguageKey, language);
    Q_EMIT trackDefaultLanguageChanged();
}

PagingAnimationSpeed SettingsGeneralDataGroup::pagingAnimationSpeed() const
{
    return m_pagingAnimationSpeed;
}

void SettingsGeneralDataGroup::setPagingAnimationSpeed(PagingAnimationSpeed speed)
{
    if (!acceptsValue(speed == m_pagingAnimationSpeed))
        return;
    m_pagingAnimationSpeed = speed;
    write(kPagingAnimationSpeedKey, static_cast<int>(speed));
    Q_EMIT pagingAnimationSpeedChanged();
}

PagingTriggerPosition SettingsGeneralDataGroup::pagingTriggerPosition() const
{
    return m_pagingTriggerPosition;
}

void SettingsGeneralDataGroup::setPagingTriggerPosition(PagingTriggerPosition position)
{
    if (!acceptsValue(position == m_pagingTriggerPosition))
        return;
    m_pagingTriggerPosition = position;
    write(kPagingTriggerPositionKey, static_cast<int>(position));
    Q_EMIT pagingTriggerPositionChanged();
}

PagingBypassVision SettingsGeneralDataGroup::pagingBypassVision() const
{
    return m_pagingBypassVision;
}

void SettingsGeneralDataGroup::setPagingBypassVision(PagingBypassVision bypass)
{
    if (!acceptsValue(bypass == m_pagingBypassVision))
        return;
    m_pagingBypassVision = bypass;
    write(kPagingBypassVisionKey, static_cast<int>(bypass));
    Q_EMIT pagingBypassVisionChanged();
}

bool SettingsGeneralDataGroup::shouldAutoReportCrash() const
{
    return m_shouldAutoReportCrash;
}

void SettingsGeneralDataGroup::setShouldAutoReportCrash(bool shouldReport)
{
    if (!acceptsValue(shouldReport == m_shouldAutoReportCrash))
        return;
    m_shouldAutoReportCrash = shouldReport;
    write(kShouldAutoReportCrashKey, shouldReport);
    Q_EMIT shouldAutoReportCrashChanged();
}

QString SettingsGeneralDataGroup::groupName() const
{
    return QStringLiteral("General");
}

// Before loading has finished, the result is true even for an unchanged value; afterwards it is
// true only for a change. If an imported value equal to the member were dropped during loading,
// its key would stay missing and loadWorker() would put the fallback in its place, for example the
// system's language instead of the imported one.
bool SettingsGeneralDataGroup::acceptsValue(bool unchanged) const
{
    return !(hasLoaded() && unchanged);
}

void SettingsGeneralDataGroup::loadWorker()
{
    // A stored value counts only when it names a value of its enumeration.
    const auto storedEnum = [this](const QString &key, int *value) {
        // The flag matters because a missing key yields 0, and 0 can be a real choice: without it,
        // an absent PagingAnimationSpeed would load as Never instead of Standard.
        bool ok = false;
        *value = variantToInt(read(key, QVariant()), &ok);
        return ok;
    };
    int stored = 0;

    if (storedEnum(kInterfaceLanguageKey, &stored) && namesEnumValue<InterfaceLanguage>(stored)) {
        setInterfaceLanguage(static_cast<InterfaceLanguage>(stored));
    } else {
        // With no usable stored language, the first one resolved from the system is taken. The
        // setter writes it, so the next load finds it stored and does not ask the system again.
        const QList<InterfaceLanguage> langList = LocalizePlugin::resolveFromSystemLanguage();
        A_ASSERT(!langList.isEmpty());
        // The emptiness test keeps first() from being called on an empty list.
        setInterfaceLanguage(langList.isEmpty() ? InterfaceLanguage::English : langList.first());
    }

    // Either enumeration may name the integer. For example, -1 passes as UseSingerNative and
    // 2147483647 as UseUILang, while a number found in neither falls back to UseUILang.
    if (storedEnum(kTrackDefaultLanguageKey, &stored)
        && (namesEnumValue<LanguageNS::Language>(stored)
            || namesEnumValue<TrackDefaultLanguageExtra>(stored)))
        setTrackDefaultLanguage(stored);
    else
        setTrackDefaultLanguage(static_cast<int>(TrackDefaultLanguageExtra::UseUILang));

    // A stored 2 loads as Slow; a stored 3 names nothing and becomes Standard, which also replaces
    // the 3 in the file.
    if (storedEnum(kPagingAnimationSpeedKey, &stored)
        && namesEnumValue<PagingAnimationSpeed>(stored))
        setPagingAnimationSpeed(static_cast<PagingAnimationSpeed>(stored));
    else
        setPagingAnimationSpeed(PagingAnimationSpeed::Standard);

    if (storedEnum(kPagingTriggerPositionKey, &stored)
        && namesEnumValue<PagingTriggerPosition>(stored))
        setPagingTriggerPosition(static_cast<PagingTriggerPosition>(stored));
    else
        setPagingTriggerPosition(PagingTriggerPosition::Percent90);

    if (storedEnum(kPagingBypassVisionKey, &stored) && namesEnumValue<PagingBypassVision>(stored))
        setPagingBypassVision(static_cast<PagingBypassVision>(stored));
    else
        setPagingBypassVision(PagingBypassVision::LessThanHalf5Seconds);

    bool ok = false;
    // A stored "0" or "false" turns reporting off. A missing key or unreadable text leaves ok
    // false and turns it on.
    const bool report = variantToBool(read(kShouldAutoReportCrashKey, QVariant()), &ok);
    setShouldAutoReportCrash(ok ? report : true);
}

// Writes the members directly, without signals, in the integer form that loadWorker() reads.
void SettingsGeneralDataGroup::saveWorker()
{
    write(kInterfaceLanguageKey, static_cast<int>(m_interfaceLanguage));
    write(kTrackDefaultLanguageKey, m_trackDefaultLanguage);
    write(kPagingAnimationSpeedKey, static_cast<int>(m_pagingAnimationSpeed));
    write(kPagingTriggerPositionKey, static_cast<int>(m_pagingTriggerPosition));
    write(kPagingBypassVisionKey, static_cast<int>(m_pagingBypassVision));
    write(kShouldAutoReportCrashKey, m_shouldAutoReportCrash);
}

bool SettingsGeneralDataGroup::hasLegacyConfig() const
{
    return true;
}

// Applies only legacy values that are present and valid. No fallback is set here, since a key left
// unwritten gets one from loadWorker(), which load() calls next.
void SettingsGeneralDataGroup::loadLegacyWorker()
{
    const auto legacyInt = [this](const QString &group, const QString &key, int *value) {
        bool ok = false;
        *value = variantToInt(readLegacy(group, key), &ok);
        return ok;
    };
    int value = 0;

    // The legacy language counts only when Lan in "Status" is 1. Both reads share value, so the
    // order of the conditions matters: the 1 must be compared before the second read overwrites
    // it. With a 0 there, the language is left to loadWorker().
    if (legacyInt(kLegacyStatusGroup, QStringLiteral("Lan"), &value) && value == 1
        && legacyInt(kLegacyCommonGroup, QStringLiteral("Lan"), &value)
        && namesEnumValue<InterfaceLanguage>(value))
        setInterfaceLanguage(static_cast<InterfaceLanguage>(value));

    // The integer is carried over unconverted, so it gets the same two-enumeration check as a
    // stored one.
    if (legacyInt(kLegacyCommonGroup, QStringLiteral("TrackLang"), &value)
        && (namesEnumValue<LanguageNS::Language>(value)
            || namesEnumValue<TrackDefaultLanguageExtra>(value)))
        setTrackDefaultLanguage(value);

    // Flag guards all three paging values; unless it is 1, they are ignored even if present.
    // Inside, each value is checked on its own, so one bad entry does not hold back the others.
    if (legacyInt(kLegacyStatusGroup, QStringLiteral("Flag"), &value) && value == 1) {
        if (legacyInt(kLegacyPageGroup, QStringLiteral("Animation"), &value)
            && namesEnumValue<PagingAnimationSpeed>(value))
            setPagingAnimationSpeed(static_cast<PagingAnimationSpeed>(value));
        if (legacyInt(kLegacyPageGroup, QStringLiteral("Position"), &value)
            && namesEnumValue<PagingTriggerPosition>(value))
            setPagingTriggerPosition(static_cast<PagingTriggerPosition>(value));
        if (legacyInt(kLegacyPageGroup, QStringLiteral("LoseFlag"), &value)
            && namesEnumValue<PagingBypassVision>(value))
            setPagingBypassVision(static_cast<PagingBypassVision>(value));
    }

    bool ok = false;
    const bool report
        = variantToBool(readLegacy(kLegacyCommonGroup, QStringLiteral("AutoCrashReport")), &ok);
    // Without a readable legacy value the setter is not called, and loadWorker() decides.
    if (ok)
        setShouldAutoReportCrash(report);
}
