#pragma once

#include <QJsonObject>

#include "Component/Project/Singer/IndexHash.h"
#include "Component/Project/Singer/RegisteredSinger.h"

// A voice of the server's official singer list, and the process-wide registry of them.
// The registry is written on the GUI thread; getSinger, defaultSinger and the lists are
// read-only and also run on the project reader's threads.
class OfficialSinger : public RegisteredSinger
{
public:
    // The name comes from the recipe, whose own name is then cleared: a track that takes an
    // official singer shows the registry's name.
    OfficialSinger(LanguageNS::Language language, const QList<QString> &labels,
        const SingerMixInfo &info, const QList<long long> &routerIds, bool isNew);

    QString group() const override;
    // The router of the first router id; the default router when there is none.
    Router defaultRouter() const override;

    bool isNew() const { return m_isNew; }
    const QList<long long> &routerIds() const { return m_routerIds; }

    // Registers one object of the server's official list; a code already registered
    // returns the registered singer and changes nothing.
    static std::shared_ptr<OfficialSinger> registerSinger(const QJsonObject &object);
    // Empties the registry and the styles; the new-singer count becomes 0.
    static void clear();
    static std::shared_ptr<OfficialSinger> getSinger(long long code);
    // The first singer in registry order, or an empty pointer.
    static std::shared_ptr<OfficialSinger> defaultSinger();
    static QList<std::shared_ptr<OfficialSinger>> allOfficialSingers();
    static int allSingerCount();
    static int allNewSingerCount();
    static void setStyles(const QList<QString> &styles);
    static const QList<QString> &allStyles();
    static bool isEmpty();

    static const QString GROUP;
    static IndexHash<long long, std::shared_ptr<OfficialSinger>> singers;
    static QList<QString> styles;
    static int newSingerCount;

private:
    QList<long long> m_routerIds;
    bool m_isNew = false;
};
