#pragma once

#include <QJsonObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/Upgrade/UpgradeNoticeDataModel.h"
#include "Component/Plugin/Upgrade/UpgradeTipDataModel.h"

// The data object of the server's upgrade reply; owns its tip and notice. GUI thread.
class UpgradeDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(UpgradeTipDataModel *tip READ tip WRITE setTip NOTIFY tipChanged)
    Q_PROPERTY(UpgradeNoticeDataModel *notice READ notice WRITE setNotice NOTIFY noticeChanged)

public:
    Q_INVOKABLE explicit UpgradeDataModel(QObject *parent = nullptr);
    ~UpgradeDataModel() override;

    static UpgradeDataModel *fromJsonObject(const QJsonObject &json);
    static UpgradeDataModel *fromJsonString(const QString &json);

    // Null: no newer version offered.
    UpgradeTipDataModel *tip() const { return m_tip; }
    // Takes ownership; deletes the one it replaces.
    void setTip(UpgradeTipDataModel *tip);
    UpgradeNoticeDataModel *notice() const { return m_notice; }
    void setNotice(UpgradeNoticeDataModel *notice);

Q_SIGNALS:
    void tipChanged();
    void noticeChanged();

private:
    UpgradeTipDataModel *m_tip = nullptr;
    UpgradeNoticeDataModel *m_notice = nullptr;
};
