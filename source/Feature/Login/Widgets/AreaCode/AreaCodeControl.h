#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The compact "+86" field with a down arrow in front of the phone number. A press toggles
// its checked state (the owner's menu is open while checked) and reports clicked().
// GUI thread only.
class AreaCodeControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)

public:
    explicit AreaCodeControl(QWidget *parent = nullptr);

    // What the label shows, without its "+"; "86" while the label is empty.
    QString code() const;
    void setCode(const QString &code);
    bool checked() const;
    void setChecked(bool checked);

signals:
    void clicked();
    void titleChanged();
    void codeChanged();
    void checkedChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setUpForm();

    mutable QString m_code;
    bool m_checked = false;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_arrowLabel = nullptr;
};
