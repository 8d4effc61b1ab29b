#include "Base/UIKit/Dialog/CommonLoadingDialog.h"

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPointer>

#include "Base/UIKit/ActivityIndicator/CommonActivityIndicator.h"
#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Dialog/internal/CommonLoadingDialogForm.h"
#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/AppInfo/AppInfo.h"

CommonLoadingDialog::CommonLoadingDialog(QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(new CommonLoadingDialogForm)
{
    m_ui->setupUi(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);

    if (AppInfo *info = AppInfo::instance())
        setWindowIcon(QIcon(info->appIcon()));

    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);

    m_ui->cancelBtn->setTitle(tr("取消"));
    m_ui->cancelBtn->setStyle(CommonButton::Secondary);
    connect(m_ui->cancelBtn, &CommonButton::clicked, this, &CommonLoadingDialog::onCancelClicked);

    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this, [this]() {
        setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, this));
    });

    m_ui->topbar->connectMoveSignalWith(this);
    MovableWidgetHelper::fakeNativeFrame(this, m_ui->fakeFrame);
    setRouterToastEnabled(false);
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

    m_ui->iconFrame->show();
    m_ui->iconView->setFixedSize(46, 46);
    m_ui->iconFrame->setFixedHeight(static_cast<int>(46.0f + 14.0f));
    m_ui->iconView->adjustSize();

    if (!m_title.isEmpty()) {
        m_ui->titleLbl->show();
        m_ui->titleLbl->setText(m_title);
    } else {
        m_ui->titleLbl->hide();
    }
    m_ui->titleLbl->adjustSize();

    m_ui->textFrame->adjustSize();
    m_ui->contentFrame->adjustSize();
    m_ui->fakeFrame->adjustSize();
    m_ui->frame->adjustSize();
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
