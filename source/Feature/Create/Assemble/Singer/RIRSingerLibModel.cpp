/*
 * Adds one empty, named child widget to the container's layout when the model is constructed. A
 * missing container or layout is logged and leaves panel() null, so callers have to check it.
 */
#include "Feature/Create/Assemble/Singer/RIRSingerLibModel.h"

#include <QLayout>
#include <QWidget>

#include "Base/Core/Log/QOVLog.h"

RIRSingerLibModel::RIRSingerLibModel(QWidget *container)
    : RIRAsembleElementModel(container)
{
    if (!container || !container->layout()) {
        QOV_LOG_WARN << "create failed.";
        return;
    }
    m_panel = new QWidget(container);
    m_panel->setObjectName(QStringLiteral("singerLibPanel"));
    // The column's own background comes from aiPage; the panel stays see-through.
    m_panel->setAttribute(Qt::WA_TranslucentBackground);
    container->layout()->addWidget(m_panel);
}

bool RIRSingerLibModel::reloadModule()
{
    return true;
}
