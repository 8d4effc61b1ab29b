#include "Component/Service/Synthesis/SynthesisNetworkReply.h"

int SynthesisNetworkReply::registerMetaType()
{
    static const int id = qRegisterMetaType<SynthesisNetworkReply>("SynthesisNetworkReply");
    return id;
}
