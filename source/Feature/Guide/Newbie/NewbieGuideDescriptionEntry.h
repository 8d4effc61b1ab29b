#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// One row of the intro guide: a check mark and a wrapped text. GUI thread only.
class NewbieGuideDescriptionEntry : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)

public:
    explicit NewbieGuideDescriptionEntry(QWidget *parent = nullptr);
    NewbieGuideDescriptionEntry(const QString &content, QWidget *parent = nullptr);
    ~NewbieGuideDescriptionEntry() override;

    QString content() const { return m_content; }
    void setContent(const QString &content);

Q_SIGNALS:
    void contentChanged();

private:
    QLabel *m_iconLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    QString m_content;
};
