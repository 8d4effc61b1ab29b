#pragma once

#include "Component/Project/Singer/Singer.h"

// What official and custom singers share: a singer of a server list, whose native language
// comes with the list and whose picture arrives later (null until then). GUI thread only,
// except the read-only registry look-ups of the subclasses.
class RegisteredSinger : public Singer
{
public:
    const QImage &head() const override;
    // The picture scaled and clipped to the size, centred.
    QImage head(const QSize &size) const override;
    LanguageNS::Language language() const override;

    // Called when the thumbnail has been loaded.
    void setHead(const QImage &head);

protected:
    RegisteredSinger(const QString &name, const QList<QString> &labels, const SingerMixInfo &info,
        LanguageNS::Language language);

private:
    QImage m_head;
    LanguageNS::Language m_language = LanguageNS::Language::INVALID;
};
