#pragma once

#include <QJsonObject>

#include "Component/Project/Singer/IndexHash.h"
#include "Component/Project/Singer/RegisteredSinger.h"

// A voice the user trained (mine) or a team shared with the user, and the two process-wide
// registries of them. Registries are written on the GUI thread; getSinger and the lists are
// read-only and also run on the project reader's threads.
class CustomSinger : public RegisteredSinger
{
public:
    using Registry = IndexHash<long long, std::shared_ptr<CustomSinger>>;

    CustomSinger(LanguageNS::Language language, const QList<QString> &labels,
        const SingerMixInfo &info, bool isMine);

    QString group() const override;
    // The router of the recipe's router id.
    Router defaultRouter() const override;

    bool isMine() const { return m_isMine; }

    static std::shared_ptr<CustomSinger> registerMySinger(const QJsonObject &object);
    static std::shared_ptr<CustomSinger> registerCollaborateSinger(const QJsonObject &object);
    // Builds one singer and stores it unless the registry holds its id already; returns the
    // singer built, stored or not.
    static std::shared_ptr<CustomSinger> registerSinger(
        const QJsonObject &object, Registry &registry, bool isMine);
    static void clear();
    // The user's own singer of the id first, then the team's; else an empty pointer.
    static std::shared_ptr<CustomSinger> getSinger(long long id);
    static QList<std::shared_ptr<CustomSinger>> allMySingers();
    static QList<std::shared_ptr<CustomSinger>> allCollaborateSingers();
    static int allMySingerCount();
    static int allCollaborateSingerCount();
    static int allSingerCount();

    static const QString GROUP;
    static Registry mySingers;
    static Registry collaborateSingers;

private:
    bool m_isMine = false;
};
