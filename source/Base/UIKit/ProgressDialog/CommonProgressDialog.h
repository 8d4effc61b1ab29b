#pragma once

#include <QString>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

struct CommonProgressDialogForm;

// The kit's dialog for a long job whose progress is known: a frameless, application-modal
// card with the spinning indicator, an optional title, a bar with a centred percentage and a
// cancel button. The content is made once, at the first exec, open or show. Any close of the
// visible dialog emits cancelClicked once (callers that finish the job accept() first); the
// dialog deletes itself when it closes. GUI thread only: other threads deliver progress
// through queued signals.
class CommonProgressDialog : public NavigatorDialog
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(float progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QString progressTintColor READ progressTintColor WRITE setProgressTintColor NOTIFY
            progressTintColorChanged)

public:
    explicit CommonProgressDialog(QWidget *parent = nullptr);
    ~CommonProgressDialog() override;

    // Emits also when unchanged. Once shown, an empty title hides the title line.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // A fraction, always within 0..1.
    double progress() const { return m_progress; }
    // "#9087F6" while none is set; the bar takes a new colour at its next redraw.
    QString progressTintColor() const;
    void setProgressTintColor(const QString &progressTintColor);

    // 1 (Accepted) after the cancel button.
    int exec() override;
    // Shows application-modal, like show().
    void open() override;
    void show();
    // Emits cancelClicked, then rejects.
    void reject() override;

signals:
    void cancelClicked();
    void titleChanged();
    void progressChanged();
    void progressTintColorChanged();

public slots:
    // Clamped to 0..1; emits also when unchanged, then redraws the bar.
    void setProgress(double newProgress);

private slots:
    void onCancelClicked();

public slots:
    void handleProgressChange();

protected:
    void makeContent();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CommonProgressDialogForm *m_ui = nullptr;
    QString m_title;
    double m_progress = 0.0;
    QString m_progressTintColor = QStringLiteral("#9087F6");
    bool m_contentMade = false;
};
