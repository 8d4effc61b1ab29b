#include "Feature/Create/Assemble/Topbar/RIRTopbarModel.h"

RIRTopbarModel::RIRTopbarModel(QObject *parent)
    : RIRAsembleElementModel(parent)
{ }

void RIRTopbarModel::setAutoPage(bool on)
{
    m_tempCanceled = false;
    applyAutoPage(on);
}

void RIRTopbarModel::tempCancelAutoPage()
{
    if (!m_autoPage)
        return;
    m_tempCanceled = true;
    applyAutoPage(false);
}

void RIRTopbarModel::tempOpenAutoPage()
{
    if (!m_tempCanceled)
        return;
    m_tempCanceled = false;
    applyAutoPage(true);
}

void RIRTopbarModel::handleResetRecordState()
{
    // The transport bar with its record button is not built on this model yet.
}

void RIRTopbarModel::applyAutoPage(bool on)
{
    if (m_autoPage == on)
        return;
    m_autoPage = on;
    Q_EMIT autoPageChanged();
}
