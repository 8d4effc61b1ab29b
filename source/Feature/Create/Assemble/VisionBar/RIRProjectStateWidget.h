#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class RIRProjectStateWidget;
}

// The project's name above its one-line save hint. GUI thread only.
class RIRProjectStateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RIRProjectStateWidget(QWidget *parent = nullptr);
    ~RIRProjectStateWidget() override;

    void setProjName(const QString &name);
    void setTimeDesc(const QString &desc);
    QFont getProjNameFont() const;

    QString projName() const;
    QString timeDesc() const;

private:
    std::unique_ptr<Ui::RIRProjectStateWidget> m_ui;
};
