#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AreaCodeControl;
class AreaCodeMenuWidget;
class PhoneLineEdit;
class QFrame;

// Area code and phone number in one field; the area code opens its popup list.
// GUI thread only.
class PhoneEditWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(QString areaCode READ areaCode WRITE setAreaCode NOTIFY areaCodeChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)

public:
    explicit PhoneEditWidget(QWidget *parent = nullptr);
    ~PhoneEditWidget() override;

    bool focused() const;
    // Restyles the frame: a white border while the number has the focus.
    void setFocused(bool focused);
    QString areaCode() const;
    // Does not report areaCodeChanged(): only a choice in the menu does.
    void setAreaCode(const QString &areaCode);
    // As typed, spaces and dashes kept.
    QString phone() const;
    void setPhone(const QString &phone);
    PhoneLineEdit *phoneLineEdit() const;

signals:
    void focusedChanged();
    void areaCodeChanged();
    void phoneChanged();

public slots:
    void onAreaCodeClicked();
    void onPhoneEditFocusChanged();

private:
    void setUpForm();

    QString m_areaCode;
    QString m_phone;
    bool m_focused = false;
    QPointer<AreaCodeMenuWidget> m_menu;
    QFrame *m_frame = nullptr;
    AreaCodeControl *m_areaCodeControl = nullptr;
    PhoneLineEdit *m_phoneLineEdit = nullptr;
};
