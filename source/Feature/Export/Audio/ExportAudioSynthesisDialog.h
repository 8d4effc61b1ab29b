#pragma once

#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

class CommonActivityIndicator;
class CommonButton;
class FrameAnimateWidget;
class QFrame;
class QLabel;

// Shown while pending sing pieces render before an audio export: a busy indicator, the title,
// a looping loading animation and a cancel button. It only reports the cancel; whoever shows
// it stops synthesis and closes it. Application-modal; deletes itself once closed.
// GUI thread only.
class ExportAudioSynthesisDialog : public NavigatorDialog
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit ExportAudioSynthesisDialog(QWidget *parent = nullptr);
    ~ExportAudioSynthesisDialog() override;

    QString title() const { return m_title; }
    // Emits only when the text differs. A title set after the first open/show/exec is kept
    // but not shown.
    void setTitle(const QString &title);

    // Each lays the content out (once) and raises the window first.
    void open() override;
    void show();
    int exec() override;

    // The frames the loading animation plays, in order.
    static QStringList loadingFrames();

Q_SIGNALS:
    void cancelClicked();
    void titleChanged();

public Q_SLOTS:
    // Emits cancelClicked(), then rejects and closes.
    void onCancelClicked();

private:
    void setUpForm();
    void setUpFrameAnimate();
    void makeContent();

    QString m_title;
    bool m_contentMade = false;
    QFrame *m_fakeFrame = nullptr;
    QFrame *m_frame = nullptr;
    QFrame *m_iconFrame = nullptr;
    CommonActivityIndicator *m_iconView = nullptr;
    QFrame *m_textFrame = nullptr;
    QLabel *m_titleLbl = nullptr;
    CommonButton *m_cancelBtn = nullptr;
    FrameAnimateWidget *m_progressView = nullptr;
};
