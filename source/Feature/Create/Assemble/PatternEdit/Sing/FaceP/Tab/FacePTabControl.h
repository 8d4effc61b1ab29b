#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

// One tab of the parameter panel's row: the category name, an eye to watch it in the
// background and a dot when its predicted values are stale. GUI thread only.
class FacePTabControl : public QWidget
{
    Q_OBJECT

public:
    // An unnamed tab that cannot be watched.
    explicit FacePTabControl(QWidget *parent = nullptr);
    // A tab that is not watchable keeps its eye hidden.
    FacePTabControl(const QString &name, bool watchable, QWidget *parent = nullptr);
    ~FacePTabControl() override;

    QString parameterName() const;
    bool isChecked() const { return m_checked; }
    // Whether the eye is on.
    bool isWatching() const;
    // Whether the changed dot is shown.
    bool isChanged() const;
    bool isWatchable() const { return m_watchable; }
    bool isHovering() const { return m_hovering; }
    void setHovering(bool hovering);

public slots:
    void setParameterName(const QString &text);
    void setWatchable(bool value);
    // Emits toggled only on a change; the look is refreshed in any case.
    void setChecked(bool value);
    // Ignored unless watchable; emits watchingStateToggled only on a change.
    void setWatching(bool value);
    void setChanged(bool value);

signals:
    void toggled(bool currentChecked);
    void watchingStateToggled(bool shouldWatch);

protected:
    bool event(QEvent *event) override;
    // A release anywhere on the tab checks it; a click never unchecks.
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setupUi();
    void refreshCheckStateUI();
    void refreshHoverStateUI();

    // The form's widgets, children of this tab.
    QFrame *m_mainWidget = nullptr;
    QLabel *m_changedLabel = nullptr;
    QPushButton *m_eyesBtn = nullptr;
    QLabel *m_nameLabel = nullptr;

    bool m_watchable = false;
    bool m_checked = false;
    bool m_hovering = false;
};
