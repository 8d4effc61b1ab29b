#include "Test/Unit/TestBaseUnit.h"

TestBaseUnit::TestBaseUnit(QObject *parent)
    : QObject(parent)
{
}

void TestBaseUnit::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void TestBaseUnit::exec()
{
    Q_EMIT execCall();
}
