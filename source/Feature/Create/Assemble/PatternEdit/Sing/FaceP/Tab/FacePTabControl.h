#pragma once

#include <QWidget>

// One tab of the parameter panel's row: the category name, an eye to watch it in the
// background and a dot when its predicted values are stale. GUI thread only.
class FacePTabControl : public QWidget
{
    Q_OBJECT

public:
    explicit FacePTabControl(QWidget *parent = nullptr);
    FacePTabControl(const QString &name, bool watchable, QWidget *parent = nullptr);
    ~FacePTabControl() override;

    QString parameterName() const;
    bool isChecked() const { return m_checked; }
    bool isWatching() const;
    bool isChanged() const;
    bool isWatchable() const { return m_watchable; }
    void setHovering(bool hovering);

public slots:
    void setParameterName(const QString &text);
    void setWatchable(bool value);
    void setChecked(bool value);
    void setWatching(bool value);
    void setChanged(bool value);

signals:
    void toggled(bool currentChecked);
    void watchingStateToggled(bool shouldWatch);

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_watchable = false;
    bool m_checked = false;
    bool m_hovering = false;
};
