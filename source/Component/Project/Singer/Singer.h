#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <memory>

#include "Component/Project/Language.h"
#include "Component/Project/Singer/Router.h"
#include "Component/Project/Singer/SingerIndex.h"
#include "Component/Project/Singer/SingerMixInfo.h"

// A voice a sing track can take: official, custom, mixed or the empty placeholder. Always
// held by std::shared_ptr and shared between registries, views and drags. Pictures on the
// GUI thread only; the registry look-ups behind getSinger are read-only.
class Singer
{
public:
    Singer(const QString &name, const QList<QString> &labels, const SingerMixInfo &info);
    virtual ~Singer();

    // The picture at its stored size.
    virtual const QImage &head() const = 0;
    // The picture made for a size.
    virtual QImage head(const QSize &size) const = 0;
    // The group text of the singer's index.
    virtual QString group() const = 0;
    // The native language.
    virtual LanguageNS::Language language() const = 0;
    // The synthesis route the singer proposes.
    virtual Router defaultRouter() const = 0;

    const QString &name() const { return m_name; }
    const QList<QString> &labels() const { return m_labels; }
    // The recipe a sing track copies when it takes the singer.
    const SingerMixInfo &info() const { return m_info; }
    qint64 id() const { return m_info.id; }
    SingerIndex index() const { return SingerIndex(group(), id()); }

    // The forbidden languages of every registered seed of the recipe.
    QSet<LanguageNS::Language> forbiddenLanguages() const;
    // The router's languages in order, without the forbidden ones.
    QList<LanguageNS::Language> supportedLanguages(const Router &router) const;

    // The official (group ""), custom (group "#") or mixed singer (any other group, looked up
    // in the current library by id) of the index; a new EmptySinger when there is none.
    // Never empty.
    static std::shared_ptr<Singer> getSinger(const SingerIndex &index);

protected:
    QString m_name;
    QList<QString> m_labels;
    SingerMixInfo m_info;
};
