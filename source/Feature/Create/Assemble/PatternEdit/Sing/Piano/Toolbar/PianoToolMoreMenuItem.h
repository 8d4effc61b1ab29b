#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QFrame;
class QLabel;

// One chooser of the scale settings bar: shows the current choice and, on a click, a
// drop-down list of the choices. Reports a pick (also of the current choice) by confChanged.
// GUI thread only.
class PianoToolMoreMenuItem : public QWidget
{
    Q_OBJECT

public:
    struct Ui
    {
        QWidget *mainWidget = nullptr;
        QFrame *frame01 = nullptr;
        QLabel *wordLabel = nullptr;
        QFrame *frame02 = nullptr;
        QLabel *littleTriLabel = nullptr;
    };

    explicit PianoToolMoreMenuItem(QWidget *parent = nullptr);
    ~PianoToolMoreMenuItem() override;

    QSize sizeHint() const override;

    void setItems(const QStringList &items) { m_items = items; }
    QStringList items() const { return m_items; }
    // Shows text; emits nothing.
    void setTextLabel(const QString &text);
    QString getTextLabel() const { return m_text; }
    QString getElidedTextForWordLabel() const;

    bool isMenuOpen() const { return m_menuOpen; }
    const Ui &ui() const { return *m_ui; }

    // Runs the list modally below the chooser, or above when the room below is too small.
    void showMenu();

signals:
    void confChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private slots:
    void handleMenuActionTriggered(QVariant value);

private:
    void setUpForm();
    void setPanelStyle(const QString &styleSheet);

    Ui *m_ui = nullptr;
    QStringList m_items;
    QString m_text;
    bool m_menuOpen = false;
};

class PianoToolMoreKeyMenuItem : public PianoToolMoreMenuItem
{
    Q_OBJECT

public:
    using PianoToolMoreMenuItem::PianoToolMoreMenuItem;
};

class PianoToolMoreScaleMenuItem : public PianoToolMoreMenuItem
{
    Q_OBJECT

public:
    using PianoToolMoreMenuItem::PianoToolMoreMenuItem;
};
