#pragma once

#include <QList>
#include <QObject>

#include "Feature/AiPluginTask/UI/AiPluginTaskUI.h"

class AiPluginTaskUIOperation;

// The task rows of one kind of AI job, in the order they were added. The group owns its rows:
// a removed row is deleted at once, after the count signals, and the rest go with the group.
// totalCount is the number of rows, onGoingCount the number of Running ones; both are
// recounted (and signalled, also when unchanged) after every add, delete and status change.
// GUI thread only.
class AiPluginTaskUIGroup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int totalCount READ totalCount WRITE setTotalCount NOTIFY totalCountChanged)
    Q_PROPERTY(int onGoingCount READ onGoingCount WRITE setOnGoingCount NOTIFY onGoingCountChanged)

public:
    explicit AiPluginTaskUIGroup(QObject *parent = nullptr);
    ~AiPluginTaskUIGroup() override;

    // The next task id of the process, shared by all groups: 1001, 1002, ...; never reused.
    static int GetOneTaskId();

    AiPluginTaskUI::GroupType groupType() const { return m_groupType; }
    // Set by the manager right after creation, before any row is added.
    void setGroupType(AiPluginTaskUI::GroupType type) { m_groupType = type; }

    // A new row with this id and the group's kind; null (and a debug line) when the id is
    // taken.
    AiPluginTaskUIOperation *addOperation(int taskId);
    // The first row with this id, or null.
    AiPluginTaskUIOperation *getOperation(int taskId) const;
    // The position of the first row with this id, -1 when there is none.
    int getIndex(int taskId) const;
    // Removes the row, emits both counts and then deletes it; false when there is none.
    bool deleteOperation(int taskId);
    // A copy in insertion order; the group keeps ownership.
    QList<AiPluginTaskUIOperation *> getOperationList() const { return m_operations; }
    // The number of Running rows, counted now.
    int getOnGoingCount() const;

    int totalCount() const { return m_totalCount; }
    void setTotalCount(int totalCount);
    int onGoingCount() const { return m_onGoingCount; }
    void setOnGoingCount(int onGoingCount);

Q_SIGNALS:
    void totalCountChanged(int totalCount);
    void onGoingCountChanged(int onGoingCount);

private Q_SLOTS:
    void onOperationStatusChanged(AiPluginTaskUI::OperationStatus status);

private:
    AiPluginTaskUI::GroupType m_groupType = AiPluginTaskUI::NoGroup;
    QList<AiPluginTaskUIOperation *> m_operations;
    int m_totalCount = 0;
    int m_onGoingCount = 0;
};
