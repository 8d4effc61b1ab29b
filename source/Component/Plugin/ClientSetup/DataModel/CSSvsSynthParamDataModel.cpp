/*
 * Holds the synthesis lengths as doubles that Qt's property system can read, write and watch. The
 * factories hand the JSON to the base class helpers with this class as the template type, and the
 * alias table pairs each property with its underscore name. Every setter takes the same steps:
 * leave when the value is practically unchanged, store it, then emit. The lengths are independent
 * of each other here, as no setter clamps its value or compares it with another length.
 */
#include "Component/Plugin/ClientSetup/DataModel/CSSvsSynthParamDataModel.h"

#include <QtGlobal>

CSSvsSynthParamDataModel::CSSvsSynthParamDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

CSSvsSynthParamDataModel::~CSSvsSynthParamDataModel()
{ }

CSSvsSynthParamDataModel *CSSvsSynthParamDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObjectOrDefault<CSSvsSynthParamDataModel>(json);
}

CSSvsSynthParamDataModel *CSSvsSynthParamDataModel::fromJsonString(const QString &json)
{
    return createFromJsonStringOrDefault<CSSvsSynthParamDataModel>(json);
}

// The left name must match the Q_PROPERTY name letter for letter and the right one is its alias in
// the JSON. A property added to the class with an underscore name needs its own pair here.
QHash<QString, QString> CSSvsSynthParamDataModel::metaPropertyAliasRegistry() const
{
    return {
        {QStringLiteral("brAddLen"), QStringLiteral("br_add_len")},
        {QStringLiteral("brMaxLen"), QStringLiteral("br_max_len")},
        {QStringLiteral("brMinLen"), QStringLiteral("br_min_len")},
        {QStringLiteral("brIntervalLen"), QStringLiteral("br_interval_len")},
        {QStringLiteral("noteMinLen"), QStringLiteral("note_min_len")},
        {QStringLiteral("pieceMaxLen"), QStringLiteral("piece_max_len")},
        {QStringLiteral("pieceSpaceLen"), QStringLiteral("piece_space_len")},
        {QStringLiteral("consonantMaxLen"), QStringLiteral("consonant_max_len")},
        {QStringLiteral("vowelMinLen"), QStringLiteral("vowel_min_len")},
    };
}

double CSSvsSynthParamDataModel::brAddLen() const
{
    return m_brAddLen;
}

void CSSvsSynthParamDataModel::setBrAddLen(double brAddLen)
{
    // The comparison is relative, to about one part in 10^12. A stored 0.3 and a computed 0.1 +
    // 0.2 differ only by about 5.6e-17, so they count as equal and nothing is emitted, while 0.31
    // is stored.
    if (qFuzzyCompare(m_brAddLen, brAddLen))
        return;
    // Stored before the signal, so a slot that calls brAddLen() already reads the new value.
    m_brAddLen = brAddLen;
    Q_EMIT brAddLenChanged();
}

double CSSvsSynthParamDataModel::brMaxLen() const
{
    return m_brMaxLen;
}

void CSSvsSynthParamDataModel::setBrMaxLen(double brMaxLen)
{
    if (qFuzzyCompare(m_brMaxLen, brMaxLen))
        return;
    m_brMaxLen = brMaxLen;
    Q_EMIT brMaxLenChanged();
}

double CSSvsSynthParamDataModel::brMinLen() const
{
    return m_brMinLen;
}

void CSSvsSynthParamDataModel::setBrMinLen(double brMinLen)
{
    // With 0 on one side only an exact 0 counts as equal, because the tolerance shrinks with the
    // smaller value. Going from 0 to 0.000001 is therefore stored and reported.
    if (qFuzzyCompare(m_brMinLen, brMinLen))
        return;
    m_brMinLen = brMinLen;
    Q_EMIT brMinLenChanged();
}

double CSSvsSynthParamDataModel::brIntervalLen() const
{
    return m_brIntervalLen;
}

void CSSvsSynthParamDataModel::setBrIntervalLen(double brIntervalLen)
{
    if (qFuzzyCompare(m_brIntervalLen, brIntervalLen))
        return;
    m_brIntervalLen = brIntervalLen;
    Q_EMIT brIntervalLenChanged();
}

double CSSvsSynthParamDataModel::noteMinLen() const
{
    return m_noteMinLen;
}

void CSSvsSynthParamDataModel::setNoteMinLen(double noteMinLen)
{
    if (qFuzzyCompare(m_noteMinLen, noteMinLen))
        return;
    m_noteMinLen = noteMinLen;
    Q_EMIT noteMinLenChanged();
}

double CSSvsSynthParamDataModel::pieceMaxLen() const
{
    return m_pieceMaxLen;
}

void CSSvsSynthParamDataModel::setPieceMaxLen(double pieceMaxLen)
{
    // The tolerance grows with the value: around 18.0 it is about 1.8e-11, so 18.001 is still a
    // change.
    if (qFuzzyCompare(m_pieceMaxLen, pieceMaxLen))
        return;
    m_pieceMaxLen = pieceMaxLen;
    Q_EMIT pieceMaxLenChanged();
}

double CSSvsSynthParamDataModel::pieceSpaceLen() const
{
    return m_pieceSpaceLen;
}

void CSSvsSynthParamDataModel::setPieceSpaceLen(double pieceSpaceLen)
{
    if (qFuzzyCompare(m_pieceSpaceLen, pieceSpaceLen))
        return;
    m_pieceSpaceLen = pieceSpaceLen;
    Q_EMIT pieceSpaceLenChanged();
}

double CSSvsSynthParamDataModel::consonantMaxLen() const
{
    return m_consonantMaxLen;
}

void CSSvsSynthParamDataModel::setConsonantMaxLen(double consonantMaxLen)
{
    if (qFuzzyCompare(m_consonantMaxLen, consonantMaxLen))
        return;
    m_consonantMaxLen = consonantMaxLen;
    Q_EMIT consonantMaxLenChanged();
}

double CSSvsSynthParamDataModel::vowelMinLen() const
{
    return m_vowelMinLen;
}

void CSSvsSynthParamDataModel::setVowelMinLen(double vowelMinLen)
{
    if (qFuzzyCompare(m_vowelMinLen, vowelMinLen))
        return;
    m_vowelMinLen = vowelMinLen;
    Q_EMIT vowelMinLenChanged();
}
