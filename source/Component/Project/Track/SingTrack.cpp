/*
 * Binds a pattern list to one singer and a default lyric language. Building from a record and
 * writing one back mirror each other: the constructor turns pattern records into patterns through
 * the factory, and singInfo() fills metaInfo() up with the records of the current patterns. The
 * typed walks forward to the unchecked casts of the base, which the exact type test in
 * isCompatibleWith justifies. Randomising changes the singer and the patterns in place from one
 * shared clock reading.
 */
#include "Component/Project/Track/SingTrack.h"

#include <QDateTime>
#include <QMetaEnum>

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Component/Project/Pattern/PatternFactory.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Pattern/internal/DoubleTrackRandom.h"

namespace {

// Interface languages other than Chinese and Japanese lead to English.
LanguageNS::Language languageOfInterface(InterfaceLanguageNS::InterfaceLanguage interface)
{
    using InterfaceLanguageNS::InterfaceLanguage;
    using LanguageNS::Language;
    switch (interface) {
    case InterfaceLanguage::Chinese:
        return Language::CHN;
    case InterfaceLanguage::Japanese:
        return Language::JPN;
    default:
        return Language::ENG;
    }
}

} // namespace

SingTrack::SingTrack(const std::shared_ptr<SingTrackInfo> &info)
    : PatternTrack(info)
    , m_singer(info ? info->singer : SingerMixInfo())
    , m_defaultLanguage(info ? info->language : LanguageNS::Language::CHN)
{
    if (!info)
        return;
    // The virtual isCompatibleWith behind appendPattern already resolves to this class, as the
    // base part is complete; the same loop in the base constructor would reach a pure virtual.
    for (const auto &patternInfo : info->patterns)
        appendPattern(PatternFactory::create(patternInfo));
}

SingTrack::~SingTrack() = default;

QString SingTrack::defaultName() const
{
    return m_singer.finalName().first;
}

std::shared_ptr<TrackInfo> SingTrack::info() const
{
    return singInfo();
}

std::shared_ptr<TrackInfo> SingTrack::metaInfo() const
{
    auto record = std::make_shared<SingTrackInfo>();
    fillPureMetaInfo(record);
    record->singer = m_singer.info();
    record->language = m_defaultLanguage;
    return record;
}

std::shared_ptr<SingTrackInfo> SingTrack::singInfo() const
{
    // The cast holds because metaInfo() above builds a SingTrackInfo.
    auto record = std::static_pointer_cast<SingTrackInfo>(metaInfo());
    for (const auto &patternInfo : patternInfos())
        record->patterns.append(std::static_pointer_cast<SingPatternInfo>(patternInfo));
    return record;
}

bool SingTrack::isCompatibleWith(const std::shared_ptr<BasePattern> &pattern) const
{
    // typeid on the dereferenced pointer compares the dynamic type, so a class derived from
    // SingPattern is refused too; null stops at the first operand.
    return pattern && typeid(*pattern) == typeid(SingPattern);
}

bool SingTrack::isCompatibleWith(const std::shared_ptr<PatternInfo> &info) const
{
    return info && typeid(*info) == typeid(SingPatternInfo);
}

std::shared_ptr<SingPattern> SingTrack::getPatternAt(int index) const
{
    return getPatternAtAs<SingPattern>(index);
}

void SingTrack::foreachPattern(const std::function<void(std::shared_ptr<SingPattern>)> &f) const
{
    foreachPatternAs<SingPattern>(f);
}

void SingTrack::foreachPatternBreakable(
    const std::function<bool(std::shared_ptr<SingPattern>)> &f) const
{
    foreachPatternBreakableAs<SingPattern>(f);
}

void SingTrack::foreachPattern(
    const std::function<void(std::shared_ptr<SingPattern>, long long)> &f) const
{
    foreachPatternAs<SingPattern>(f);
}

void SingTrack::foreachPatternBreakable(
    const std::function<bool(std::shared_ptr<SingPattern>, long long)> &f) const
{
    foreachPatternBreakableAs<SingPattern>(f);
}

std::shared_ptr<SingPattern> SingTrack::findPatternIf(
    std::function<bool(std::shared_ptr<SingPattern>)> predicate) const
{
    return findPatternIfAs<SingPattern>(std::move(predicate));
}

void SingTrack::randomDouble(double similarity, bool affectPitch, bool affectVoiceMix)
{
    randomDouble(
        similarity, affectPitch, affectVoiceMix, QDateTime::currentDateTime().toMSecsSinceEpoch());
}

void SingTrack::randomDouble(
    double similarity, bool affectPitch, bool affectVoiceMix, qint64 epochMs)
{
    // Negated so that NaN, for which < is false, is refused as well.
    if (!(similarity < 1.0)) {
        QOV_LOG_WARN << "randomDouble: similarity must stay below 1, got" << similarity;
        return;
    }
    if (affectVoiceMix && m_singer.mixable()) {
        // Every weight is pulled into [s, 1 - s] first, so the move of s * v (at least half
        // of s, either way) stays inside [0, 1] before the clamp.
        const double s = (1.0 - similarity) * 0.2 / 0.3;
        // At similarity 0.85, s is 0.1 and lo 0.9, so a weight of 0.97 is pulled to 0.9 before it
        // moves. Below similarity 0.25 s exceeds lo; the outer max then yields s whatever the
        // weight, and the final clamp keeps the result within bounds.
        const double lo = 1.0 - s;
        DoubleTrackRandom random(epochMs);
        auto moved = [&](double weight) {
            return std::clamp(std::max(s, std::min(lo, weight)) + s * random.spread(), 0.0, 1.0);
        };
        IndexHash<long long, SingerComposition> &composition = m_singer.composition();
        // The keys are taken beforehand because the loop replaces entries in the hash; each entry
        // is edited as a copy and takes effect through replace().
        const QList<long long> codes = composition.keys();
        for (long long code : codes) {
            SingerComposition entry = composition.value(code);
            entry.setLock(false);
            entry.setStyle(moved(entry.style()));
            entry.setTimbre(moved(entry.timbre()));
            composition.replace(code, entry);
        }
    }
    for (int i = 0; i < patternCount(); ++i) {
        if (const std::shared_ptr<SingPattern> pattern = getPatternAt(i))
            pattern->randomDouble(similarity, affectPitch, epochMs);
    }
}

LanguageNS::Language SingTrack::determineNewTrackLanguage(LanguageNS::Language fallback)
{
    using LanguageNS::Language;
    using SettingsGeneralDataDefine::TrackDefaultLanguageExtra;
    const SettingsPlugin *settings = SettingsPlugin::instance();
    if (!settings)
        return fallback;
    // The two extra choices share this number with the languages and are tested before it is
    // looked up as a Language.
    const int setting = settings->general()->trackDefaultLanguage();
    if (setting == static_cast<int>(TrackDefaultLanguageExtra::UseSingerNative))
        return fallback;
    if (setting != static_cast<int>(TrackDefaultLanguageExtra::UseUILang)) {
        const bool known = QMetaEnum::fromType<Language>().valueToKey(setting) != nullptr;
        A_ASSERT(QMetaEnum::fromType<Language>().valueToKey(setting));
        if (known)
            return static_cast<Language>(setting);
        // A setting from elsewhere that names no language acts as the default, so a saved
        // project still opens.
    }
    // Reached by the interface choice and by a number that names no language.
    return languageOfInterface(settings->general()->interfaceLanguage());
}

QString SingTrack::defaultNameProvider(const SingerMix &singer)
{
    return singer.finalName().first;
}
