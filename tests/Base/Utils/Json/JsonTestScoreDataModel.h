#pragma once

#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// A nested model; its properties are declared in reverse alphabetical order on purpose.
class JsonTestScoreDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(QString subject READ subject WRITE setSubject)

public:
    Q_INVOKABLE explicit JsonTestScoreDataModel(QObject *parent = nullptr);
    JsonTestScoreDataModel(const QString &subject, double value);
    ~JsonTestScoreDataModel() override;

    // Scores alive right now: shows whether the reader freed what nobody took.
    static int liveCount() { return s_liveCount; }

    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    QString subject() const { return m_subject; }
    void setSubject(const QString &subject) { m_subject = subject; }

private:
    static inline int s_liveCount = 0;
    double m_value = 0;
    QString m_subject;
};
