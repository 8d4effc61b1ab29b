#include "Test/Unit/Units/AiPluginTask/AiPluginTaskTestItem.h"

AiPluginTaskTestItem::AiPluginTaskTestItem(QObject *parent)
    : QObject(parent)
{ }

void AiPluginTaskTestItem::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void AiPluginTaskTestItem::click()
{
    Q_EMIT execCall();
}
