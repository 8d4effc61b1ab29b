#pragma once

#include <QObject>
#include <QString>

// One button of a CommonAlertDialog: its title, its colour scheme and the signal the caller
// listens to. The dialog it is added to owns it. GUI thread only.
class CommonAlertAction : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(Style style READ style WRITE setStyle NOTIFY styleChanged)

public:
    enum Style {
        Primary = 0, // accent colour
        Secondary = 1, // grey
    };
    Q_ENUM(Style)

    explicit CommonAlertAction(QObject *parent = nullptr);

    // The setters emit their signal also when the value did not change.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    Style style() const { return m_style; }
    void setStyle(Style style);

    void emitClickAction();

signals:
    void titleChanged();
    void styleChanged();
    void actionClicked();

private:
    QString m_title;
    Style m_style = Primary;
};
