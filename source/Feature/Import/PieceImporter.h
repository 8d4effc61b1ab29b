#pragma once

#include "Feature/Import/PieceDocumentImporter.h"

// Piece files (the piece JSON of the project model). Not registered with the import manager.
// GUI thread only.
class PieceImporter : public PieceDocumentImporter
{
public:
    QString formatName() const override;
    QStringList supportedExtensions() const override;
    ForeignProjectIODefines::ForeignProjectFormat format() const override;

protected:
    std::shared_ptr<SingPatternInfo> readPattern(const QJsonObject &piece) const override;
};
