/*
 * Holds the picture and native language of a listed singer and answers the overrides from them.
 * Singers are shared by pointer, so one setHead call changes the picture for every holder, and
 * head() must cope with being called before it.
 */
#include "Component/Project/Singer/RegisteredSinger.h"

#include "Base/Core/QImage/QImageHelper.h"

RegisteredSinger::RegisteredSinger(const QString &name, const QList<QString> &labels,
    const SingerMixInfo &info, LanguageNS::Language language)
    : Singer(name, labels, info)
    , m_language(language)
{ }

const QImage &RegisteredSinger::head() const
{
    return m_head;
}

QImage RegisteredSinger::head(const QSize &size) const
{
    return QImageHelper::scaleAndClip(m_head, size, Qt::AlignCenter);
}

LanguageNS::Language RegisteredSinger::language() const
{
    return m_language;
}

void RegisteredSinger::setHead(const QImage &head)
{
    m_head = head;
}
