#include "Base/Core/MetaRegistry/MetaRegistry.h"

#include <QMetaType>

#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Login/LoginInfoDataModel.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/Region/RegionItemDataModel.h"
#include "Component/Plugin/Region/RegionLanguageDataModel.h"
#include "Component/Plugin/Upgrade/UpgradeDataModel.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Service/IM/IMTokenDataModel.h"
#include "Component/Service/OSS/OSSTokenDataModel.h"

void MetaRegistry::registerMetaTypes()
{
    // One line per data model, in this fixed order:
    //   TestStudentDataModel, TestScoreDataModel,
    //   CSUserManualTextDataModel, CSUserManualDataModel, CSUnvoicePhoneTextDataModel,
    //   CSUnvoicePhoneDataModel, CSMultiPlanDataModel, CSAboutUsTextLangGroupDataModel,
    //   CSAboutUsTextLangAgreementDataModel, CSAboutUsTextLangDataModel, CSAboutUsDataModel,
    //   CSRegionDataModel, CSSvsSynthParamDataModel, CSSvsConfigTextDataModel,
    //   CSSvsConfigDataModel, ClientSetUpDataModel, RegionItemDataModel,
    //   RegionLanguageDataModel, UpgradeTipDataModel, UpgradeNoticeDataModel, UpgradeDataModel,
    //   LoginTokenDataModel, LoginInfoGoogleDataModel, LoginInfoEmailDataModel,
    //   LoginInfoRegisterDataModel, LoginInfoDataModel, UserDataModel, OSSTokenDataModel,
    //   IMTokenDataModel.
    // A model that does not exist yet gets its line at its place in that order once it does.
    qRegisterMetaType<CSUserManualTextDataModel>();
    qRegisterMetaType<CSUserManualDataModel>();
    qRegisterMetaType<CSUnvoicePhoneTextDataModel>();
    qRegisterMetaType<CSUnvoicePhoneDataModel>();
    qRegisterMetaType<CSMultiPlanDataModel>();
    qRegisterMetaType<CSAboutUsTextLangGroupDataModel>();
    qRegisterMetaType<CSAboutUsTextLangAgreementDataModel>();
    qRegisterMetaType<CSAboutUsTextLangDataModel>();
    qRegisterMetaType<CSAboutUsDataModel>();
    qRegisterMetaType<CSRegionDataModel>();
    qRegisterMetaType<CSSvsSynthParamDataModel>();
    qRegisterMetaType<CSSvsConfigTextDataModel>();
    qRegisterMetaType<CSSvsConfigDataModel>();
    qRegisterMetaType<ClientSetUpDataModel>();
    qRegisterMetaType<RegionItemDataModel>();
    qRegisterMetaType<RegionLanguageDataModel>();
    qRegisterMetaType<UpgradeTipDataModel>();
    qRegisterMetaType<UpgradeNoticeDataModel>();
    qRegisterMetaType<UpgradeDataModel>();
    qRegisterMetaType<LoginTokenDataModel>();
    qRegisterMetaType<LoginInfoGoogleDataModel>();
    qRegisterMetaType<LoginInfoEmailDataModel>();
    qRegisterMetaType<LoginInfoRegisterDataModel>();
    qRegisterMetaType<LoginInfoDataModel>();
    qRegisterMetaType<UserDataModel>();
    qRegisterMetaType<OSSTokenDataModel>();
    qRegisterMetaType<IMTokenDataModel>();
}
