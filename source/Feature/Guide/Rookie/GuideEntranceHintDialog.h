#pragma once

#include <QImage>
#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class CommonButton;
class QFrame;
class QLabel;
class QWidget;

// The small non-modal dialog that offers the step-by-step guide: a picture, a title, a text
// and two buttons. The choice comes through accepted() and rejected(). Deletes itself when
// closed. GUI thread only.
class GuideEntranceHintDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    explicit GuideEntranceHintDialog(QWidget *parent = nullptr);
    ~GuideEntranceHintDialog() override;

    QString imageUrl() const;
    QString title() const;
    QString description() const;
    QString okButtonText() const;
    QString cancelButtonText() const;

    void setImageUrl(const QString &url);
    void setTitle(const QString &title);
    void setDescription(const QString &description);
    void setOkButtonText(const QString &text);
    void setCancelButtonText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpUi();
    void updateImageLabel();
    void fixSizeToContents();

    QString m_imageUrl;
    QString m_title;
    QString m_description;
    QString m_okButtonText;
    QString m_cancelButtonText;
    QImage m_image;

    QFrame *m_baseFrame = nullptr;
    QWidget *m_topWidget = nullptr;
    QLabel *m_imageLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    CommonButton *m_okButton = nullptr;
    CommonButton *m_cancelButton = nullptr;
};
