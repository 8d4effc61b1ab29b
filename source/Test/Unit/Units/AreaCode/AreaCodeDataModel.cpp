/*
 * Stores changes to three text properties, signalling just the real ones, and hands JSON parsing
 * to the base class's templates with this class as the type to build.
 */
#include "Test/Unit/Units/AreaCode/AreaCodeDataModel.h"

AreaCodeDataModel::AreaCodeDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{
}

void AreaCodeDataModel::setCn(const QString &cn)
{
    if (m_cn == cn)
        return;
    m_cn = cn;
    Q_EMIT cnChanged();
}

void AreaCodeDataModel::setEn(const QString &en)
{
    if (m_en == en)
        return;
    m_en = en;
    Q_EMIT enChanged();
}

void AreaCodeDataModel::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

// Parses the whole text: "86" gives 86, while "86x" fails and gives 0, the same result as the code
// "0".
int AreaCodeDataModel::getCodeNumber() const
{
    bool ok = false;
    const int number = m_code.toInt(&ok, 10);
    return ok ? number : 0;
}

AreaCodeDataModel *AreaCodeDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<AreaCodeDataModel>(json);
}

AreaCodeDataModel *AreaCodeDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<AreaCodeDataModel>(json);
}
