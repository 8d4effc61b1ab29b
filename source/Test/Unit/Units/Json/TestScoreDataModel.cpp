#include "Test/Unit/Units/Json/TestScoreDataModel.h"

TestScoreDataModel::TestScoreDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{
}

void TestScoreDataModel::setMajor(const QString &major)
{
    if (m_major == major)
        return;
    m_major = major;
    Q_EMIT majorChanged();
}

void TestScoreDataModel::setScore(float score)
{
    if (qFuzzyCompare(m_score, score))
        return;
    m_score = score;
    Q_EMIT scoreChanged();
}

TestScoreDataModel *TestScoreDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<TestScoreDataModel>(json);
}

TestScoreDataModel *TestScoreDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<TestScoreDataModel>(json);
}
