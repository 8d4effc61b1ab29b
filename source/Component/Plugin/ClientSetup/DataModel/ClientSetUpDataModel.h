#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/ClientSetup/DataModel/CSAboutUsDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSMultiPlanDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSRegionDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUnvoicePhoneDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSUserManualDataModel.h"

// The client configuration of this launch, the reply's "data" object; an entry the
// server did not send stays null.
// GUI thread.
class ClientSetUpDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(CSMultiPlanDataModel *multiLanPlan READ multiLanPlan WRITE setMultiLanPlan NOTIFY
            multiLanPlanChanged)
    Q_PROPERTY(CSUnvoicePhoneDataModel *unvoicedPhone READ unvoicedPhone WRITE setUnvoicedPhone
            NOTIFY unvoicedPhoneChanged)
    Q_PROPERTY(CSAboutUsDataModel *aboutUs READ aboutUs WRITE setAboutUs NOTIFY aboutUsChanged)
    Q_PROPERTY(CSRegionDataModel *region READ region WRITE setRegion NOTIFY regionChanged)
    Q_PROPERTY(CSUserManualDataModel *userManual READ userManual WRITE setUserManual NOTIFY
            userManualChanged)
    Q_PROPERTY(
        CSSvsConfigDataModel *svsConfig READ svsConfig WRITE setSvsConfig NOTIFY svsConfigChanged)

public:
    Q_INVOKABLE explicit ClientSetUpDataModel(QObject *parent = nullptr);
    ~ClientSetUpDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static ClientSetUpDataModel *fromJsonObject(const QJsonObject &json);
    static ClientSetUpDataModel *fromJsonString(const QString &json);

    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    CSMultiPlanDataModel *multiLanPlan() const;
    // Takes ownership; the object held before is deleted.
    void setMultiLanPlan(CSMultiPlanDataModel *multiLanPlan);
    CSUnvoicePhoneDataModel *unvoicedPhone() const;
    // Takes ownership; the object held before is deleted.
    void setUnvoicedPhone(CSUnvoicePhoneDataModel *unvoicedPhone);
    CSAboutUsDataModel *aboutUs() const;
    // Takes ownership; the object held before is deleted.
    void setAboutUs(CSAboutUsDataModel *aboutUs);
    CSRegionDataModel *region() const;
    // Takes ownership; the object held before is deleted.
    void setRegion(CSRegionDataModel *region);
    CSUserManualDataModel *userManual() const;
    // Takes ownership; the object held before is deleted.
    void setUserManual(CSUserManualDataModel *userManual);
    CSSvsConfigDataModel *svsConfig() const;
    // Takes ownership; the object held before is deleted.
    void setSvsConfig(CSSvsConfigDataModel *svsConfig);

    // The synthesis parameters, never null: missing levels of the tree are created with the
    // built-in values and stay in it.
    CSSvsSynthParamDataModel *getSynthParam();

Q_SIGNALS:
    void multiLanPlanChanged();
    void unvoicedPhoneChanged();
    void aboutUsChanged();
    void regionChanged();
    void userManualChanged();
    void svsConfigChanged();

private:
    CSMultiPlanDataModel *m_multiLanPlan = nullptr;
    CSUnvoicePhoneDataModel *m_unvoicedPhone = nullptr;
    CSAboutUsDataModel *m_aboutUs = nullptr;
    CSRegionDataModel *m_region = nullptr;
    CSUserManualDataModel *m_userManual = nullptr;
    CSSvsConfigDataModel *m_svsConfig = nullptr;
};
