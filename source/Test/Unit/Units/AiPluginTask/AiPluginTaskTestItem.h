#pragma once

#include <QObject>
#include <QString>

// One row of the AI task panel test dialog; click() runs the row's action. GUI thread only.
class AiPluginTaskTestItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit AiPluginTaskTestItem(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    void click();

Q_SIGNALS:
    void execCall();
    void titleChanged();

private:
    QString m_title;
};
