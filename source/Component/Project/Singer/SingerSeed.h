#pragma once

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/IndexHash.h"
#include "Component/Project/Singer/Router.h"

// One of the server's base voices from which mixes are composed, and the owner of the seed
// and router registries filled from the server's seed list. Registries are written on the
// GUI thread only; the look-ups are read-only and may run on the project reader's threads.
class SingerSeed
{
public:
    SingerSeed(qint64 code, const QString &name, const QList<QString> &labels,
        const QSet<LanguageNS::Language> &forbiddenLanguages, bool shown, bool mixable);

    qint64 code() const { return m_code; }
    const QString &name() const { return m_name; }
    const QList<QString> &labels() const { return m_labels; }
    const QSet<LanguageNS::Language> &forbiddenLanguages() const { return m_forbiddenLanguages; }
    const QImage &head() const { return m_head; }
    bool mixable() const { return m_mixable; }
    // Listed for display and usable in a mix.
    bool showable() const { return m_shown && m_mixable; }
    // Whether the signed-in user's mixed-singer library collects this seed; asked every call.
    bool isCollected() const;
    void setHead(const QImage &head);

    // Registers one object of the server's "seed_list"; a code already registered returns
    // the registered seed untouched.
    static std::shared_ptr<SingerSeed> regist(const QJsonObject &object);
    // Registers one object of the server's "router_list"; the first router of an id wins.
    static void registRouter(const QJsonObject &object);
    // Empties both registries; seeds others hold stay alive.
    static void clear();

    // Empty pointer for an unknown code.
    static std::shared_ptr<SingerSeed> getSingerSeed(qint64 code);
    // One entry per seed code of the router, empty where no seed of that code is registered;
    // empty for an unknown router.
    static QList<std::shared_ptr<SingerSeed>> getAllSeedInRouter(qint64 routerId);
    // A copy, or the default router (id -1) for an unknown id.
    static Router getRouter(qint64 id);
    static QList<qint64> getAllRouterId();
    static QList<Router> getAllRouter();
    // True when no seed is registered (routers do not count).
    static bool isEmpty();

    static IndexHash<long long, std::shared_ptr<SingerSeed>> singerSeeds;
    static IndexHash<long long, Router> routers;

private:
    qint64 m_code = 0;
    QString m_name;
    QList<QString> m_labels;
    QSet<LanguageNS::Language> m_forbiddenLanguages;
    bool m_shown = false;
    bool m_mixable = false;
    QImage m_head;
};
