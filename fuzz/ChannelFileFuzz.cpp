// The user's copy of the installer's channel file, as every start reads it.
#include "Component/AppInfo/AppInfo.h"
#include "Component/Plugin/Channel/ChannelPlugin.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const QString path = qovfuzz::writeTempFile(QStringLiteral("user_source.json"), bytes);
    AppInfo *info = AppInfo::instance();
    QOV_FUZZ_CHECK(info != nullptr);
    info->setChannel(QStringLiteral("general"));
    ChannelPlugin plugin;
    plugin.setAppChannel(path);
    // A file that names no channel keeps the one there was.
    QOV_FUZZ_CHECK(!info->channel().isEmpty());
    return 0;
}
