/*
 * Hands the stored document to the piece reader.
 */
#include "Component/Service/AcapellaConvert/AcapellaConvertResult.h"

#include "Component/Project/PieceFileHelper.h"

std::shared_ptr<SingPatternInfo> AcapellaConvertResult::info(
    std::function<double(double)> timeToTick, std::function<double(double)> tickToTime,
    int durationTick, QString *error) const
{
    // The converters came by value, so moving them on leaves the caller's own untouched.
    return PieceFileHelper::fromJson(
        m_document, std::move(timeToTick), std::move(tickToTime), durationTick, error);
}
