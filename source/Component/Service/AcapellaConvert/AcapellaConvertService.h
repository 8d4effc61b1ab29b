#pragma once

#include <QByteArray>
#include <QObject>

#include "Component/Service/AcapellaConvert/IVTPermissionProvider.h"

// The acapella-conversion service's hold on its AI-service permission. GUI thread only.
class AcapellaConvertService : public QObject, public IVTPermissionProvider
{
    Q_OBJECT

public:
    static AcapellaConvertService *instance();

    explicit AcapellaConvertService(QObject *parent = nullptr);

    // The token of the cached permission; empty when none.
    QByteArray token() const override;
    // Drops the cached permission whatever the argument, so that a permission of a previous
    // user is never reused; the next task asks the server again.
    void setAvailable(bool available);

private:
    QByteArray m_permissionToken;
};
