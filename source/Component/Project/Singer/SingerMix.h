#pragma once

#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <utility>

#include "Component/Project/Language.h"
#include "Component/Project/Singer/IndexHash.h"
#include "Component/Project/Singer/Router.h"
#include "Component/Project/Singer/SingerComposition.h"
#include "Component/Project/Singer/SingerMixInfo.h"

// The name and avatar of a mix, swapped together by the voice-mix editor's undo commands.
struct SingerMixBasicInfo
{
    QString name;
    int head = -1;
};

// The state and the server's mix-info text of a mix, swapped together by undo commands.
struct SingerMixFlagInfo
{
    SingerState state = SingerState::Unmixed;
    QString mixinfo;
};

// The voice a sing track sings with, held by the track by value: where the voice came from
// (group, id), the name and avatar the user gave it, the synthesis route, the mixing state
// and the voice seeds with their weights, in recipe order and each code once. Built from a
// recipe, it keeps only the seeds the seed registry knows at that moment.
// GUI thread only (the registry look-ups are read-only).
class SingerMix
{
public:
    explicit SingerMix(const SingerMixInfo &info);

    // The recipe: the fields and one composition record per seed in table order.
    SingerMixInfo info() const;

    SingerMixBasicInfo basicInfo() const { return {m_name, m_head}; }
    void setBasicInfo(const SingerMixBasicInfo &info);
    SingerMixFlagInfo flagInfo() const { return {m_state, m_mixinfo}; }
    void setFlagInfo(const SingerMixFlagInfo &info);

    const QString &group() const { return m_group; }
    qint64 id() const { return m_id; }
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    void setHead(int head) { m_head = head; }
    qint64 routerId() const { return m_routerId; }
    void setRouterId(long long routerId) { m_routerId = routerId; }
    SingerState state() const { return m_state; }
    void setState(SingerState state) { m_state = state; }
    const QString &mixinfo() const { return m_mixinfo; }
    void setMixinfo(const QString &mixinfo) { m_mixinfo = mixinfo; }

    // The seeds by code, for changes (additions, removals, weights).
    IndexHash<long long, SingerComposition> &composition() { return m_composition; }
    const IndexHash<long long, SingerComposition> &getComposition() const { return m_composition; }

    // The text shown for the mix and whether it is a proper name (false: a placeholder).
    std::pair<QString, bool> finalName() const;

    // The avatar to show: the chosen avatar, else the picture of the official or custom
    // singer an unsaved or unmixed mix came from, else the empty image.
    const QImage &head() const;
    QImage head(const QSize &size) const;
    // The key views cache decorated avatars under: state, avatar index and id only.
    size_t headHash() const;

    // Languages the mix's seeds forbid, and all note languages but those.
    QSet<LanguageNS::Language> forbiddenLanguages() const;
    QSet<LanguageNS::Language> supportLanguages() const;

    // The registered router of the router id, or the empty router (id -1).
    Router router() const;

    // False when a registered seed of the mix may not be mixed.
    bool mixable() const;

private:
    QString m_group;
    qint64 m_id = -1;
    QString m_name;
    int m_head = -1;
    qint64 m_routerId = -1;
    SingerState m_state = SingerState::Unmixed;
    IndexHash<long long, SingerComposition> m_composition;
    QString m_mixinfo;
};
