#pragma once

#include "Feature/Import/PieceDocumentImporter.h"

// Sequence files (the synthesis JSON of one piece). Not registered with the import manager.
// GUI thread only.
class QOVSImporter : public PieceDocumentImporter
{
public:
    QString formatName() const override;
    QStringList supportedExtensions() const override;
    ForeignProjectIODefines::ForeignProjectFormat format() const override;

protected:
    std::shared_ptr<SingPatternInfo> readPattern(const QJsonObject &piece) const override;
};
