#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>

struct SingPatternInfo;

// The result document of one acapella conversion: a piece document (notes, breaths, curves on
// the axis of seconds from the vocal's start). A failed conversion carries an empty document.
// A plain value; any thread.
class AcapellaConvertResult
{
public:
    AcapellaConvertResult() = default;
    explicit AcapellaConvertResult(const QJsonObject &document)
        : m_document(document)
    { }

    const QJsonObject &document() const { return m_document; }
    bool isEmpty() const { return m_document.isEmpty(); }

    // The sing pattern of the document, read by the piece reader: timeToTick and tickToTime
    // convert between the vocal's seconds and pattern ticks; a durationTick of 0 derives the
    // length from the notes. Null, with the reader's message in *error when given, for a
    // document the reader refuses.
    std::shared_ptr<SingPatternInfo> info(std::function<double(double)> timeToTick,
        std::function<double(double)> tickToTime, int durationTick, QString *error = nullptr) const;

    bool operator==(const AcapellaConvertResult &other) const
    {
        return m_document == other.m_document;
    }
    bool operator!=(const AcapellaConvertResult &other) const { return !(*this == other); }

private:
    QJsonObject m_document;
};

Q_DECLARE_METATYPE(AcapellaConvertResult)
