#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"

struct ConfigDialogForm;

// The developer switch dialogs' common part: a question, a combo box of choices and cancel /
// confirm. Confirm applies the chosen entry at once and reports whether it changed; the
// opener reacts to the signals. The dialog deletes itself after confirm, cancel or close.
// Subclasses say what the entries mean. GUI thread only.
class ConfigChoiceDialog : public NavigatorDialog
{
    Q_OBJECT
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize NOTIFY iconSizeChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString comboTitle READ comboTitle WRITE setComboTitle NOTIFY comboTitleChanged)

public:
    ~ConfigChoiceDialog() override;

    // The setters emit also when unchanged. Values set after the first show, open or exec
    // no longer reach the form. An empty value hides its row.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    QSize iconSize() const { return m_iconSize; }
    void setIconSize(const QSize &iconSize);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString comboTitle() const { return m_comboTitle; }
    void setComboTitle(const QString &comboTitle);

    // Shows application-modal, like show().
    void open() override;
    int exec() override;
    void show();

    // Fills the form from the properties, once per dialog.
    void makeContent();

signals:
    void iconChanged();
    void iconSizeChanged();
    void titleChanged();
    void cancelClicked();
    // changed: applying the chosen entry switched something.
    void confirmClicked(bool changed);
    void comboTitleChanged();

public slots:
    void onCancelDidClick();
    void onConfirmDidClick();
    void onComboboxDidChange(int index, const QString &currentText);

protected:
    // dialogName: the object name and the style sheet's selector.
    ConfigChoiceDialog(
        const char *dialogName, const QString &title, const QString &comboTitle, QWidget *parent);

    // Called from the subclass's constructor: virtual calls do not reach it from ours.
    void setChoices(const QStringList &entries);

    // The entry in force; -1 (nothing to read, or not offered) selects the first.
    virtual int currentChoiceIndex() const = 0;
    // index is within the entries. Returns whether it switched something.
    virtual bool applyChoice(int index) = 0;

private:
    ConfigDialogForm *m_ui = nullptr;
    QString m_icon;
    QSize m_iconSize {46, 46};
    QString m_title;
    QString m_comboTitle;
    bool m_contentMade = false;
    qsizetype m_choiceCount = 0;
};
