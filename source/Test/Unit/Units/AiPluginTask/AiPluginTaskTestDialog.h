#pragma once

#include <functional>

#include <QList>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOpInfo.h"

class AiPluginTaskTestItem;
class AiPluginTaskUIOperation;
class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;

// Drives the AI task panel by hand: its two floating alerts and up to four fake task rows,
// without running any job. OK, Cancel and close only hide it; the slots outlive a hide, so
// a second run goes on where the first stopped. GUI thread only.
class AiPluginTaskTestDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit AiPluginTaskTestDialog(QWidget *parent = nullptr);
    ~AiPluginTaskTestDialog() override;

    QList<AiPluginTaskTestItem *> testItems() const { return items; }
    QListWidget *listWidget() const { return m_listWidget; }

public Q_SLOTS:
    void itemClicked(QListWidgetItem *item);

private:
    void makeTestItems();
    void addItem(const QString &title, std::function<void()> action);

    AiPluginTaskUIOpInfo musicSeparationOp1;
    AiPluginTaskUIOpInfo musicSeparationOp2;
    AiPluginTaskUIOpInfo acapellaConvertOp1;
    AiPluginTaskUIOpInfo acapellaConvertOp2;
    QList<AiPluginTaskTestItem *> items;

    QListWidget *m_listWidget = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
