#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "Base/Utils/Json/BaseJsonPresenter.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsSynthParamDataModel.h"

// The synthesis configuration's content.
// GUI thread.
class CSSvsConfigTextDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(CSSvsSynthParamDataModel *synthParam READ synthParam WRITE setSynthParam NOTIFY
            synthParamChanged)

public:
    Q_INVOKABLE explicit CSSvsConfigTextDataModel(QObject *parent = nullptr);
    ~CSSvsConfigTextDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSSvsConfigTextDataModel *fromJsonObject(const QJsonObject &json);
    static CSSvsConfigTextDataModel *fromJsonString(const QString &json);

    QHash<QString, QString> metaPropertyAliasRegistry() const override;

    CSSvsSynthParamDataModel *synthParam() const;
    // Takes ownership; the object held before is deleted.
    void setSynthParam(CSSvsSynthParamDataModel *synthParam);

Q_SIGNALS:
    void synthParamChanged();

private:
    CSSvsSynthParamDataModel *m_synthParam = nullptr;
};
