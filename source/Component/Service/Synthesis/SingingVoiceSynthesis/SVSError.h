#pragma once

#include <QMetaType>
#include <QString>

enum class SVSErrorType : qint32 {
    None = 0, // success, also the quiet end of work on a superseded piece
    Network = 1, // no usable answer (not 200 or 402), or a failed download
    Refused = 2, // the server answered 402; the run goes on
    Processing = 3, // an unusable reply or file, audio not taken, a failed token or mix step
};

// The outcome of a synthesis-side task; an empty error is success. Any thread.
class SVSError
{
public:
    SVSError() = default;
    SVSError(SVSErrorType type, const QString &error)
        : m_type(type)
        , m_error(error)
    { }

    SVSErrorType type() const { return m_type; }
    const QString &error() const { return m_error; }
    bool isError() const { return m_type != SVSErrorType::None; }

private:
    SVSErrorType m_type = SVSErrorType::None;
    QString m_error;
};

Q_DECLARE_METATYPE(SVSError)
