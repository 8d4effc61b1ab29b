#pragma once

#include <QObject>
#include <QString>

// One entry of the developer test dialog. A subclass overrides exec() with its work; a plain
// unit only emits execCall(), which the dialog connects to the entry's action.
class TestBaseUnit : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit TestBaseUnit(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    virtual void exec();

Q_SIGNALS:
    void titleChanged();
    void execCall();

private:
    QString m_title;
};
