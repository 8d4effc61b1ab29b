#pragma once

#include <QMap>
#include <QObject>

#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Template/TemplateProjectSource.h"
#include "Component/Project/Language.h"

// Which shipped template project belongs to a language. Whether its files exist is for
// the caller that copies them to find out. GUI thread only.
class TemplatePlugin : public QObject
{
    Q_OBJECT

public:
    static TemplatePlugin *instance();

    explicit TemplatePlugin(QObject *parent = nullptr);

    // Chinese and Japanese get their own template, every other value the English one.
    TemplateProjectSource getTemplateProjectSourceFor(
        InterfaceLanguageNS::InterfaceLanguage language) const;
    // A language without a template (INVALID) asserts and gets the English one.
    TemplateProjectSource getTemplateProjectSourceFor(LanguageNS::Language lang) const;

private:
    void init();

    QMap<LanguageNS::Language, TemplateProjectSource> m_templatePaths;
};
