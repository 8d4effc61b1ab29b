#pragma once

#include "Component/Project/Singer/IndexHash.h"
#include "Component/Project/Singer/Singer.h"

// A voice mix the user saved in the mixed-singer library; its group is the library owner's
// id. Also owns the table of the forty mixed-singer avatars. GUI thread only, except the
// read-only getSinger look-up.
class MixSinger : public Singer
{
public:
    MixSinger(LanguageNS::Language language, const QList<QString> &labels,
        const SingerMixInfo &info, const QString &group);

    // The avatar of the recipe's avatar index, or the empty image.
    const QImage &head() const override;
    QImage head(const QSize &size) const override;
    QString group() const override;
    LanguageNS::Language language() const override;
    // The router of the recipe's router id.
    Router defaultRouter() const override;

    // Replaces the whole recipe; the name stays.
    void setMixInfo(const SingerMixInfo &info);

    // The saved mixed singer of the id in the signed-in user's library, or an empty pointer.
    static std::shared_ptr<MixSinger> getSinger(qint64 id);

    // Starts decoding the forty avatars on a worker, for the next loadHead() to take. Any
    // thread.
    static void prefetchHead();
    // (Re)loads the forty avatars from the resources (or takes what prefetchHead decoded);
    // one that fails is kept as a null image. GUI thread.
    static void loadHead();
    // The avatar of an index, or the shared empty image.
    static const QImage &getHead(int index);
    // That avatar scaled and clipped to the size, centred.
    static QImage getHead(int index, const QSize &size);
    // Avatar indexes in load order.
    static QList<int> allHeadId();

    static IndexHash<int, QImage> headImages;

private:
    LanguageNS::Language m_language = LanguageNS::Language::INVALID;
    QString m_group;
};
