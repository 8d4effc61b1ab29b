// The preferences file "user_preference", and the legacy "config.ini" a group is imported
// from when the preferences file lacks it, read by the general and the audio group; what a
// load writes back reads again as the same values.
#include <QFile>
#include <QMetaEnum>

#include <tuple>

#include "Component/Plugin/Settings/SettingsAudioDataGroup.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "support/FuzzSupport.h"

namespace {

using namespace SettingsGeneralDataDefine;

template <typename Enum>
bool named(Enum value)
{
    return QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value)) != nullptr;
}

auto generalValues(const SettingsGeneralDataGroup &group)
{
    return std::make_tuple(group.interfaceLanguage(), group.trackDefaultLanguage(),
        group.pagingAnimationSpeed(), group.pagingTriggerPosition(), group.pagingBypassVision(),
        group.shouldAutoReportCrash());
}

auto audioValues(const SettingsAudioDataGroup &group)
{
    return std::make_tuple(group.deviceType(), group.inputDevice(), group.outputDevice(),
        group.outputDeviceChannel(), group.shouldNoticeForNewDevice(), group.sampleRate(),
        group.bufferSize(), group.latencyCompensation(), group.preBeatsLength());
}

template <typename Group, typename Values>
void loadTwice(bool importing, const Values &values)
{
    Group group;
    group.load();
    QOV_FUZZ_CHECK(group.hasLoaded());
    // After an import the group is in the preferences file, so the import runs once only.
    QOV_FUZZ_CHECK(!importing || group.configExists());
    Group again;
    again.load();
    QOV_FUZZ_CHECK(values(again) == values(group));
}

void checkGeneral(const SettingsGeneralDataGroup &group)
{
    QOV_FUZZ_CHECK(named(group.interfaceLanguage()));
    QOV_FUZZ_CHECK(named(group.pagingAnimationSpeed()));
    QOV_FUZZ_CHECK(named(group.pagingTriggerPosition()));
    QOV_FUZZ_CHECK(named(group.pagingBypassVision()));
}

void loadAll(bool importing)
{
    loadTwice<SettingsGeneralDataGroup>(importing, [](const SettingsGeneralDataGroup &group) {
        checkGeneral(group);
        return generalValues(group);
    });
    loadTwice<SettingsAudioDataGroup>(
        importing, [](const SettingsAudioDataGroup &group) { return audioValues(group); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const SettingsGeneralDataGroup paths;
    const QString preferences = paths.configPath();
    const QString legacy = paths.legacyConfigPath();

    // The input as the preferences file.
    QFile::remove(legacy);
    qovfuzz::writeSettingsFile(preferences, bytes);
    loadAll(false);

    // The input as the legacy file, with no preferences yet.
    QFile::remove(preferences);
    qovfuzz::writeSettingsFile(legacy, bytes);
    loadAll(true);
    QFile::remove(preferences);
    QFile::remove(legacy);
    return 0;
}
