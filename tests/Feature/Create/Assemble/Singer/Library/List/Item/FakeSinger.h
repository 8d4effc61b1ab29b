#pragma once

#include <QColor>
#include <QImage>

#include "Component/Project/Singer/Singer.h"

// A singer of the test's own making: name, labels, native language, route and a head
// picture of one colour (none when the colour is invalid), in no registry.
class FakeSinger : public Singer
{
public:
    FakeSinger(const QString &name, const QList<QString> &labels, LanguageNS::Language language,
        const Router &router = {}, const QColor &headColor = {},
        const SingerIndex &index = {"#", 5})
        : Singer(name, labels, infoOf(index))
        , m_group(index.group)
        , m_language(language)
        , m_router(router)
    {
        if (headColor.isValid()) {
            m_head = QImage(48, 48, QImage::Format_ARGB32);
            m_head.fill(headColor);
        }
    }

    const QImage &head() const override { return m_head; }
    QImage head(const QSize &size) const override
    {
        return m_head.isNull() ? QImage() : m_head.scaled(size);
    }
    QString group() const override { return m_group; }
    LanguageNS::Language language() const override { return m_language; }
    Router defaultRouter() const override { return m_router; }

private:
    static SingerMixInfo infoOf(const SingerIndex &index)
    {
        SingerMixInfo info;
        info.group = index.group;
        info.id = index.id;
        return info;
    }

    QString m_group;
    LanguageNS::Language m_language;
    Router m_router;
    QImage m_head;
};
