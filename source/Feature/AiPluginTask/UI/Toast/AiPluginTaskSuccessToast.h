#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;

// The small "task done" card that drops in from above the top edge of its parent, bounces
// into place 46 px below it and deletes itself. Several may stand at the same spot at once,
// each living on its own. GUI thread only.
class AiPluginTaskSuccessToast : public QWidget
{
    Q_OBJECT

public:
    // The shortest duration: the 600 ms slide plus a moment at rest.
    static constexpr int kMinDurationMs = 1500;
    static constexpr int kSlideMs = 600;
    static constexpr int kRestY = 46;
    static constexpr int kStartY = -45;

    explicit AiPluginTaskSuccessToast(QWidget *parent = nullptr);
    ~AiPluginTaskSuccessToast() override;

    // Shows text over parent (the main studio window when null) for durationMs in all, slide
    // included; a duration under kMinDurationMs becomes kMinDurationMs. An empty text shows
    // nothing; without any parent the failure is logged and nothing is shown. Returns the
    // toast, or null when none was shown.
    static AiPluginTaskSuccessToast *toast(const QString &text, int durationMs, QWidget *parent);

    // Places the toast on parent, slides it in and deletes it after durationMs.
    void showAnimation(const QString &text, int durationMs, QWidget *parent);
    // Shows the toast where it stands, without animation, and deletes it after durationMs.
    void showMessage(const QString &text, int durationMs, QWidget *parent);

    QLabel *label() const { return m_label; }

private:
    void scheduleDeletion(int afterMs);

    QWidget *m_widget = nullptr;
    QLabel *m_imageLbl = nullptr;
    QLabel *m_label = nullptr;
};
