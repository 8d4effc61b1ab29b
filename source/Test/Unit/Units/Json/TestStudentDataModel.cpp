#include "Test/Unit/Units/Json/TestStudentDataModel.h"

namespace {

void deleteScores(QList<TestScoreDataModel *> *list)
{
    if (list)
        qDeleteAll(*list);
    delete list;
}

} // namespace

TestStudentDataModel::TestStudentDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{
}

TestStudentDataModel::~TestStudentDataModel()
{
    delete m_averageScore;
    deleteScores(m_scoreList);
    delete m_parents;
    delete m_simpleScores;
}

void TestStudentDataModel::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void TestStudentDataModel::setSid(int sid)
{
    if (m_sid == sid)
        return;
    m_sid = sid;
    Q_EMIT sidChanged();
}

void TestStudentDataModel::setGender(bool gender)
{
    if (m_gender == gender)
        return;
    m_gender = gender;
    Q_EMIT genderChanged();
}

void TestStudentDataModel::setAge(int age)
{
    if (m_age == age)
        return;
    m_age = age;
    Q_EMIT ageChanged();
}

void TestStudentDataModel::setHeight(float height)
{
    if (qFuzzyCompare(m_height, height))
        return;
    m_height = height;
    Q_EMIT heightChanged();
}

void TestStudentDataModel::setWeight(double weight)
{
    if (qFuzzyCompare(m_weight, weight))
        return;
    m_weight = weight;
    Q_EMIT weightChanged();
}

void TestStudentDataModel::setAverageScore(TestScoreDataModel *averageScore)
{
    if (m_averageScore == averageScore)
        return;
    delete m_averageScore;
    m_averageScore = averageScore;
    Q_EMIT averageScoreChanged();
}

void TestStudentDataModel::setScoreList(QList<TestScoreDataModel *> *scoreList)
{
    if (m_scoreList == scoreList)
        return;
    deleteScores(m_scoreList);
    m_scoreList = scoreList;
    Q_EMIT scoreListChanged();
}

void TestStudentDataModel::setParents(QList<QString> *parents)
{
    if (m_parents == parents)
        return;
    delete m_parents;
    m_parents = parents;
    Q_EMIT parentsChanged();
}

void TestStudentDataModel::setSimpleScores(QList<int> *simpleScores)
{
    if (m_simpleScores == simpleScores)
        return;
    delete m_simpleScores;
    m_simpleScores = simpleScores;
    Q_EMIT simpleScoresChanged();
}

QVariant TestStudentDataModel::metaContainerPropertyConvert(
    const QString &propertyName, void *list) const
{
    if (propertyName == QLatin1String("scoreList"))
        return QVariant::fromValue(static_cast<QList<TestScoreDataModel *> *>(list));
    return {};
}

QHash<QString, QString> TestStudentDataModel::metaPropertyAliasRegistry() const
{
    return {{QStringLiteral("sid"), QStringLiteral("server_id")}};
}

QStringList TestStudentDataModel::metaPropertyBlocklist() const
{
    return {QStringLiteral("gender")};
}

TestStudentDataModel *TestStudentDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<TestStudentDataModel>(json);
}

TestStudentDataModel *TestStudentDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<TestStudentDataModel>(json);
}
