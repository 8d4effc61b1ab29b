/*
 * Keeps a list of task rows and two counts derived from it. Adding or removing a row, or a status
 * change in one, leads to a fresh recount, and the count signals carry the news to the manager.
 * The list is changed before the counts are set, so listeners that look at the rows see the new
 * state.
 */
#include "Feature/AiPluginTask/UI/AiPluginTaskUIGroup.h"

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "Feature/AiPluginTask/UI/internal/TaskModelUtils.h"

namespace {
// Shared by every group of the process; GUI thread only, so a plain integer.
int s_lastTaskId = 1000;
} // namespace

AiPluginTaskUIGroup::AiPluginTaskUIGroup(QObject *parent)
    : QObject(parent)
{ }

// The rows are created without a QObject parent, so nothing else deletes them. No count signal is
// emitted here.
AiPluginTaskUIGroup::~AiPluginTaskUIGroup()
{
    qDeleteAll(m_operations);
}

int AiPluginTaskUIGroup::GetOneTaskId()
{
    return ++s_lastTaskId;
}

AiPluginTaskUIOperation *AiPluginTaskUIGroup::addOperation(int taskId)
{
    if (getIndex(taskId) != -1) {
        QOV_LOG_DEBUG << "Task Id Already Exist" << taskId;
        return nullptr;
    }
    auto *operation = new AiPluginTaskUIOperation();
    // Id and kind are filled in before the row joins the list and the signals go out, so listeners
    // never meet a half-made row.
    operation->m_taskId = taskId;
    operation->m_groupType = m_groupType;
    m_operations.append(operation);
    connect(operation, &AiPluginTaskUIOperation::statusChanged, this,
        &AiPluginTaskUIGroup::onOperationStatusChanged);
    setTotalCount(m_operations.size());
    setOnGoingCount(getOnGoingCount());
    return operation;
}

AiPluginTaskUIOperation *AiPluginTaskUIGroup::getOperation(int taskId) const
{
    const int index = getIndex(taskId);
    return index == -1 ? nullptr : m_operations.at(index);
}

int AiPluginTaskUIGroup::getIndex(int taskId) const
{
    return taskmodel::indexOfKey(
        m_operations, taskId, [](const AiPluginTaskUIOperation *op) { return op->taskId(); });
}

bool AiPluginTaskUIGroup::deleteOperation(int taskId)
{
    const int index = getIndex(taskId);
    if (index == -1)
        return false;
    // Taken out of the list first, so that both counts below already leave it out.
    AiPluginTaskUIOperation *operation = m_operations.takeAt(index);
    // Listeners rebuild their views without the row while it still exists.
    setTotalCount(m_operations.size());
    setOnGoingCount(getOnGoingCount());
    delete operation;
    return true;
}

// Waiting and Cancelling rows do not count: rows that are Running, Waiting and Running give 2.
int AiPluginTaskUIGroup::getOnGoingCount() const
{
    return static_cast<int>(std::count_if(m_operations.cbegin(), m_operations.cend(),
        [](const auto *operation) { return operation->status() == AiPluginTaskUI::Running; }));
}

void AiPluginTaskUIGroup::setTotalCount(int totalCount)
{
    taskmodel::assign(this, m_totalCount, totalCount, &AiPluginTaskUIGroup::totalCountChanged);
}

void AiPluginTaskUIGroup::setOnGoingCount(int onGoingCount)
{
    taskmodel::assign(
        this, m_onGoingCount, onGoingCount, &AiPluginTaskUIGroup::onGoingCountChanged);
}

// The new status itself is not needed. Counting all rows again avoids having to know what the
// status was before.
void AiPluginTaskUIGroup::onOperationStatusChanged(AiPluginTaskUI::OperationStatus status)
{
    Q_UNUSED(status)
    setOnGoingCount(getOnGoingCount());
}
