/*
 * Implements the url, version and plain text shared by the configuration entries; the concrete
 * classes add their own factories.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSConfigEntryDataModel.h"

#include <QtGlobal>

CSConfigEntryDataModel::CSConfigEntryDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

QString CSConfigEntryDataModel::url() const
{
    return m_url;
}

void CSConfigEntryDataModel::setUrl(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

float CSConfigEntryDataModel::version() const
{
    return m_version;
}

void CSConfigEntryDataModel::setVersion(float version)
{
    // Relative comparison: 2.0 to 2.000001 is dropped as equal. From the initial 0.0 any other
    // value counts as a change, since the tolerance shrinks to zero there.
    if (qFuzzyCompare(m_version, version))
        return;
    m_version = version;
    Q_EMIT versionChanged();
}

CSConfigTextEntryDataModel::CSConfigTextEntryDataModel(QObject *parent)
    : CSConfigEntryDataModel(parent)
{ }

QString CSConfigTextEntryDataModel::text() const
{
    return m_text;
}

void CSConfigTextEntryDataModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}
