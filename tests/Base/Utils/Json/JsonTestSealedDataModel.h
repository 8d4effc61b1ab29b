/*
 * Gives its properties fixed starting values and plain accessors, so a test can see afterwards
 * whether a read changed anything.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// Every property is blocked or read-only: nothing can be read into it.
class JsonTestSealedDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(int secret READ secret WRITE setSecret)
    Q_PROPERTY(QString code READ code WRITE setCode)
    Q_PROPERTY(QString stamp READ stamp)

public:
    Q_INVOKABLE explicit JsonTestSealedDataModel(QObject *parent = nullptr);

    // Blocks both writable properties by name; the third has no WRITE accessor, so it needs no
    // entry.
    QStringList metaPropertyBlocklist() const override;

    int secret() const { return m_secret; }
    void setSecret(int secret) { m_secret = secret; }
    QString code() const { return m_code; }
    void setCode(const QString &code) { m_code = code; }
    QString stamp() const { return QStringLiteral("sealed"); }

private:
    // Not 0, so an int wrongly read as 0 would show.
    int m_secret = 7;
    QString m_code = QStringLiteral("c0");
};
