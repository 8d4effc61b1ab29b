#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Test/Unit/Units/Json/TestScoreDataModel.h"

// The student owns everything its pointer properties hold; a setter that replaces one deletes
// what it held (a score list together with its scores).
class TestStudentDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int sid READ sid WRITE setSid NOTIFY sidChanged)
    Q_PROPERTY(bool gender READ gender WRITE setGender NOTIFY genderChanged)
    Q_PROPERTY(int age READ age WRITE setAge NOTIFY ageChanged)
    Q_PROPERTY(float height READ height WRITE setHeight NOTIFY heightChanged)
    Q_PROPERTY(double weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(TestScoreDataModel *averageScore READ averageScore WRITE setAverageScore NOTIFY
            averageScoreChanged)
    Q_PROPERTY(QList<TestScoreDataModel *> *scoreList READ scoreList WRITE setScoreList NOTIFY
            scoreListChanged)
    Q_PROPERTY(QList<QString> *parents READ parents WRITE setParents NOTIFY parentsChanged)
    Q_PROPERTY(QList<int> *simpleScores READ simpleScores WRITE setSimpleScores NOTIFY
            simpleScoresChanged)

public:
    Q_INVOKABLE explicit TestStudentDataModel(QObject *parent = nullptr);
    ~TestStudentDataModel() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    int sid() const { return m_sid; }
    void setSid(int sid);
    bool gender() const { return m_gender; }
    void setGender(bool gender);
    int age() const { return m_age; }
    void setAge(int age);
    float height() const { return m_height; }
    void setHeight(float height);
    double weight() const { return m_weight; }
    void setWeight(double weight);
    TestScoreDataModel *averageScore() const { return m_averageScore; }
    void setAverageScore(TestScoreDataModel *averageScore);
    QList<TestScoreDataModel *> *scoreList() const { return m_scoreList; }
    void setScoreList(QList<TestScoreDataModel *> *scoreList);
    QList<QString> *parents() const { return m_parents; }
    void setParents(QList<QString> *parents);
    QList<int> *simpleScores() const { return m_simpleScores; }
    void setSimpleScores(QList<int> *simpleScores);

    QVariant metaContainerPropertyConvert(const QString &propertyName, void *list) const override;
    QHash<QString, QString> metaPropertyAliasRegistry() const override;
    QStringList metaPropertyBlocklist() const override;

    static TestStudentDataModel *fromJsonObject(const QJsonObject &json);
    static TestStudentDataModel *fromJsonString(const QString &json);

Q_SIGNALS:
    void nameChanged();
    void sidChanged();
    void genderChanged();
    void ageChanged();
    void heightChanged();
    void weightChanged();
    void averageScoreChanged();
    void scoreListChanged();
    void parentsChanged();
    void simpleScoresChanged();

private:
    QString m_name;
    int m_sid = 0;
    bool m_gender = false;
    int m_age = 0;
    float m_height = 0;
    double m_weight = 0;
    TestScoreDataModel *m_averageScore = nullptr;
    QList<TestScoreDataModel *> *m_scoreList = nullptr;
    QList<QString> *m_parents = nullptr;
    QList<int> *m_simpleScores = nullptr;
};
