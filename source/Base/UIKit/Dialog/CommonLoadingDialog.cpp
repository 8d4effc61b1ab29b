#include "Base/UIKit/Dialog/CommonLoadingDialog.h"

#include <QCloseEvent>
#include <QPointer>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Dialog/internal/WaitingDialogForm.h"

CommonLoadingDialog::CommonLoadingDialog(QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(new WaitingDialogForm)
{
    m_ui->setupUi(this, "CommonLoadingDialog");
    m_ui->setUpFramelessWindow(this);

    m_ui->cancelBtn->setTitle(tr("取消"));
    m_ui->cancelBtn->setStyle(CommonButton::Secondary);
    connect(m_ui->cancelBtn, &CommonButton::clicked, this, &CommonLoadingDialog::onCancelClicked);
}

CommonLoadingDialog::~CommonLoadingDialog()
{
    delete m_ui;
}

void CommonLoadingDialog::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged();
}

int CommonLoadingDialog::exec()
{
    makeContent();
    raise();
    return QDialog::exec();
}

void CommonLoadingDialog::open()
{
    // QDialog::open would make the dialog window-modal; it stays application-modal.
    show();
}

void CommonLoadingDialog::show()
{
    makeContent();
    raise();
    QDialog::show();
}

void CommonLoadingDialog::reject()
{
    QPointer<CommonLoadingDialog> self(this);
    if (!m_closingByProgram)
        emit cancelClicked();
    // The caller's handler may have deleted us.
    if (self)
        QDialog::reject();
}

void CommonLoadingDialog::makeContent()
{
    if (m_contentMade)
        return;
    m_contentMade = true;
    m_ui->showContent(m_title);
}

void CommonLoadingDialog::closeEvent(QCloseEvent *event)
{
    // The dialog's close handling rejects a visible dialog. A close() from the program means
    // the wait is over, not that the user gave up; a close from the window system (the
    // spontaneous event) is the user's.
    QPointer<CommonLoadingDialog> self(this);
    const bool previous = m_closingByProgram;
    m_closingByProgram = !event->spontaneous();
    NavigatorDialog::closeEvent(event);
    if (self)
        m_closingByProgram = previous;
}

void CommonLoadingDialog::onCancelClicked()
{
    QPointer<CommonLoadingDialog> self(this);
    emit cancelClicked();
    if (!self)
        return;
    accept();
    if (self)
        close();
}
