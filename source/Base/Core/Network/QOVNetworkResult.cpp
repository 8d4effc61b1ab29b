#include "Base/Core/Network/QOVNetworkResult.h"

// The static initialiser runs once, even with several threads calling.
int QOVNetworkResult::registerMetaType()
{
    static const int id = qRegisterMetaType<QOVNetworkResult>("QOVNetworkResult");
    return id;
}
