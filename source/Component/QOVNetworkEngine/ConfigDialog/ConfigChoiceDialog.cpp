/*
 * Runs a question dialog around a combo box. The subclass fills the box through setChoices(), the
 * properties are copied into the form on first showing, and confirm hands the chosen index to the
 * subclass's applyChoice(). Both buttons emit their signal first and then finish, close and
 * schedule deletion.
 */
#include "Component/QOVNetworkEngine/ConfigDialog/ConfigChoiceDialog.h"

#include <QPointer>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Component/QOVNetworkEngine/ConfigDialog/ConfigDialogForm.h"

ConfigChoiceDialog::ConfigChoiceDialog(
    const char *dialogName, const QString &title, const QString &comboTitle, QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(new ConfigDialogForm)
{
    // The widgets must exist before the button connections below and before setChoices() uses the
    // combo box.
    m_ui->setupUi(this, dialogName);
    m_ui->setUpWindow(this);

    setIcon(QStringLiteral("://res/Base/UIkit/Common/Dialog/dialog_ask.svg"));
    setIconSize(QSize(46, 46));
    setTitle(title);
    setComboTitle(comboTitle);

    m_ui->cancelBtn->setStyle(CommonButton::Secondary);
    connect(m_ui->cancelBtn, &CommonButton::clicked, this, &ConfigChoiceDialog::onCancelDidClick);
    m_ui->confirmBtn->setStyle(CommonButton::Primary);
    connect(m_ui->confirmBtn, &CommonButton::clicked, this, &ConfigChoiceDialog::onConfirmDidClick);
}

ConfigChoiceDialog::~ConfigChoiceDialog()
{
    // Frees only the form record; its widgets are children of the dialog and go with it.
    delete m_ui;
}

void ConfigChoiceDialog::setChoices(const QStringList &entries)
{
    for (const QString &text : entries)
        QOV_LOG_DEBUG << "text =" << text;
    m_choiceCount = entries.size();
    // Filled before the connection below, so a change signal sent while filling does not reach the
    // slot.
    m_ui->combobox->setStrList(entries, currentChoiceIndex());
    connect(m_ui->combobox, &CommonComboBox::currentChanged, this,
        &ConfigChoiceDialog::onComboboxDidChange);
}

void ConfigChoiceDialog::setIcon(const QString &icon)
{
    m_icon = icon;
    emit iconChanged();
}

void ConfigChoiceDialog::setIconSize(const QSize &iconSize)
{
    m_iconSize = iconSize;
    emit iconSizeChanged();
}

void ConfigChoiceDialog::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged();
}

void ConfigChoiceDialog::setComboTitle(const QString &comboTitle)
{
    m_comboTitle = comboTitle;
    emit comboTitleChanged();
}

void ConfigChoiceDialog::open()
{
    // QDialog::open would make the dialog window-modal; it stays application-modal.
    show();
}

int ConfigChoiceDialog::exec()
{
    // QDialog::exec() does not go through this class's show(), so the form has to be filled here
    // as well.
    makeContent();
    raise();
    return QDialog::exec();
}

void ConfigChoiceDialog::show()
{
    makeContent();
    raise();
    QDialog::show();
}

void ConfigChoiceDialog::makeContent()
{
    // A second show must not overwrite the form, hence the flag.
    if (m_contentMade)
        return;
    m_contentMade = true;
    m_ui->showContent(this, m_icon, m_iconSize, m_title, m_comboTitle);
}

void ConfigChoiceDialog::onCancelDidClick()
{
    QPointer<ConfigChoiceDialog> self(this);
    emit cancelClicked();
    // The opener's handler may have deleted us.
    if (!self)
        return;
    reject();
    close();
    deleteLater();
}

void ConfigChoiceDialog::onConfirmDidClick()
{
    const int comboIndex = m_ui->combobox->currentIndex();
    QOV_LOG_DEBUG << "comboIndex =" << comboIndex;
    // The range check comes first, so applyChoice() is never called with -1 or an index past the
    // entries; either case counts as unchanged. With 3 entries, 0 to 2 pass. Applying before the
    // signal lets the opener's handler find the new setting in force.
    const bool changed = comboIndex >= 0 && comboIndex < m_choiceCount && applyChoice(comboIndex);

    QPointer<ConfigChoiceDialog> self(this);
    emit confirmClicked(changed);
    if (!self)
        return;
    accept();
    close();
    // Deletion waits for the event loop because the clicked button, a child of this dialog, is
    // still sending its signal.
    deleteLater();
}

void ConfigChoiceDialog::onComboboxDidChange(int index, const QString &currentText)
{
    QOV_LOG_DEBUG << "index =" << index;
    QOV_LOG_DEBUG << "currentText =" << currentText;
}
