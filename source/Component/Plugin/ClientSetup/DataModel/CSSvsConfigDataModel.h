#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "Component/Plugin/ClientSetup/DataModel/CSConfigEntryDataModel.h"
#include "Component/Plugin/ClientSetup/DataModel/CSSvsConfigTextDataModel.h"

// The synthesis configuration entry.
// GUI thread.
class CSSvsConfigDataModel : public CSConfigEntryDataModel
{
    Q_OBJECT
    Q_PROPERTY(CSSvsConfigTextDataModel *text READ text WRITE setText NOTIFY textChanged)

public:
    Q_INVOKABLE explicit CSSvsConfigDataModel(QObject *parent = nullptr);
    ~CSSvsConfigDataModel() override;

    // A new model owned by the caller; an empty object or unreadable text gives the
    // constructor values.
    static CSSvsConfigDataModel *fromJsonObject(const QJsonObject &json);
    static CSSvsConfigDataModel *fromJsonString(const QString &json);

    CSSvsConfigTextDataModel *text() const;
    // Takes ownership; the object held before is deleted.
    void setText(CSSvsConfigTextDataModel *text);

Q_SIGNALS:
    void textChanged();

private:
    CSSvsConfigTextDataModel *m_text = nullptr;
};
