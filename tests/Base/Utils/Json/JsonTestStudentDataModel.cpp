/*
 * Starts JSON reads through the base class, answers the mapping's questions by property name, and
 * frees what the student holds.
 */
#include "Base/Utils/Json/JsonTestStudentDataModel.h"

JsonTestStudentDataModel::JsonTestStudentDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

// Null pointers are harmless here. The model lists need their elements freed before the list
// itself, while m_valueScores is a plain member, so just its elements are deleted.
JsonTestStudentDataModel::~JsonTestStudentDataModel()
{
    delete m_score;
    delete m_guest;
    delete m_intList;
    delete m_boolList;
    delete m_floatList;
    delete m_doubleList;
    delete m_stringList;
    deleteObjects(m_scoreList);
    deleteObjects(m_guestList);
    deleteObjects(m_clubList);
    qDeleteAll(m_valueScores);
}

JsonTestStudentDataModel *JsonTestStudentDataModel::fromJsonObject(const QJsonObject &json)
{
    return createFromJsonObject<JsonTestStudentDataModel>(json);
}

JsonTestStudentDataModel *JsonTestStudentDataModel::fromJsonString(const QString &json)
{
    return createFromJsonString<JsonTestStudentDataModel>(json);
}

// The cast must name the exact list type of the property, since void * carries none. Other names,
// "clubList" among them, get an invalid QVariant.
QVariant JsonTestStudentDataModel::metaContainerPropertyConvert(
    const QString &propertyName, void *list) const
{
    if (propertyName == QLatin1String("scoreList"))
        return QVariant::fromValue(static_cast<ScoreList *>(list));
    if (propertyName == QLatin1String("guestList"))
        return QVariant::fromValue(static_cast<GuestList *>(list));
    return {};
}

QHash<QString, QString> JsonTestStudentDataModel::metaPropertyAliasRegistry() const
{
    return {{QStringLiteral("sid"), QStringLiteral("server_id")}};
}

QStringList JsonTestStudentDataModel::metaPropertyBlocklist() const
{
    return {QStringLiteral("gender")};
}

bool JsonTestStudentDataModel::wasAssigned(const QString &propertyName) const
{
    return m_assigned.contains(propertyName);
}

void JsonTestStudentDataModel::setValueScores(const ScoreList &scores)
{
    m_assigned.append(QStringLiteral("valueScores"));
    // The same pointers must not be deleted and then stored again. A different list must share no
    // score with the old one.
    if (scores == m_valueScores)
        return;
    qDeleteAll(m_valueScores);
    m_valueScores = scores;
}
