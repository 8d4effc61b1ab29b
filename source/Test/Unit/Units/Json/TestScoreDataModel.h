#pragma once

#include <QJsonObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

class TestScoreDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString major READ major WRITE setMajor NOTIFY majorChanged)
    Q_PROPERTY(float score READ score WRITE setScore NOTIFY scoreChanged)

public:
    Q_INVOKABLE explicit TestScoreDataModel(QObject *parent = nullptr);

    QString major() const { return m_major; }
    void setMajor(const QString &major);
    float score() const { return m_score; }
    void setScore(float score);

    static TestScoreDataModel *fromJsonObject(const QJsonObject &json);
    static TestScoreDataModel *fromJsonString(const QString &json);

Q_SIGNALS:
    void majorChanged();
    void scoreChanged();

private:
    QString m_major;
    float m_score = 0;
};
