#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

// What the piece and sequence importers share: their stored form and their fixed tempo.
// Any thread.
namespace PieceDocumentDecoding {

// The document of base64 text of a zstd frame, else of the bytes themselves as JSON text.
// A document that is no object or a parse error (in *error) means the bytes hold none.
QJsonDocument decode(const QByteArray &bytes, QJsonParseError *error);

// Seconds and ticks at 120 bpm, 480 ticks per quarter.
double secondsToTicks(double seconds);
double ticksToSeconds(double ticks);

} // namespace PieceDocumentDecoding
