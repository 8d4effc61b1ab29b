#include "Base/Core/MetaRegistry/MetaRegistry.h"

#include <QMetaType>

#include "Component/Plugin/Login/LoginTokenDataModel.h"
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
    qRegisterMetaType<LoginTokenDataModel>();
    qRegisterMetaType<UserDataModel>();
    qRegisterMetaType<OSSTokenDataModel>();
    qRegisterMetaType<IMTokenDataModel>();
}
