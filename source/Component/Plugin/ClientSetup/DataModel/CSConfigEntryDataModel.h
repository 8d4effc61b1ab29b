#pragma once

#include <QObject>
#include <QString>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// What every versioned entry of the client configuration carries besides its text. Each
// entry keeps a class of its own, as the readers build it by type name. GUI thread.
class CSConfigEntryDataModel : public BaseJsonPresenter
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(float version READ version WRITE setVersion NOTIFY versionChanged)

public:
    QString url() const;
    void setUrl(const QString &url);
    float version() const;
    void setVersion(float version);

Q_SIGNALS:
    void urlChanged();
    void versionChanged();

protected:
    explicit CSConfigEntryDataModel(QObject *parent = nullptr);

private:
    QString m_url;
    float m_version = 0.0f;
};

// An entry whose text is plain text rather than a nested model.
class CSConfigTextEntryDataModel : public CSConfigEntryDataModel
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    QString text() const;
    void setText(const QString &text);

Q_SIGNALS:
    void textChanged();

protected:
    explicit CSConfigTextEntryDataModel(QObject *parent = nullptr);

private:
    QString m_text;
};
