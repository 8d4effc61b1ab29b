/*
 * Stores the texts, icon and actions it is given and pours them into the form's widgets at the
 * first exec, open or show, after which m_contentMade bars a second build. Each button knows its
 * action only by its index in m_actions, so entries may be appended after the build but not
 * removed or reordered. A click runs through onActionClicked, which hides the dialog, tells the
 * action and then accepts.
 */
#include "Base/UIKit/Dialog/CommonAlertDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/internal/CommonAlertDialogForm.h"

CommonAlertDialog::CommonAlertDialog(QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(new CommonAlertDialogForm)
{
    // Has to run first: setUpFramelessWindow uses the top bar and frame created here.
    m_ui->setupUi(this);
    m_ui->setUpFramelessWindow(this);
    setWindowTitle(tr("提示"));
    m_ui->titleLbl->setWordWrap(true);
    m_ui->messageLbl->setWordWrap(true);
}

CommonAlertDialog::~CommonAlertDialog()
{
    // A deleted action reads as null and deleting null does nothing, so an action added twice is
    // still deleted once. The form is a plain struct; its widgets are children of the dialog and
    // go with it.
    for (const QPointer<CommonAlertAction> &action : std::as_const(m_actions))
        delete action.data();
    delete m_ui;
}

void CommonAlertDialog::addAction(CommonAlertAction *action)
{
    A_ASSERT(action);
    if (!action)
        return;
    m_actions.append(action);
}

QList<CommonAlertAction *> CommonAlertDialog::actions() const
{
    // Until the content is made, an action deleted by its caller still has its place here, as a
    // null pointer.
    QList<CommonAlertAction *> result;
    result.reserve(m_actions.size());
    for (const QPointer<CommonAlertAction> &action : m_actions)
        result.append(action.data());
    return result;
}

void CommonAlertDialog::setIcon(const QString &icon)
{
    m_icon = icon;
    emit iconChanged();
}

void CommonAlertDialog::setIconSize(const QSize &iconSize)
{
    m_iconSize = iconSize;
    emit iconSizeChanged();
}

void CommonAlertDialog::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged();
}

void CommonAlertDialog::setMessage(const QString &message)
{
    m_message = message;
    emit messageChanged();
}

int CommonAlertDialog::exec()
{
    // QDialog::exec shows the dialog through QWidget's non-virtual show, not the one of this
    // class, so the content has to be made here as well.
    makeContent();
    raise();
    return QDialog::exec();
}

void CommonAlertDialog::open()
{
    // QDialog::open would make the dialog window-modal; it stays application-modal.
    show();
}

void CommonAlertDialog::show()
{
    makeContent();
    raise();
    QDialog::show();
}

void CommonAlertDialog::makeContent()
{
    if (m_contentMade)
        return;
    m_contentMade = true;

    if (!m_icon.isEmpty()) {
        m_ui->iconFrame->show();
        // Replaces the whole style sheet the form gave the icon view, including its default
        // picture.
        m_ui->iconView->setStyleSheet(
            QStringLiteral("#iconView{image: url(%1); width: %2px; height: %3px;}")
                .arg(m_icon)
                .arg(m_iconSize.width())
                .arg(m_iconSize.height()));
        m_ui->iconView->setFixedSize(m_iconSize);
        // The 14 is the top margin of the icon row in DialogCardForm: the default 46 high icon
        // gives a row of 60.
        m_ui->iconFrame->setFixedHeight(
            static_cast<int>(static_cast<float>(m_iconSize.height()) + 14.0f));
    } else {
        m_ui->iconFrame->hide();
    }
    m_ui->iconView->adjustSize();

    // A hidden label takes no room in its layout, and hiding it also keeps the form's placeholder
    // text off the screen.
    const auto applyText = [](QLabel *label, const QString &text) {
        if (!text.isEmpty()) {
            label->show();
            label->setText(text);
        } else {
            label->hide();
        }
        label->adjustSize();
    };
    applyText(m_ui->titleLbl, m_title);
    applyText(m_ui->messageLbl, m_message);

    // Measured only now that the texts are final. The buttons can follow later because their row
    // has a fixed height.
    m_ui->adjustCardSize();
    adjustSize();

    // Actions their callers deleted get no button.
    m_actions.removeIf([](const QPointer<CommonAlertAction> &action) { return action.isNull(); });
    // Runs before any index is handed out: of three actions whose second was deleted, the third
    // becomes index 1.
    if (m_actions.isEmpty()) {
        QOV_LOG_WARN << "No button has been added to dialog!";
        // Without a button the user could never leave this modal dialog.
        auto *ok = new CommonAlertAction;
        ok->setTitle(tr("确定"));
        ok->setStyle(CommonAlertAction::Primary);
        addAction(ok);
    }

    QHBoxLayout *layout = m_ui->horizontalLayout_2;
    // A single button is centred between two stretches. Several get a stretch only between
    // neighbours, so the first and last sit at the edges of the row.
    if (m_actions.size() == 1) {
        layout->addStretch();
        if (CommonButton *button = makeButton(m_actions.first(), 0))
            layout->addWidget(button);
        layout->addStretch();
        return;
    }
    for (int i = 0; i < m_actions.size(); ++i) {
        if (CommonButton *button = makeButton(m_actions.at(i), i))
            layout->addWidget(button);
        if (i != m_actions.size() - 1)
            layout->addStretch();
    }
}

CommonButton *CommonAlertDialog::makeButton(CommonAlertAction *action, int index)
{
    if (!action)
        return nullptr;
    // The parent is provisional: adding the button to the row's layout moves it under the button
    // frame.
    auto *button = new CommonButton(this);
    // The button's style sheet selects by its name, so the name comes first.
    button->setObjectName(QStringLiteral("actionButton%1").arg(index));
    switch (action->style()) {
    case CommonAlertAction::Primary:
        button->setStyle(CommonButton::Primary);
        break;
    case CommonAlertAction::Secondary:
        button->setStyle(CommonButton::Secondary);
        break;
    }
    button->setTitle(action->title());
    button->setHintSize(QSize(116, 34));
    // Captures the index, not the action, so the click looks the action up in the guarded list and
    // finds null if it was deleted meanwhile.
    connect(button, &CommonButton::clicked, this, [this, index]() { onActionClicked(index); });
    return button;
}

void CommonAlertDialog::onActionClicked(int index)
{
    if (index < 0 || index >= m_actions.size())
        return;
    // Hiding first takes the dialog off the screen before the handler runs, which may open another
    // one. Under exec, hiding also asks the event loop to end, but the loop returns only after
    // this slot does, so accept still sets the result in time.
    QPointer<CommonAlertDialog> self(this);
    hide();
    // With the action gone nothing is emitted, yet the dialog is still accepted.
    if (CommonAlertAction *action = m_actions.at(index))
        action->emitClickAction();
    // The caller's handler may have closed us already.
    if (self)
        accept();
}
